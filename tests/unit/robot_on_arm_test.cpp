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
#include "run/runner.h"
#include "step_builders.h"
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

// Three rows at speed 1, each one move of 100 steps of the base (two seconds
// each), taught on the arm, which is then back at rest.
void teachThreeSlowRows(OnArm& a) {
    startTeaching(a.w);
    setSpeed(a.w, 1);
    setStepSize(a.w, 100);
    for (int row = 0; row < 3; ++row) {
        moveJoint(a.w, 2);  // BASIS R
        recordRow(a.w);
    }
    a.w.robotProgram.rowCount = 3;
    a.pass(10);
    a.trace.clear();
}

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

    EXPECT_EQ(a.run("type 2\nkey Enter\nwait 40\n", runRobotProgram), -1);
    const double sent = a.firstLptTime();
    a.pass(60);
    EXPECT_EQ(a.armPose(), (std::array<float, 6>{}));

    // Each row's move and gripper in order, twice, each move at its row's
    // speed. The arm holds one line besides the one it carries out, so each
    // row's lines reach it a poll (a millisecond) after the last one ended.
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
        EXPECT_NEAR(ended[i].time, t, 0.002 + 0.001 * double(i)) << i;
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

// The arm takes a line only when it holds at most one besides the one it
// carries out: a run stays on the run screen while the arm works through the
// rows (until the last row's move has begun), and the space bar, read before
// each repetition, stops the rows of the repetitions after it.
TEST(RobotOnTheArm, ARunLastsAsLongAsTheArmTakesAndTheSpaceBarStopsIt) {
    OnArm a;
    teachThreeSlowRows(a);
    double returned = -1;
    auto run = [&](World& w) {
        runRobotProgram(w);
        returned = a.now();
        for (;;) w.host.readKey();
    };
    // Three seconds in, the run screen is still up.
    EXPECT_EQ(a.run("type 1\nkey Enter\nwait 3\nexpect 10 5 \"Druk spatie om te stoppen.\"\nwait 10\n", run), 0);
    const double sent = a.firstLptTime();
    const auto moves = a.armEvents();
    // Each row's move, then its gripper line (closed as it was: no time).
    ASSERT_EQ(moves.size(), 6u);
    EXPECT_NEAR(moves[1].time - sent, 2.0, 0.01);
    EXPECT_NEAR(moves[5].time - sent, 6.0, 0.02);
    // Back to the menu as the last row's move begins, two seconds before its end.
    EXPECT_NEAR(returned - sent, 4.0, 0.02);
    EXPECT_EQ(a.events("tone beep"), std::vector<std::string>{});

    OnArm stopped;
    teachThreeSlowRows(stopped);
    stopped.run("type 2\nkey Enter\nwait 1\nkey Space\nwait 10\n", run);
    EXPECT_EQ(stopped.armEvents().size(), 6u) << "the second repetition was sent";
    EXPECT_EQ(stopped.events("lpt").size(), 9u);
}

// Two ROBOTARM steps in a row each send their rows, the second waiting for
// the arm to take them: the port reads ready all along, so neither step sounds
// the not-ready tone.
TEST(RobotOnTheArm, TwoRobotarmStepsInARowBothSend) {
    OnArm a;
    a.putFile("SLOW.ROB", " 3 \r\n 1 100 0 0 0 0 0 \r\n 1 100 0 0 0 0 0 \r\n 1 -200 0 0 0 0 0 \r\n");
    a.w.drive.workDrive = "C:";
    a.w.drives.selectDrive(2);
    for (int s = 1; s <= 2; ++s) {
        Step& step = a.w.program.step(s);
        step.actionKind = Robotarm;
        step.robotProgramName = "SLOW";
        step.robotProgramDrive = 3;
    }
    a.w.program.stepCount = 2;
    a.run("wait 20\n", runProgram);
    EXPECT_EQ(a.events("lpt").size(), 18u);
    const auto moves = a.armEvents();
    ASSERT_EQ(moves.size(), 12u);
    EXPECT_EQ(moves.back().numbers, (std::vector<double>{0, 0, 0, 0, 0, 0}));
    EXPECT_NEAR(moves.back().time - a.firstLptTime(), 16.0, 0.05);
    for (const std::string& e : a.events("tone")) EXPECT_NE(e, "tone 2000 10") << "the not-ready tone";
}
