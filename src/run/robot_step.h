#pragma once

struct World;

// The ROBOTARM action of step n: sends the step's robot program to the arm.
void runRobotStep(World& w, int n);
