// The virtual arm carrying out its command lines: every joint both ways, the
// speed, the gripper, the queue in order, and lines it cannot read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lpt/arm_model.h"

namespace arm = platform::arm;

namespace {

arm::Steps motors(float b, float s, float e, float wa, float wb) { return {b, s, e, wa, wb}; }

// Feeds lines at time `at` and runs the arm long enough for all of them.
arm::Model after(const std::vector<std::string>& lines, double at = 0) {
    arm::Model m;
    for (const std::string& line : lines) EXPECT_TRUE(arm::acceptLine(m, line, at)) << line;
    arm::advance(m, at + 1000);
    return m;
}

}  // namespace

TEST(ArmModel, EveryJointMovesBothWaysByItsCounts) {
    const struct {
        std::string line;
        arm::Steps end;
    } cases[] = {
        {arm::jointMoveLine({-10, 0, 0, 0, 0}), motors(-10, 0, 0, 0, 0)},
        {arm::jointMoveLine({200, 0, 0, 0, 0}), motors(200, 0, 0, 0, 0)},
        {arm::jointMoveLine({0, 50, 0, 0, 0}), motors(0, 50, 0, 0, 0)},
        {arm::jointMoveLine({0, -1, 0, 0, 0}), motors(0, -1, 0, 0, 0)},
        {arm::jointMoveLine({0, 0, 100, 0, 0}), motors(0, 0, 100, 0, 0)},
        {arm::jointMoveLine({0, 0, -100, 0, 0}), motors(0, 0, -100, 0, 0)},
        {arm::jointMoveLine({0, 0, 0, 10, -10}), motors(0, 0, 0, 10, -10)},  // wrist bend
        {arm::jointMoveLine({0, 0, 0, -10, 10}), motors(0, 0, 0, -10, 10)},
        {arm::jointMoveLine({0, 0, 0, 10, 10}), motors(0, 0, 0, 10, 10)},  // wrist turn
        {arm::jointMoveLine({0, 0, 0, -10, -10}), motors(0, 0, 0, -10, -10)},
        {arm::rowMoveLine({100, 0, -50, 25, -25}), motors(100, 0, -50, 25, -25)},
    };
    for (const auto& c : cases) {
        // Twice: the counts add up from where the first move ended.
        const arm::Model m = after({c.line, c.line});
        arm::Steps twice = c.end;
        for (float& s : twice) s *= 2;
        EXPECT_EQ(m.state.pose.motors, twice) << c.line;
        EXPECT_FALSE(m.state.moving);
    }
}

TEST(ArmModel, AMoveLastsItsLongestCountAtTheSpeedLastSet) {
    const struct {
        std::string speed;
        double seconds;  // for 100 steps
    } cases[] = {
        {arm::speedLine(1), 2.0},  {arm::speedLine(2), 1.0}, {arm::startSpeedLine(), 100 / 150.0},
        {arm::speedLine(5), 0.4},  {arm::speedLine(0), 2.0},  // slower than 1 moves as 1
        {arm::speedLine(50), 0.4},                            // faster than 5 as 5
    };
    for (const auto& c : cases) {
        arm::Model m;
        arm::acceptLine(m, c.speed, 0);
        arm::acceptLine(m, arm::rowMoveLine({100, -40, 0, 0, 0}), 0);
        EXPECT_TRUE(arm::advance(m, c.seconds * 0.999).empty()) << c.speed;
        EXPECT_TRUE(m.state.moving);
        const std::vector<arm::Pose> ended = arm::advance(m, c.seconds);
        ASSERT_EQ(ended.size(), 1u) << c.speed;
        EXPECT_EQ(ended[0].motors, motors(100, -40, 0, 0, 0)) << c.speed;
    }
}

TEST(ArmModel, OnTheWayEveryMotorTurnsAtTheSameRate) {
    arm::Model m;
    arm::acceptLine(m, arm::speedLine(2), 0);  // 100 steps a second
    arm::acceptLine(m, arm::rowMoveLine({100, -30, 0, 60, -60}), 0);
    arm::advance(m, 0.5);
    EXPECT_EQ(m.state.pose.motors, motors(50, -30, 0, 50, -50));
    const uint64_t version = m.state.version;
    arm::advance(m, 0.5);
    EXPECT_EQ(m.state.version, version);  // nothing changed, nothing to draw
    arm::advance(m, 0.75);
    EXPECT_GT(m.state.version, version);
    EXPECT_EQ(m.state.pose.motors, motors(75, -30, 0, 60, -60));
}

// A picture on the way when the arm has moved by about a pixel of it (8
// steps, a sixth of the gripper's way): thirty a second at most, ten at least.
TEST(ArmModel, OnTheWayThePictureChangesAsTheArmMovesByAPixel) {
    const struct {
        std::string speed, command;
        double seconds, perSecond;
    } cases[] = {
        {arm::speedLine(1), arm::rowMoveLine({100, 0, 0, 0, 0}), 2, 10},  // 50 steps a second: the counters
        {arm::speedLine(3), arm::rowMoveLine({0, 300, 0, 0, 0}), 2, 18.75},
        {arm::speedLine(5), arm::rowMoveLine({0, 0, -500, 0, 0}), 2, 30},  // 31 pixels a second
        {arm::speedLine(1), arm::gripperLine(true), 0.5, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + " at " + c.speed);
        arm::Model m;
        arm::acceptLine(m, c.speed, 0);
        arm::acceptLine(m, c.command, 0);
        uint64_t version = m.state.version;
        std::vector<double> pictures;
        for (int ms = 1; ms < c.seconds * 1000; ++ms) {  // a poll every millisecond
            arm::advance(m, ms / 1000.0);
            if (m.state.version != version) pictures.push_back(ms / 1000.0);
            version = m.state.version;
        }
        EXPECT_NEAR(double(pictures.size()), c.seconds * c.perSecond, 2);
        for (size_t i = 1; i < pictures.size(); ++i)
            EXPECT_NEAR(pictures[i] - pictures[i - 1], 1 / c.perSecond, 0.0011) << i;
        EXPECT_EQ(arm::advance(m, c.seconds).size(), 1u);
        EXPECT_GT(m.state.version, version);  // the end is shown at once
    }
}

TEST(ArmModel, TheGripperOpensAndClosesInHalfASecond) {
    arm::Model m;
    arm::acceptLine(m, arm::gripperLine(true), 0);
    arm::advance(m, 0.25);
    EXPECT_FLOAT_EQ(m.state.pose.gripper, 0.5f);
    EXPECT_EQ(arm::advance(m, 0.5).size(), 1u);
    EXPECT_EQ(m.state.pose.gripper, 1);
    arm::acceptLine(m, arm::gripperLine(true), 1);  // already open: done at once
    EXPECT_EQ(arm::advance(m, 1).size(), 1u);
    arm::acceptLine(m, arm::gripperLine(false), 2);
    const std::vector<arm::Pose> ended = arm::advance(m, 2.5);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].gripper, 0);
}

TEST(ArmModel, TheQueueIsCarriedOutInOrderEachMoveAtItsOwnSpeed) {
    arm::Model m;
    // A row at speed 2 and one at speed 5, all sent at once at t = 1.
    for (const std::string& line : {arm::speedLine(2), arm::rowMoveLine({100, 0, 0, 0, 0}), arm::gripperLine(true),
                                    arm::speedLine(5), arm::rowMoveLine({-100, 0, 20, 0, 0}), arm::gripperLine(false)})
        arm::acceptLine(m, line, 1);
    // Ends: 1 + 1.0 (100 at 100/s), + 0.5 open, + 0.4 (100 at 250/s), + 0.5 close.
    const struct {
        double at;
        arm::Pose pose;
    } ends[] = {
        {2.0, {motors(100, 0, 0, 0, 0), 0}},
        {2.5, {motors(100, 0, 0, 0, 0), 1}},
        {2.9, {motors(0, 0, 20, 0, 0), 1}},
        {3.4, {motors(0, 0, 20, 0, 0), 0}},
    };
    for (const auto& end : ends) {
        EXPECT_TRUE(arm::advance(m, end.at - 0.001).empty()) << "before " << end.at;
        const std::vector<arm::Pose> ended = arm::advance(m, end.at);
        ASSERT_EQ(ended.size(), 1u) << end.at;
        EXPECT_EQ(ended[0], end.pose) << end.at;
    }
    const double t = 3.4;
    EXPECT_FALSE(m.state.moving);
    EXPECT_EQ(m.state.speed, 5);

    // Idle for a while: the next line starts when it arrives, not at once.
    arm::acceptLine(m, arm::rowMoveLine({250, 0, 0, 0, 0}), t + 10);
    EXPECT_TRUE(arm::advance(m, t + 10.9).empty());
    EXPECT_EQ(arm::advance(m, t + 11).size(), 1u);
}

TEST(ArmModel, ALineItCannotReadIsKeptAndTheOthersGoOn) {
    arm::Model m;
    EXPECT_TRUE(arm::acceptLine(m, arm::rowMoveLine({10, 0, 0, 0, 0}), 0));
    EXPECT_FALSE(arm::acceptLine(m, "M 10 ,0,0", 0));
    EXPECT_FALSE(arm::acceptLine(m, std::string("\xC9\xCD", 2), 0));
    EXPECT_TRUE(arm::acceptLine(m, arm::gripperLine(true), 0));
    EXPECT_EQ(m.state.unread, "\xC9\xCD");
    EXPECT_FALSE(m.state.unreadReason.empty());
    EXPECT_EQ(m.state.unreadCount, 2u);
    arm::advance(m, 10);
    EXPECT_EQ(m.state.pose, (arm::Pose{motors(10, 0, 0, 0, 0), 1}));
}
