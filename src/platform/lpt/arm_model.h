#pragma once
// The virtual robot arm: five motors counted in steps from where the arm was
// switched on, a gripper, a speed, and a queue of the command lines it has
// read, carried out one after the other on the clock it is given, as the real
// arm's controller buffers what the printer port sends it. Pure: the clock
// comes in as a number, nothing is drawn or traced here.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/devices/arm_state.h"

namespace platform::arm {

// A small stepper arm: at speed n every motor makes 50 x n steps a second
// (a 200-step press takes 1.3 s at speed 3, a full base sweep of 2000 steps
// 8 s at speed 5). A speed below 1 moves as 1, above 5 as 5.
constexpr double stepsPerSecondPerSpeed = 50;
double stepsPerSecond(float speed);
// The gripper goes from closed to open, or back, in half a second.
constexpr double gripperSeconds = 0.5;
// The most lines the model holds. The printer port gives it one line
// besides the one it carries out (ArmPort::accept); a sender that does not
// wait for room gets this far ahead at most, and the arm then hurries rather
// than grow without end.
constexpr size_t queueLimit = 65536;
// While the arm moves, its picture changes (the state's version moves) when
// the arm has moved by about a pixel of it: 8 motor steps (8 of the
// shoulder's move the gripper's tip a pixel) or a sixth of the gripper's
// way (its jaws open by 6 pixels); thirty times a second at most, ten at
// least (the counters go on). Every command's end is shown at once.
constexpr double fastestFrame = 1.0 / 30, slowestFrame = 1.0 / 10;
constexpr double stepsPerPixel = 8, gripperPixels = 6;

struct Model {
    ArmState state;  // what a picture shows
    std::deque<Command> queue;
    // The command being carried out, from the pose it started at.
    bool busy = false;
    Command current;
    Pose from;
    double startedAt = 0, endsAt = 0;
    double freeAt = 0;    // when the arm last finished a command
    double shownAt = -1;  // when the version last moved for a pose on the way
};

// Reads one line (without its line end) that arrived at `now`: queued, or
// kept as the last unread line (false).
bool acceptLine(Model& m, std::string_view line, double now);
// Makes room for one more line when the queue is full: the command under
// way and the oldest waiting are carried out at once. The poses the moves and
// gripper actions among them end in.
std::vector<Pose> makeRoom(Model& m, double now);
// When the picture or the queue next changes on its own: the end of the
// command under way, or the next picture on the way, whichever comes first.
double nextChange(const Model& m, double now);
// Carries the queue out up to `now`: the pose at the end of every move and
// gripper action that ended meanwhile, in order.
std::vector<Pose> advance(Model& m, double now);

}  // namespace platform::arm
