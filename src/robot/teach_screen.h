#pragma once
// The teach screen: the arm driven joint by joint, speed and step size, and
// positions recorded into the robot program.

struct World;

void drawTeachScreen(World& w);
// Runs until HOOFDMENU.; the row count is then the row being taught.
void teach(World& w);
