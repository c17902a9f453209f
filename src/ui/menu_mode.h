#pragma once
// The way back to the main menu's screen, shared by the screens that leave
// it for another mode.

struct World;

// The title bar (image 3) with the hotkey marks of its four column titles.
void drawTitleBar(World& w);
// Back to the menu's graphics mode on the working drive, the screen cleared.
void returnToMenuMode(World& w);
// The ending of a text-mode screen: the text screen cleared white on black,
// then back to the menu's mode.
void leaveTextScreen(World& w);
