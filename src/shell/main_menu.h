#pragma once

struct World;

// The main menu for the rest of the run; the run ends through the exit
// question (or a platform::RunEnd from below).
[[noreturn]] void mainLoop(World& w);
void chooseFromMenu(World& w);
// The plain main screen: the empty area under the title bar, and the bar.
void drawMainScreen(World& w);
