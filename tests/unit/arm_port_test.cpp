// The arm on the printer port: its lines taken from whatever the port is
// sent, a printout passed on byte for byte, and the moves traced as they end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lpt/arm_port.h"

namespace arm = platform::arm;

namespace {

// The two callbacks capture this, so a Port must stay where it was built: a copy would still
// record into the first one. printed and trace stand before port, so they exist before it and
// outlive it.
struct Port {
    std::string printed;
    std::vector<std::string> trace;
    arm::ArmPort port{[this](std::string_view b) { printed += b; },
                      [this](const platform::TraceEvent& e) { trace.push_back(platform::formatTraceEvent(e)); }};
};

std::string line(const std::string& text) { return text + std::string(arm::lineEnd); }

}  // namespace

TEST(ArmPort, TakesItsLinesAndPassesAPrintoutOn) {
    const std::string printout = std::string(80, ' ') + "\r\n" + "\xC9" + std::string(78, '\xCD') + "\xBB\r\n" +
                                 "\xBA Stap \xBA\r\n";
    // The cut at 82 falls just after the first printed line, 80 blanks and CR LF, so the arm's
    // line arrives between two lines of the printout.
    const std::string sent = line(arm::startSpeedLine()) + printout.substr(0, 82) +
                             line(arm::jointMoveLine({0, 10, 0, 0, 0})) + printout.substr(82) + line("X 12") +
                             line(arm::gripperLine(true));
    // The same bytes whole, and one byte a write: the same outcome.
    for (size_t chunk : {sent.size(), size_t(1)}) {
        Port p;
        for (size_t i = 0; i < sent.size(); i += chunk) p.port.send(std::string_view(sent).substr(i, chunk), 0);
        p.port.endPrintout();
        EXPECT_EQ(p.printed, printout) << "chunk " << chunk;
        // The unread line is traced as hex bytes, X 12 giving 58 20 31 32, without any service
        // call; the joint move and the gripper add their two entries only once time has passed.
        EXPECT_EQ(p.trace, std::vector<std::string>{"armunread 58 20 31 32"});
        EXPECT_EQ(p.port.state().unread, "X 12");
        p.port.service(100);
        EXPECT_EQ(p.trace.size(), 3u);
        EXPECT_EQ(p.port.state().pose, (arm::Pose{{0, 10, 0, 0, 0}, 1}));
    }
}

TEST(ArmPort, EachMoveAndGripperActionIsTracedWhenItEnds) {
    Port p;
    for (const std::string& text : {arm::speedLine(2), arm::rowMoveLine({100, 0, -50, 20, -20}), arm::gripperLine(true),
                                    arm::speedLine(5), arm::rowMoveLine({-2.5f, 0, 0, 0, 0})})
        p.port.send(line(text), 0);
    // At speed 2 the longest count, 100 steps, takes 1.0 s, so nothing has ended yet.
    p.port.service(0.999);
    EXPECT_TRUE(p.trace.empty());
    p.port.service(1.0);
    EXPECT_EQ(p.trace, std::vector<std::string>{"arm 100 0 -50 20 -20 0"});
    // The gripper ends at 1.5 s and the last move 2.5 / 250 = 0.01 s later, at 100 - 2.5 = 97.5.
    // Speed lines leave no trace.
    p.port.service(10);
    EXPECT_EQ(p.trace, (std::vector<std::string>{"arm 100 0 -50 20 -20 0", "arm 100 0 -50 20 -20 1",
                                                 "arm 97.5 0 -50 20 -20 1"}));
}

TEST(ArmPort, AFullQueueHurriesTheArmInsteadOfHoldingUpTheProgram) {
    Port p;
    const std::string move = line(arm::rowMoveLine({1, 0, 0, 0, 0}));
    for (size_t i = 0; i < arm::queueLimit; ++i) p.port.send(move, 0);
    EXPECT_TRUE(p.trace.empty());
    p.port.send(move + move, 0.001);  // two more: the first two moves are done at once
    EXPECT_EQ(p.trace, (std::vector<std::string>{"arm 1 0 0 0 0 0", "arm 2 0 0 0 0 0"}));
    EXPECT_EQ(p.port.model.queue.size(), arm::queueLimit);
    p.port.service(1e6);
    // One step for each line sent: hurrying the arm loses no move.
    EXPECT_EQ(p.port.state().pose.motors[0], float(arm::queueLimit + 2));
}

TEST(ArmPort, ACountFromAFileIsTracedAsTheLineWroteIt) {
    Port p;
    p.port.send(line(arm::speedLine(5)) + line(arm::rowMoveLine({.1f, 123456.5f, 0, 0, 0})) +
                    line(arm::rowMoveLine({0, .1f, -2.25f, 0, 0})),
                0);
    p.port.service(1e4);
    // The sum is held as a float, 123456.6015625, and is traced in the short form 123456.6.
    EXPECT_EQ(p.trace, (std::vector<std::string>{"arm 0.1 123456.5 0 0 0 0", "arm 0.1 123456.6 -2.25 0 0 0"}));
}
