#pragma once
// The robot menu's writing and reading of the robot program: the 320 x 200
// dialog that chooses the name, the file operation, and back to the robot
// screen.

struct World;

// The save dialog for ".ROB" on the configured drive; an empty name is
// written as GEENNAAM. A failed write is reported and nothing else changes.
void saveRobotProgram(World& w);
// The load dialog for "*.ROB" in its robot wording; the chosen file is read
// only when the dialog ended with load. A failed read is reported; the robot
// program and its name stay as they were. Afterwards the dialog's drive is
// current.
void loadRobotProgram(World& w);
