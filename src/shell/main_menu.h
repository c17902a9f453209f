#pragma once

struct World;

// The main menu for the rest of the run; the run ends through the exit
// question (or a platform::RunEnd from below).
[[noreturn]] void mainLoop(World& w);
void chooseFromMenu(World& w);
// The plain main screen: the empty area under the title bar, and the bar.
void drawMainScreen(World& w);
// The title bar (image 3) with the hotkey marks of its four column titles.
void drawTitleBar(World& w);
// Back to the menu's graphics mode on the working drive, the screen cleared.
void returnToMenuMode(World& w);
// The ending of a text-mode screen: the text screen cleared white on black,
// then back to the menu's mode.
void leaveTextScreen(World& w);
