/*
 * Moves the arm by writing command lines to the printer port and keeps count of the steps sent,
 * since the position is known here only from those counters. moveJoint sends a move and then adds
 * it to the counters; recordRow stores how far they have come since the last recording; sendRow
 * plays such a row back without touching them. Rows therefore hold relative moves, while the
 * counters and recordedCounts hold absolute positions.
 */
#include "robot/arm_commands.h"

#include <array>

#include "platform/devices/arm_protocol.h"
#include "ui/world.h"

namespace {

constexpr int counters = platform::arm::motorCount;
// One limit per counter serves both directions, as moveJoint multiplies by the direction before
// comparing. The order is that of countersOf and of JointButton::moves.
constexpr std::array<float, counters> limits = {1000, 600, 600, 1800, 1800};

// A joint button: the counter it tests, the way it tests it (+1 against the
// upper limit, -1 against the lower one), and what each counter does per step.
// The wrist motors move together: bending turns them apart, turning alike.
struct JointButton {
    int tested;
    int direction;
    std::array<int, counters> moves;
};

constexpr std::array<JointButton, 10> jointButtons = {{
    {0, -1, {-1, 0, 0, 0, 0}},   // BASIS L
    {0, +1, {+1, 0, 0, 0, 0}},   // BASIS R
    {1, +1, {0, +1, 0, 0, 0}},   // SCHOUDER H
    {1, -1, {0, -1, 0, 0, 0}},   // SCHOUDER L
    {2, +1, {0, 0, +1, 0, 0}},   // ELLEBOOG H
    {2, -1, {0, 0, -1, 0, 0}},   // ELLEBOOG L
    {3, +1, {0, 0, 0, +1, -1}},  // POLS L
    {3, -1, {0, 0, 0, -1, +1}},  // POLS R
    {4, -1, {0, 0, 0, -1, -1}},  // GEWRICHT L
    {4, +1, {0, 0, 0, +1, +1}},  // GEWRICHT R
}};
constexpr int gripperOpenButton = 11, gripperCloseButton = 12;

std::array<float*, counters> countersOf(RobotArm& a) {
    return {&a.baseCount, &a.shoulderCount, &a.elbowCount, &a.wristACount, &a.wristBCount};
}

}  // namespace

void sendCommand(World& w, const std::string& text) { w.lpt.write(text + std::string(platform::arm::lineEnd)); }

bool armReady(World& w) { return w.lpt.status() == platform::Lpt::ready; }

void moveJoint(World& w, int button) {
    RobotArm& a = w.arm;
    if (button == gripperOpenButton || button == gripperCloseButton) {
        const bool open = button == gripperOpenButton;
        sendCommand(w, platform::arm::gripperLine(open));
        a.gripperOpen = open ? 1 : 0;
        return;
    }
    if (button < 1 || button > int(jointButtons.size())) return;
    // Buttons count from 1, the table from 0; 11 and 12 were handled above.
    const JointButton& b = jointButtons[size_t(button - 1)];
    const auto count = countersOf(a);
    const float s = a.stepSize;
    const float after = *count[size_t(b.tested)] + float(b.direction) * s;
    // Example: the base at -995 with step 10 and BASIS L gives -1005, times -1 is 1005, over 1000,
    // so it beeps and neither port nor counters change. Landing exactly on the limit is allowed.
    if (float(b.direction) * after > limits[size_t(b.tested)]) {
        display::beep(w.display);
        return;
    }
    platform::arm::Steps steps{};
    for (int i = 0; i < counters; ++i) steps[size_t(i)] = float(b.moves[size_t(i)]) * s;
    sendCommand(w, platform::arm::jointMoveLine(steps));
    for (int i = 0; i < counters; ++i) *count[size_t(i)] += float(b.moves[size_t(i)]) * s;
}

void setSpeed(World& w, int n) {
    sendCommand(w, platform::arm::speedLine(float(n)));
    w.arm.speed = float(n);
}

void setStepSize(World& w, int n) { w.arm.stepSize = float(n); }

void recordRow(World& w) {
    RobotArm& a = w.arm;
    RobotProgram& p = w.robotProgram;
    const RobotRow& last = a.recordedCounts;
    RobotRow& row = p.rows[size_t(p.currentRow)];
    row.speed = a.speed;
    // With the base at 100 at the last recording and 250 now, the row gets 150.
    row.baseSteps = a.baseCount - last.baseSteps;
    row.shoulderSteps = a.shoulderCount - last.shoulderSteps;
    row.elbowSteps = a.elbowCount - last.elbowSteps;
    row.wristASteps = a.wristACount - last.wristASteps;
    row.wristBSteps = a.wristBCount - last.wristBSteps;
    row.gripper = a.gripperOpen;
    if (p.currentRow < 99) p.currentRow += 1;
    // Has to come after the differences: last refers to this same record, and setting it earlier
    // would make them all zero.
    a.recordedCounts = {0, a.baseCount, a.shoulderCount, a.elbowCount, a.wristACount, a.wristBCount, a.gripperOpen};
}

void sendRow(World& w, const RobotRow& row) {
    // The speed goes out before the move it applies to, and the gripper line follows the move.
    sendCommand(w, platform::arm::speedLine(row.speed));
    sendCommand(w, platform::arm::rowMoveLine(
                       {row.baseSteps, row.shoulderSteps, row.elbowSteps, row.wristASteps, row.wristBSteps}));
    sendCommand(w, platform::arm::gripperLine(row.gripper != 0));
}

void startTeaching(World& w) {
    sendCommand(w, platform::arm::startSpeedLine());
    // These two match the marks the teach screen starts with: speed row 3 and step row 2, which is
    // 10.
    w.arm.speed = 3;
    w.arm.stepSize = 10;
}

void clearTaughtProgram(RobotArm& arm, RobotProgram& program) {
    for (int r = 1; r <= 99; ++r) program.rows[size_t(r)] = RobotRow{};
    program.currentRow = 1;
    // The counters and recordedCounts must be zeroed together, or the next recorded row would
    // contain the old position as a move.
    arm.baseCount = arm.shoulderCount = arm.elbowCount = arm.wristACount = arm.wristBCount = 0;
    arm.gripperOpen = 0;
    arm.speed = 0;
    arm.recordedCounts = RobotRow{};
    program.name.clear();
}
