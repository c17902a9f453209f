// The arm's command lines as the printer port gets them, the joint limits,
// and recording rows into the robot program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "robot/arm_commands.h"
#include "robot_fixtures.h"
#include "test_rig.h"

namespace {

// sent keeps port lines and beeps in one list in the order they came, so a test can see whether a
// press moved the arm or was refused.
struct Arm : TestRig {
    std::vector<std::string> sent() const { return events("lpt beep"); }
};

// One button press: the line expected on the port, then the counters expected after it. The
// gripper value is a state, 1 for open and 0 for closed, not a count of steps.
struct ButtonCase {
    int button;
    const char* line;
    float base, shoulder, elbow, wristA, wristB, gripper;
};

}  // namespace

TEST(RobotArm, EachJointButtonSendsItsMoveAndCountsIt) {
    // Step size 10 from the starting point.
    const ButtonCase cases[] = {
        {1, "M-10 ,0,0,0,0,0", -10, 0, 0, 0, 0, 0},
        {2, "M 10 ,0,0,0,0,0", 10, 0, 0, 0, 0, 0},
        {3, "M0, 10 ,0,0,0,0", 0, 10, 0, 0, 0, 0},
        {4, "M0,-10 ,0,0,0,0", 0, -10, 0, 0, 0, 0},
        {5, "M0,0, 10 ,0,0,0", 0, 0, 10, 0, 0, 0},
        {6, "M0,0,-10 ,0,0,0", 0, 0, -10, 0, 0, 0},
        {7, "M0,0,0, 10 ,-10 ,0", 0, 0, 0, 10, -10, 0},
        {8, "M0,0,0,-10 , 10 ,0", 0, 0, 0, -10, 10, 0},
        {9, "M0,0,0,-10 ,-10 ,0", 0, 0, 0, -10, -10, 0},
        {10, "M0,0,0, 10 , 10 ,0", 0, 0, 0, 10, 10, 0},
        {11, "O", 0, 0, 0, 0, 0, 1},
        {12, "C", 0, 0, 0, 0, 0, 0},
    };
    // A new rig for each button keeps the counters of one case out of the next.
    for (const ButtonCase& c : cases) {
        Arm a;
        // Closing starts from an open gripper; from 0 the expected 0 would also hold if button 12
        // changed nothing.
        a.w.arm.gripperOpen = c.button == 12 ? 1 : 0;
        moveJoint(a.w, c.button);
        EXPECT_EQ(a.sent(), lptLines({c.line})) << "button " << c.button;
        const RobotArm& arm = a.w.arm;
        EXPECT_EQ(std::vector<float>({arm.baseCount, arm.shoulderCount, arm.elbowCount, arm.wristACount,
                                      arm.wristBCount, arm.gripperOpen}),
                  std::vector<float>({c.base, c.shoulder, c.elbow, c.wristA, c.wristB, c.gripper}))
            << "button " << c.button;
    }
}

// A row is speed, five motor moves and gripper, and sendRow turns it into three lines in that
// order: "S 2 ", the move, then "O" or "C". The move line itself ends in 0 for the gripper, which
// has its own line.
TEST(RobotArm, SpeedRowAndTeachingLines) {
    Arm a;
    startTeaching(a.w);
    setSpeed(a.w, 5);
    setStepSize(a.w, 200);  // sends nothing
    sendRow(a.w, {2, 100, 0, -50, 0, 0, 1});
    sendRow(a.w, {1, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(a.sent(), lptLines({"S3", "S 5 ", "S 2 ", "M 100 , 0 ,-50 , 0 , 0 ,0", "O", "S 1 ",
                                  "M 0 , 0 , 0 , 0 , 0 ,0", "C"}));
    // The rows sent speeds 2 and 1, yet the arm record still holds the 5 from setSpeed: sendRow
    // leaves the taught speed alone.
    EXPECT_EQ(a.w.arm.speed, 5);
    EXPECT_EQ(a.w.arm.stepSize, 200);
    EXPECT_EQ(a.printed().substr(0, 4), "S3\r\n");
}

// Counters and step size before one press, and whether that press may move the arm.
struct LimitCase {
    int button;
    float stepSize;
    float base, shoulder, elbow, wristA, wristB;
    bool allowed;
};

// The test is on where the move would end, not on where the arm stands: 990 + 10 = 1000 is
// allowed, 1000 + 10 is not. A move that would pass the limit is refused whole, not shortened:
// from shoulder 580 a step of 50 gives 630, so the arm does not go to 600 instead.
TEST(RobotArm, AMoveMayReachALimitButNotPassIt) {
    const LimitCase cases[] = {
        {2, 10, 990, 0, 0, 0, 0, true},  // to exactly 1000
        {2, 10, 1000, 0, 0, 0, 0, false},  {1, 10, -1000, 0, 0, 0, 0, false}, {1, 200, -800, 0, 0, 0, 0, true},
        {3, 50, 0, 580, 0, 0, 0, false},  // 630 > 600 although 10 would fit
        {3, 10, 0, 580, 0, 0, 0, true},    {4, 10, 0, -600, 0, 0, 0, false},  {5, 1, 0, 0, 600, 0, 0, false},
        {6, 100, 0, 0, -500, 0, 0, true},  {7, 200, 0, 0, 0, 1700, 0, false},  // POLS tests the first wrist counter
        {7, 10, 0, 0, 0, 0, -1800, true},                                      // ... and not the second
        {8, 10, 0, 0, 0, -1800, 0, false}, {9, 10, 0, 0, 0, 0, -1800, false},  // GEWRICHT tests the second one
        {10, 10, 0, 0, 0, 1800, 0, true},                                      // ... and not the first
        {10, 10, 0, 0, 0, 0, 1795, false},
    };
    for (const LimitCase& c : cases) {
        Arm a;
        // Filled by position: five counters, gripper closed, speed 3, step size, and the last
        // member empty. A change in the order of RobotArm's members would shift these values.
        a.w.arm = {c.base, c.shoulder, c.elbow, c.wristA, c.wristB, 0, 3, c.stepSize, {}};
        const RobotArm before = a.w.arm;
        moveJoint(a.w, c.button);
        const std::vector<std::string> sent = a.sent();
        // Each press gives exactly one event, a line or a beep, which also makes sent[0] below
        // valid.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0] == "beep", !c.allowed) << "button " << c.button << " from case base " << c.base;
        // A refused press must leave all five counters as they were, or they would no longer agree
        // with the arm, which got no line.
        if (!c.allowed) {
            const RobotArm& arm = a.w.arm;
            EXPECT_EQ(std::vector<float>(
                          {arm.baseCount, arm.shoulderCount, arm.elbowCount, arm.wristACount, arm.wristBCount}),
                      std::vector<float>({before.baseCount, before.shoulderCount, before.elbowCount, before.wristACount,
                                          before.wristBCount}));
        }
    }
}

TEST(RobotArm, FivePressesOfTwoHundredReachTheBaseLimit) {
    Arm a;
    setStepSize(a.w, 200);
    // One press more than fits: five times 200 is 1000, and the sixth would make 1200.
    for (int i = 0; i < 6; ++i) moveJoint(a.w, 2);
    EXPECT_EQ(a.w.arm.baseCount, 1000);
    const std::vector<std::string> sent = a.sent();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[4], lptLines({"M 200 ,0,0,0,0,0"})[0]);
    EXPECT_EQ(sent[5], "beep");
}

TEST(RobotArm, WristBendTurnsTheMotorsApartAndTurningTestsOnlyTheSecond) {
    Arm a;
    setStepSize(a.w, 200);
    // Four bends of 200 move the two counters in opposite directions, to 800 and -800.
    for (int i = 0; i < 4; ++i) moveJoint(a.w, 7);
    EXPECT_EQ(a.w.arm.wristACount, 800);
    EXPECT_EQ(a.w.arm.wristBCount, -800);
    // The second counter may go to -1800; the first follows to -200.
    for (int i = 0; i < 5; ++i) moveJoint(a.w, 9);
    EXPECT_EQ(a.w.arm.wristBCount, -1800);
    EXPECT_EQ(a.w.arm.wristACount, -200);
    // A sixth turn would take the second counter to -2000, so it is refused and the first one
    // stays at -200 as well, although it has room.
    moveJoint(a.w, 9);
    EXPECT_EQ(a.sent().back(), "beep");
    EXPECT_EQ(a.w.arm.wristACount, -200);
}

// Motor steps in a row are differences between two recordings; speed and gripper are the values at
// the moment of recording. So row 2 holds -20 for two presses of -10, while baseCount ends at 10 -
// 20 = -10. A recording without moves still makes a row, with zero steps.
TEST(RobotArm, ARecordedRowHoldsTheMovesSinceTheLastOne) {
    Arm a;
    RobotArm& arm = a.w.arm;
    RobotProgram& p = a.w.robotProgram;
    startTeaching(a.w);
    moveJoint(a.w, 2);
    moveJoint(a.w, 3);
    moveJoint(a.w, 11);
    recordRow(a.w);
    setSpeed(a.w, 5);
    moveJoint(a.w, 1);
    moveJoint(a.w, 1);
    recordRow(a.w);
    recordRow(a.w);  // nothing moved since
    const std::vector<std::vector<float>> expected = {
        {3, 10, 10, 0, 0, 0, 1}, {5, -20, 0, 0, 0, 0, 1}, {5, 0, 0, 0, 0, 0, 1}};
    for (int r = 1; r <= 3; ++r) {
        const RobotRow& row = p.rows[size_t(r)];
        EXPECT_EQ(std::vector<float>({row.speed, row.baseSteps, row.shoulderSteps, row.elbowSteps, row.wristASteps,
                                      row.wristBSteps, row.gripper}),
                  expected[size_t(r - 1)])
            << "row " << r;
    }
    // After three recordings currentRow stands at the next row to be filled.
    EXPECT_EQ(p.currentRow, 4);
    EXPECT_EQ(arm.baseCount, -10);
}

// The 99th recording fills row 99 and currentRow stays there, so the next recording goes into the
// same row. Row 99 then holds the elbow move of 10 made in between, and row 100 is untouched.
TEST(RobotArm, RowNinetyNineIsTheLastAndIsReplaced) {
    Arm a;
    for (int i = 0; i < 99; ++i) recordRow(a.w);
    EXPECT_EQ(a.w.robotProgram.currentRow, 99);
    moveJoint(a.w, 5);
    recordRow(a.w);
    EXPECT_EQ(a.w.robotProgram.currentRow, 99);
    EXPECT_EQ(a.w.robotProgram.rows[99].elbowSteps, 10);
    EXPECT_EQ(a.w.robotProgram.rows[100].elbowSteps, 0);
}

TEST(RobotArm, ClearingMakesThePresentPositionTheStart) {
    Arm a;
    RobotProgram& p = a.w.robotProgram;
    moveJoint(a.w, 2);
    moveJoint(a.w, 11);
    recordRow(a.w);
    recordRow(a.w);
    p.rowCount = 2;
    p.name = "ARM1";
    // A move that is not recorded before the clearing: its 10 shoulder steps must not turn up in
    // the next row, which is to hold -10 and not 0.
    moveJoint(a.w, 3);
    clearTaughtProgram(a.w.arm, p);
    EXPECT_EQ(p.rows[1].baseSteps, 0);
    EXPECT_EQ(p.rows[1].gripper, 0);
    EXPECT_EQ(p.currentRow, 1);
    // Clearing takes the rows, the name and the current row, but leaves rowCount as it was.
    EXPECT_EQ(p.rowCount, 2);
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(a.w.arm.shoulderCount, 0);
    EXPECT_EQ(a.w.arm.speed, 0);
    // The next row counts from where the arm stood when it was cleared.
    moveJoint(a.w, 4);
    recordRow(a.w);
    EXPECT_EQ(p.rows[1].shoulderSteps, -10);
    EXPECT_EQ(p.rows[1].baseSteps, 0);
    EXPECT_EQ(p.rows[1].gripper, 0);
}

TEST(RobotArm, ReadyOnlyOnStatus223) {
    Arm a;
    EXPECT_TRUE(armReady(a.w));
    a.setPrinterBusy(true);
    EXPECT_FALSE(armReady(a.w));
}
