#include "run/robot_step.h"

#include "world.h"

// The arm is not driven yet: a ROBOTARM step shows its text and the run goes
// on with the next step.
void runRobotStep(World&, int) {}
