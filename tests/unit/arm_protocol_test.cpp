// The arm's command lines: what the encoders write, byte for byte, and that
// the arm reads every one of them back as the same command.

#include <gtest/gtest.h>

#include <string>

#include "platform/devices/arm_protocol.h"

namespace arm = platform::arm;
using Kind = arm::Command::Kind;

namespace {

arm::Command move(float b, float s, float e, float wa, float wb) { return {Kind::Move, 0, {b, s, e, wa, wb}}; }
arm::Command speed(float n) { return {Kind::Speed, n, {}}; }

}  // namespace

TEST(ArmProtocol, EveryLineTheProgramWritesIsReadBackAsItsCommand) {
    const struct {
        std::string line;
        arm::Command command;
    } cases[] = {
        {arm::startSpeedLine(), speed(3)},
        {arm::speedLine(5), speed(5)},
        {arm::speedLine(0), speed(0)},  // a cleared program's rows
        {arm::jointMoveLine({-10, 0, 0, 0, 0}), move(-10, 0, 0, 0, 0)},
        {arm::jointMoveLine({0, 200, 0, 0, 0}), move(0, 200, 0, 0, 0)},
        {arm::jointMoveLine({0, 0, -1, 0, 0}), move(0, 0, -1, 0, 0)},
        {arm::jointMoveLine({0, 0, 0, 10, -10}), move(0, 0, 0, 10, -10)},
        {arm::jointMoveLine({0, 0, 0, -50, -50}), move(0, 0, 0, -50, -50)},
        {arm::rowMoveLine({100, 0, -50, 0, 0}), move(100, 0, -50, 0, 0)},
        {arm::rowMoveLine({0, 0, 0, 0, 0}), move(0, 0, 0, 0, 0)},
        // What a robot-program file may hold: fractions, large counts.
        {arm::rowMoveLine({.5f, -2.5f, 12345670, -1234567, 0}), move(.5f, -2.5f, 12345670, -1234567, 0)},
        {arm::speedLine(50), speed(50)},
        {arm::gripperLine(true), {Kind::Open, 0, {}}},
        {arm::gripperLine(false), {Kind::Close, 0, {}}},
    };
    for (const auto& c : cases) {
        const arm::Decoded d = arm::decode(c.line);
        ASSERT_TRUE(d.command) << '"' << c.line << "\": " << d.reason;
        EXPECT_EQ(*d.command, c.command) << '"' << c.line << '"';
    }
}

TEST(ArmProtocol, LinesAreSpacedAsTheProgramSpacesThem) {
    const struct {
        std::string got, want;
    } cases[] = {
        {arm::startSpeedLine(), "S3"},
        {arm::speedLine(2), "S 2 "},
        {arm::jointMoveLine({-10, 0, 0, 0, 0}), "M-10 ,0,0,0,0,0"},
        {arm::jointMoveLine({0, 10, 0, 0, 0}), "M0, 10 ,0,0,0,0"},
        {arm::jointMoveLine({0, 0, 0, 10, -10}), "M0,0,0, 10 ,-10 ,0"},
        {arm::rowMoveLine({100, 0, -50, 0, 0}), "M 100 , 0 ,-50 , 0 , 0 ,0"},
        {arm::rowMoveLine({.5f, 0, 0, 0, 16777216}), "M .5 , 0 , 0 , 0 , 1.677722E+07 ,0"},
        {arm::gripperLine(true), "O"},
        {arm::gripperLine(false), "C"},
        {std::string(arm::lineEnd), "\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ArmProtocol, ALineTheArmCannotReadGivesAReasonAndNoCommand) {
    const char* bad[] = {
        "",                   // nothing
        "X",                  // no such command
        "s 3 ",               // the arm reads capitals only
        "S",                  // speed without a number
        "S 3 4",              // two numbers
        "S 1E+99 ",           // beyond every number the program writes
        "M 10 ,0,0,0,0",      // five fields
        "M 10 ,0,0,0,0,0,0",  // seven
        "M 10 ,0,0,0,0,5",    // a sixth motor the arm does not have
        "M 1O ,0,0,0,0,0",    // the letter O for a zero
        "M ,0,0,0,0,0",       // an empty field
        "M 1. 5 ,0,0,0,0,0",  // a blank inside a number
        "M 1E ,0,0,0,0,0",    // an exponent without digits
        "Open",               // text after the gripper letter
        "C\x01",
    };
    for (const char* line : bad) {
        const arm::Decoded d = arm::decode(line);
        EXPECT_FALSE(d.command) << '"' << line << '"';
        EXPECT_FALSE(d.reason.empty()) << '"' << line << '"';
    }
}
