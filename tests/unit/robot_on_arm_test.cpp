// The robot module driving the virtual arm on the printer port: the arm ends
// where the program's counters say, at the speed the program set, and a
// taught program whose moves sum to nothing brings it back, run after run.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/host/trace.h"
#include "program/printout.h"
#include "robot/arm_commands.h"
#include "robot/robot_menu.h"
#include "test_rig.h"

namespace {

struct OnArm : TestRig {
    OnArm() : TestRig(Port::Arm) {}
    // Lets clock time pass while a screen polls, so the arm can move.
    void pass(double seconds) {
        run("wait " + std::to_string(seconds) + "\n", [](World& world) {
            for (;;) world.host.readKey();
        });
    }
    const platform::arm::ArmState& state() const { return arm->armState(); }
    std::array<float, 6> armPose() const {
        const auto& p = state().pose;
        return {p.motors[0], p.motors[1], p.motors[2], p.motors[3], p.motors[4], p.gripper};
    }
    std::array<float, 6> counters() const {
        const RobotArm& a = w.arm;
        return {a.baseCount, a.shoulderCount, a.elbowCount, a.wristACount, a.wristBCount, a.gripperOpen};
    }
    // The arm lines of the trace, with their times.
    std::vector<platform::TraceEvent> armEvents() const {
        std::vector<platform::TraceEvent> out;
        for (const std::string& line : trace) {
            auto e = platform::parseTraceLine(line);
            if (e && e->kind == platform::TraceKind::Arm) out.push_back(*e);
        }
        return out;
    }
    double firstLptTime() const {
        for (const std::string& line : trace) {
            auto e = platform::parseTraceLine(line);
            if (e && e->kind == platform::TraceKind::Lpt) return e->time;
        }
        return -1;
    }
};

std::vector<double> numbersOf(const std::array<float, 6>& a) { return {a.begin(), a.end()}; }

}  // namespace

TEST(RobotOnTheArm, EveryJointButtonBothWaysMovesTheArmWhereTheCountersSay) {
    OnArm a;
    startTeaching(a.w);
    setStepSize(a.w, 50);
    for (int button = 1; button <= 12; ++button) {
        moveJoint(a.w, button);
        moveJoint(a.w, button);
        a.pass(2);
        EXPECT_EQ(a.armPose(), a.counters()) << "button " << button;
        ASSERT_FALSE(a.armEvents().empty());
        EXPECT_EQ(a.armEvents().back().numbers, numbersOf(a.counters())) << "button " << button;
    }
    EXPECT_TRUE(a.printed().empty());  // the arm's lines are not printed

    // A line the arm cannot read is shown and traced; the next one moves it.
    sendCommand(a.w, "M 10 ,0,0");
    sendCommand(a.w, "M 10 ,0,0,0,0,0");
    a.pass(1);
    EXPECT_EQ(a.state().unread, "M 10 ,0,0");
    EXPECT_EQ(a.events("armunread"), std::vector<std::string>{"armunread 4D 20 31 30 20 2C 30 2C 30"});
    EXPECT_EQ(a.state().pose.motors[0], a.w.arm.baseCount + 10);
}

TEST(RobotOnTheArm, AMoveTakesAsLongAsTheSpeedTheProgramSet) {
    const struct {
        int speed;
        double seconds;  // for 200 steps
    } cases[] = {{1, 4.0}, {3, 200 / 150.0}, {5, 0.8}};
    for (const auto& c : cases) {
        OnArm a;
        setSpeed(a.w, c.speed);
        setStepSize(a.w, 200);
        moveJoint(a.w, 3);  // SCHOUDER H
        a.pass(5);
        const auto ended = a.armEvents();
        ASSERT_EQ(ended.size(), 1u) << "speed " << c.speed;
        EXPECT_NEAR(ended[0].time - a.firstLptTime(), c.seconds, 0.0015) << "speed " << c.speed;
        EXPECT_EQ(a.state().speed, c.speed);
    }
}

TEST(RobotOnTheArm, ATaughtProgramRunTwiceEndsWhereItStarted) {
    OnArm a;
    startTeaching(a.w);
    // Three rows whose moves sum to nothing: out with the gripper open, on at
    // speed 5, and back closed at speed 1.
    setStepSize(a.w, 100);
    moveJoint(a.w, 2);   // BASIS R
    moveJoint(a.w, 3);   // SCHOUDER H
    moveJoint(a.w, 11);  // GRIJPER O
    recordRow(a.w);
    setSpeed(a.w, 5);
    moveJoint(a.w, 6);   // ELLEBOOG L
    moveJoint(a.w, 7);   // POLS L
    moveJoint(a.w, 10);  // GEWRICHT R
    recordRow(a.w);
    setSpeed(a.w, 1);
    moveJoint(a.w, 1);
    moveJoint(a.w, 4);
    moveJoint(a.w, 5);
    moveJoint(a.w, 8);
    moveJoint(a.w, 9);
    moveJoint(a.w, 12);  // GRIJPER D
    recordRow(a.w);
    a.w.robotProgram.rowCount = 3;
    a.pass(30);
    ASSERT_EQ(a.armPose(), (std::array<float, 6>{}));
    a.trace.clear();

    EXPECT_EQ(a.run("type 2\nkey Enter\n", runRobotProgram), -1);
    const double sent = a.firstLptTime();
    a.pass(60);
    EXPECT_EQ(a.armPose(), (std::array<float, 6>{}));

    // Each row's move and gripper in order, twice, each move at its row's speed.
    const std::vector<std::vector<double>> poses = {
        {100, 100, 0, 0, 0, 0},      {100, 100, 0, 0, 0, 1},       // speed 3: 100 steps, then opening
        {100, 100, -100, 200, 0, 1}, {100, 100, -100, 200, 0, 1},  // speed 5: 200 steps
        {0, 0, 0, 0, 0, 1},          {0, 0, 0, 0, 0, 0},           // speed 1: 200 steps, then closing
    };
    const std::vector<double> lasting = {100 / 150.0, 0.5, 200 / 250.0, 0, 200 / 50.0, 0.5};
    const auto ended = a.armEvents();
    ASSERT_EQ(ended.size(), 12u);
    double t = sent;
    for (size_t i = 0; i < ended.size(); ++i) {
        EXPECT_EQ(ended[i].numbers, poses[i % 6]) << i;
        t += lasting[i % 6];
        EXPECT_NEAR(ended[i].time, t, 0.002) << i;
    }
}

TEST(RobotOnTheArm, APrintoutStillGoesToTheFile) {
    OnArm a;
    display::setMode(a.w.display, platform::Mode::Graphics);
    a.w.program.name = "PROEF1";
    a.w.program.step(1).actionKind = 7;
    a.w.program.step(1).actionValue = 10;
    startTeaching(a.w);                       // an arm line before the printout
    a.w.pointer.x = a.w.pointer.prevX = 100;  // inside "Printen....."
    a.w.pointer.y = a.w.pointer.prevY = 107;
    EXPECT_EQ(a.run("click\n", printProgram), -1);
    EXPECT_EQ(a.printed(), printoutListing(a.w.program));
    EXPECT_EQ(a.state().speed, 3);
}
