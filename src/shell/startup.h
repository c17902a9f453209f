#pragma once

struct World;

// Loading screen, control mode, settings, pictures, working images, title bar
// and title box; returns when the title box is closed.
void startUp(World& w);
void showTitleBox(World& w);
