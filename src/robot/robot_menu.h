#pragma once
// The robot module: entering it (with the notice for an arm that does not
// answer), the robot menu, running the taught program a number of times, and
// clearing it.

struct World;

// From the main menu; returns to it in the 320 x 200 mode.
void enterRobotModule(World& w);
void robotMenu(World& w);
void runRobotProgram(World& w);
void clearRobotProgram(World& w);
