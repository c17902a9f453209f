#pragma once
// Driving the robot arm: its command lines on the printer port, the joint
// moves within the counters' limits, speed and step size, and recording and
// sending the rows of a robot program.

#include <string>

#include "model/robot_arm.h"

struct World;

// Prints the text as one line (CR LF) on the printer port.
void sendCommand(World& w, const std::string& text);
// The port's status reads exactly 223.
bool armReady(World& w);
// Joint button 1 to 12 of the teach screen (2 x row - 1 left, 2 x row right):
// a move that would take the tested counter past its limit only beeps.
void moveJoint(World& w, int button);
void setSpeed(World& w, int n);
void setStepSize(World& w, int n);
// The moves since the last recording into row currentRow, which then goes on
// to the next row (row 99 is the last and is replaced from then on).
void recordRow(World& w);
// The speed, move and gripper lines of one row.
void sendRow(World& w, const RobotRow& row);
void startTeaching(World& w);
// Rows 1 to 99 emptied, the arm's present position the new starting point,
// the name gone. The row count stays as it is.
void clearTaughtProgram(RobotArm& arm, RobotProgram& program);
