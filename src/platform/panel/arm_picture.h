#pragma once
// The virtual robot arm as a picture: a side view of the arm in its own
// plane (shoulder, elbow, wrist bend, gripper open or closed) over its
// pedestal, a dial seen from above for the base turn, a dial seen along the
// forearm for the wrist turn, and the five counters, the gripper and the
// speed as numbers, in the program's colours and 8 x 8 font. A pure function
// of the arm's state, so the headless player draws it as the window does.

#include <string>

#include "platform/devices/arm_state.h"
#include "platform/screen/render.h"

namespace platform::arm {

constexpr int pictureWidth = 240;
constexpr int pictureHeight = 148;

// The angles the picture gives the joints, in degrees: the base from straight
// ahead (to the right positive), the shoulder from the horizontal, the
// forearm and the hand from the horizontal, the wrist turn about the forearm.
// Each joint stops where the program's counter limits are.
struct Angles {
    double base, shoulder, forearm, hand, wristTurn;
};
Angles anglesOf(const Pose& pose);

// A motor counter as the picture writes it, in at most six characters: as
// the teach screen does ("  +10", "-1000"), larger counts (a robot-program
// file may hold them) with all their digits while they fit ("+12345"), then
// with one decimal and a power of ten ("+1.7E7"), past E9 without the
// decimal ("+3E38").
std::string counterText(float steps);

// Draws the picture with its top left corner at (left, top) of the image,
// clipped to the image.
void drawArm(RgbImage& image, int left, int top, const ArmState& state);

}  // namespace platform::arm
