#pragma once
// What a picture of the virtual robot arm shows: where its motors and its
// gripper are, its speed, whether it is moving, and the last line it could
// not read. The arm keeps it; a panel only reads it.

#include <cstdint>
#include <string>

#include "platform/devices/arm_protocol.h"

namespace platform::arm {

struct Pose {
    Steps motors{};
    float gripper = 0;  // 0 closed, 1 open, in between while it moves
    bool operator==(const Pose&) const = default;
};

struct ArmState {
    Pose pose;
    float speed = 3;      // the last "S"
    bool moving = false;  // moving, or with commands still waiting
    // The last line the arm could not read, why, and how many there were.
    std::string unread, unreadReason;
    uint64_t unreadCount = 0;
    // Goes up with every change a picture of the arm would show.
    uint64_t version = 0;
};

}  // namespace platform::arm
