#pragma once

#include <string>

struct World;

// The start-up text asks for control by the keys only ("/C" or "C" after
// leading blanks, in either case): the mouse is then never read.
bool keysOnly(const std::string& commandLine);

// Loading screen, control mode, settings, pictures, working images, title bar
// and title box; returns when the title box is closed.
void startUp(World& w);
void showTitleBox(World& w);
