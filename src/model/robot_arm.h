#pragma once
// The robot arm's position counters and the taught robot program.

#include <array>
#include <string>

struct RobotRow {
    float speed = 0;
    float baseSteps = 0, shoulderSteps = 0, elbowSteps = 0, wristASteps = 0, wristBSteps = 0;
    float gripper = 0;  // 1 open, 0 closed
};

struct RobotArm {
    float baseCount = 0, shoulderCount = 0, elbowCount = 0, wristACount = 0, wristBCount = 0;
    float gripperOpen = 0;
    float speed = 0;
    float stepSize = 10;
    RobotRow recordedCounts;  // the counters and gripper at the last recording (speed unused)
};

struct RobotProgram {
    std::array<RobotRow, 101> rows{};  // rows 1 to 100; the system fills 1 to 99
    float rowCount = 0;
    float currentRow = 1;
    std::string name;  // kept by the robot module between visits
};
