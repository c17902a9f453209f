#pragma once

struct World;

// The main menu for the rest of the run; the run ends through the exit
// question (or a platform::RunEnd from below).
[[noreturn]] void mainLoop(World& w);
void chooseFromMenu(World& w);
void drawMainScreen(World& w);
