/*
 * Checks that step programs and robot programs go to file text and back without loss, and that a
 * refused file changes nothing. The first tests work on strings alone: stepProgramText and
 * robotProgramText write, parseStepProgram and parseRobotProgram read, and the results are
 * compared with hand-laid text or with a second round trip. Random files from seeded generators
 * widen this beyond the written examples. The fixture tests at the end repeat the work through a
 * drive folder or a host path, where the program name picks the file and the display shows the
 * progress.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "disk/program_files.h"
#include "display/display.h"
#include "world_fixture.h"

namespace {

// A line laid out as items at given columns, blanks in between.
std::string at(std::vector<std::pair<std::string, size_t>> items) {
    std::string line;
    for (auto& [text, column] : items) {
        // Pads up to the column: after " 7 " the line is 3 long, and column 14 adds 11 blanks.
        // Columns have to rise and leave room for the text before them, because resize would cut a
        // line that is already longer.
        line.resize(column, ' ');
        line += text;
    }
    return line + "\r\n";
}

// Four steps: TIJD 20 / DIGITAALUIT 5; DIGIT 3 / VERHOOG.. 1, 0, -10;
// TOETS / ROBOTARM ARM1 on drive 1; no condition / GA NAAR 1.
StepProgram exampleProgram() {
    // The name and stepCount stay as constructed. Tests that compare with a loaded program have to
    // set both themselves.
    StepProgram p;
    Step& s1 = p.step(1);
    s1.conditionKind = 1, s1.conditionValue = 20, s1.actionKind = 7, s1.actionValue = 5;
    Step& s2 = p.step(2);
    s2.conditionKind = 2, s2.conditionValue = 3, s2.actionKind = 9;
    s2.counterIncrement = 1, s2.digitalIncrement = 0, s2.analogIncrement = -10;
    Step& s3 = p.step(3);
    s3.conditionKind = 4, s3.actionKind = 10, s3.robotProgramName = "ARM1", s3.robotProgramDrive = 1;
    Step& s4 = p.step(4);
    s4.actionKind = 6, s4.actionValue = 1;
    return p;
}

// A step line holds action kind, condition kind, action value and condition value in this order,
// then a fifth number that is 0 here; step 1 thus reads 7, 1, 5, 20, 0. Action 9 is followed by a
// line with its three increments, action 10 by a line with the robot program name and one with the
// drive. A number has a blank or a minus sign before it and a blank after it.
const std::string exampleFile = at({{" 4 ", 0}}) +
                                at({{" 7 ", 0}, {" 1 ", 14}, {" 5 ", 28}, {" 20 ", 42}, {" 0 ", 56}}) +
                                at({{" 9 ", 0}, {" 2 ", 14}, {" 0 ", 28}, {" 3 ", 42}, {" 0 ", 56}}) +
                                at({{" 1 ", 0}, {" 0 ", 14}, {"-10 ", 28}}) +
                                at({{" 10 ", 0}, {" 4 ", 14}, {" 0 ", 28}, {" 0 ", 42}, {" 0 ", 56}}) +
                                at({{"ARM1", 0}}) + at({{" 1 ", 0}}) +
                                at({{" 6 ", 0}, {" 0 ", 14}, {" 1 ", 28}, {" 0 ", 42}, {" 0 ", 56}});

void expectSameSteps(const StepProgram& a, const StepProgram& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.stepCount, b.stepCount);
    EXPECT_EQ(a.currentStep, b.currentStep);
    // Goes past the step count on purpose, so that steps left over from an earlier program, or
    // touched by a refused load, show up as well.
    for (int n = 0; n <= 100; ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        const Step &x = a.step(n), &y = b.step(n);
        EXPECT_EQ(x.conditionKind, y.conditionKind);
        EXPECT_EQ(x.conditionValue, y.conditionValue);
        EXPECT_EQ(x.conditionMode, y.conditionMode);
        EXPECT_EQ(x.actionKind, y.actionKind);
        EXPECT_EQ(x.actionValue, y.actionValue);
        EXPECT_EQ(x.counterIncrement, y.counterIncrement);
        EXPECT_EQ(x.digitalIncrement, y.digitalIncrement);
        EXPECT_EQ(x.analogIncrement, y.analogIncrement);
        EXPECT_EQ(x.robotProgramName, y.robotProgramName);
        EXPECT_EQ(x.robotProgramDrive, y.robotProgramDrive);
    }
}

}  // namespace

TEST(StepProgramFile, ExampleIsWrittenByteForByte) {
    const std::string text = stepProgramText(exampleProgram());
    EXPECT_EQ(text, exampleFile);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(StepProgramFile, EmptyProgramAndStepsBehindTheFirstEmptyStep) {
    StepProgram p;
    EXPECT_EQ(stepProgramText(p), " 0 \r\n");
    p.step(1).actionKind = 6, p.step(1).actionValue = 2;
    p.step(2).conditionKind = 4;
    p.step(4).actionKind = 7;  // behind the empty step 3
    // The count is taken from the steps themselves, as stepCount was never set here. Step 2 has
    // only a condition and still counts; step 3 has neither condition nor action and ends the
    // file, so the action in step 4 is not written.
    EXPECT_EQ(stepProgramText(p), at({{" 2 ", 0}}) +
                                      at({{" 6 ", 0}, {" 0 ", 14}, {" 2 ", 28}, {" 0 ", 42}, {" 0 ", 56}}) +
                                      at({{" 0 ", 0}, {" 4 ", 14}, {" 0 ", 28}, {" 0 ", 42}, {" 0 ", 56}}));
}

TEST(StepProgramFile, ExampleLoadsBackIntoTheSteps) {
    StepProgram loaded;
    loaded.name = "PROEF1";
    // Any value but 1 will do: a load has to put the current step back to 1. The name is set
    // beforehand because parsing leaves it alone.
    loaded.currentStep = 7;
    platform::FileError error;
    ASSERT_TRUE(parseStepProgram(exampleFile, "PROEF1.PRG", loaded, error)) << error.detail;
    StepProgram expected = exampleProgram();
    expected.name = "PROEF1";
    expected.stepCount = 4;
    expected.currentStep = 1;
    expectSameSteps(loaded, expected);
}

TEST(StepProgramFile, LoadKeepsIncrementsOfOtherKindsAndClearsTheRest) {
    StepProgram p;
    p.step(1).counterIncrement = 5, p.step(1).analogIncrement = -3;
    p.step(6).actionKind = 7, p.step(6).conditionKind = 1;
    p.step(6).robotProgramName = "OUD", p.step(6).robotProgramDrive = 2;
    platform::FileError error;
    // The file has one step of kind 7, which brings no increment line, so the increments already
    // in step 1 survive. Step 6 lies beyond the count and loses its kinds, robot program name and
    // drive.
    ASSERT_TRUE(parseStepProgram(" 1 \r\n 7  0  5  0  0 \r\n", "X.PRG", p, error)) << error.detail;
    EXPECT_EQ(p.step(1).actionKind, 7);
    EXPECT_EQ(p.step(1).counterIncrement, 5);
    EXPECT_EQ(p.step(1).analogIncrement, -3);
    EXPECT_EQ(p.step(6).actionKind, 0);
    EXPECT_EQ(p.step(6).conditionKind, 0);
    EXPECT_EQ(p.step(6).robotProgramName, "");
    EXPECT_EQ(p.step(6).robotProgramDrive, 0);
}

TEST(StepProgramFile, OtherSeparatorsLoadTheSame) {
    // Blanks, commas and line ends all separate numbers, and a record may run over several lines
    // or share one with the next. Increments are rounded to whole numbers: 0.6, -0.4 and -9.7
    // become 1, 0 and -10, the same as in the example.
    const std::vector<std::pair<const char*, std::string>> forms = {
        {"single blanks", "4\r\n7 1 5 20 0\r\n9 2 0 3 0\r\n1 0 -10\r\n10 4 0 0 0\r\nARM1\r\n1\r\n"
                          "6 0 1 0 0\r\n"},
        {"commas", "4\r\n7,1,5,20,0\r\n9,2,0,3,0\r\n1,0,-10\r\n10,4,0,0,0\r\nARM1\r\n1\r\n6,0,1,0,0\r\n"},
        {"one record over lines, name after a comma",
         " 4\n 7\n 1 , 5\n 20 0 9 2 0 3 0 1 0 -10 10 4 0 0 0,ARM1  ,1 6 0 1 0 0"},
        {"quoted name, increments rounded, lines after the count ignored",
         "4\r\n7 1 5 20 0\r\n9 2 0 3 0\r\n0.6 -0.4 -9.7\r\n10 4 0 0 0\r\n  \"ARM1\"\r\n1\r\n"
         "6 0 1 0 0\r\nrest\x1a"},
    };
    StepProgram reference;
    platform::FileError error;
    // The reference is loaded too, so that it has the step count and current step that a load
    // sets.
    ASSERT_TRUE(parseStepProgram(exampleFile, "A.PRG", reference, error)) << error.detail;
    for (const auto& [form, text] : forms) {
        SCOPED_TRACE(form);
        StepProgram p;
        ASSERT_TRUE(parseStepProgram(text, "A.PRG", p, error)) << error.detail;
        expectSameSteps(p, reference);
    }
}

TEST(StepProgramFile, RobotProgramNamesWithTheSignsDosAllows) {
    for (const char* name : {"R-1", "ARM_2", "(X)$~", "a{b}"}) {
        SCOPED_TRACE(name);
        StepProgram p;
        platform::FileError error;
        ASSERT_TRUE(
            parseStepProgram(" 1 \r\n 10  4  0  0  0 \r\n" + std::string(name) + "\r\n 3 \r\n", "P.PRG", p, error))
            << error.detail;
        EXPECT_EQ(p.step(1).robotProgramName, name);
        EXPECT_EQ(p.step(1).robotProgramDrive, 3);
        // The first five characters are the whole count line, so the name did not upset the count.
        // The search after it has line ends on both sides of the name, which shows that it is
        // saved without quotes or padding.
        EXPECT_EQ(stepProgramText(p).substr(0, 5), " 1 \r\n");
        EXPECT_NE(stepProgramText(p).find("\r\n" + std::string(name) + "\r\n"), std::string::npos);
    }
}

TEST(StepProgramFile, BadFilesAreRefusedAndLeaveTheProgramAsItWas) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;  // part of the message, naming the file and line
    };
    // Numbers pass two separate checks. 16777217 is one above 2 to the power 24, up to which a
    // float holds every whole number. 12345678 is below that, but seven digits would turn it into
    // 12345680, so it is refused as well. Text quoted in a message has control characters written
    // as \x1B and is cut after 40 characters. The literal with \x9b is split because the 0 after
    // it would otherwise be read as part of the escape.
    const std::vector<Case> cases = {
        {"empty file", "", "P.PRG, line 1: the file ends early"},
        {"text for a number", " 1 \r\n 7  x  0  0  0 \r\n", "P.PRG, line 2: \"x\" is not a number"},
        {"number with text after it", " 1 \r\n 7  1  5A  0  0 \r\n", "line 2: \"5A\""},
        {"missing item", " 1 \r\n 7 ,, 0 \r\n", "line 2: a number is expected"},
        {"file ends early", " 2 \r\n 7  1  5  20  0 \r\n", "P.PRG, line 2: the file ends early; step 2"},
        {"count over 99", " 100 \r\n", "line 1: the step count 100 is not a whole number from 0 to 99"},
        {"negative count", "-1 \r\n", "line 1: the step count -1"},
        {"fractional count", " 1.5 \r\n 6 0 1 0 0\r\n", "line 1: the step count 1.5"},
        {"huge value", " 1 \r\n 7  1  1E+30  0  0 \r\n", "line 2: the number 1E+30 is too large"},
        {"infinite value", " 1 \r\n 7  1  5  9E999  0 \r\n", "line 2: the number 9E999 is too large"},
        {"an escape sequence for the terminal",
         " 1 \r\n 7  \x1b[2J\x9b"
         "0m  0  0  0 \r\n",
         "line 2: \"\\x1B[2J\u00a20m\" is not a number"},
        {"a NUL in an item", std::string(" 1 \r\n 7  A") + '\0' + "B  0  0  0 \r\n",
         "line 2: \"A\\x00B\" is not a number"},
        {"a long item", " 1 \r\n 7  " + std::string(5000, 'Q') + "  0  0  0 \r\n",
         "line 2: \"" + std::string(40, 'Q') + "\u2026\" is not a number"},
        {"just above the limit", " 1 \r\n 7  1  16777217  0  0 \r\n", "line 2: the number 16777217 is too large"},
        {"eight digits", " 1 \r\n 7  1  12345678  0  0 \r\n",
         "line 2: the number 12345678 cannot be kept: it would be saved as 1.234568E+07 (step 1 action value)"},
        {"a fraction beyond seven digits", " 1 \r\n 7  1  5  -1.0000001  0 \r\n",
         "line 2: the number -1.0000001 cannot be kept: it would be saved as -1 "},
        {"increment beyond 16 bits", " 1 \r\n 9  1  0  0  0 \r\n 1  40000  0 \r\n",
         "line 3: step 1 digital increment 40000 is outside -32768 to 32767"},
        {"robot name with a path", " 1 \r\n 10  4  0  0  0 \r\n..\\SECRET\r\n 1 \r\n",
         "line 3: the robot program name \"..\\SECRET\" is not a DOS name"},
        {"robot name with a wildcard", " 1 \r\n 10  4  0  0  0 \r\nARM*\r\n 1 \r\n", "\"ARM*\""},
        {"robot name too long", " 1 \r\n 10  4  0  0  0 \r\nARMPROGRAM\r\n 1 \r\n", "\"ARMPROGRAM\""},
        {"robot name with a drive", " 1 \r\n 10  4  0  0  0 \r\nC:ARM\r\n 1 \r\n", "\"C:ARM\""},
        {"quote not closed", " 1 \r\n 10  4  0  0  0 \r\n\"ARM1\r\n 1 \r\n",
         "line 3: step 1 robot program name has no closing quote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a filled program with a current step other than 1, so that a reader which
        // stored values before it had checked the whole file would be noticed.
        StepProgram p = exampleProgram();
        p.name = "OUD";
        p.stepCount = 4;
        p.currentStep = 3;
        const StepProgram before = p;
        platform::FileError error;
        EXPECT_FALSE(parseStepProgram(c.text, "P.PRG", p, error));
        EXPECT_NE(error.detail.find(c.message), std::string::npos) << error.detail;
        EXPECT_EQ(error.fault, platform::FileFault::BadContent);
        // The line number in the error and the one in its text have to agree.
        EXPECT_NE(error.detail.find(", line " + std::to_string(error.line) + ":"), std::string::npos) << error.detail;
        expectSameSteps(p, before);
    }
}

namespace {

// A number as a file may hold it, of every shape the reader takes: small and
// large whole numbers, fractions, exponents, signs, and values near the limit
// and beyond what seven digits keep.
std::string randomNumberText(std::mt19937& rng) {
    // Both bounds are included, so the switch below draws from eight equally likely shapes.
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::string t = pick(0, 4) == 0 ? "-" : "";
    switch (pick(0, 7)) {
    case 0: t += std::to_string(pick(0, 120)); break;
    // Runs from seven digits into eight, so it gives numbers that can be kept, numbers that lose
    // digits and a few beyond the limit.
    case 1: t += std::to_string(pick(1000000, 16777300)); break;
    // Stays within 16 of 16777216 on either side, to hit the limit itself often.
    case 2: t += std::to_string(pick(16777200, 16777232)); break;
    case 3: t += std::to_string(pick(0, 99999)) + "." + std::to_string(pick(0, 99999)); break;
    // Up to three zeros after the point and up to seven digits behind them, without a digit before
    // the point.
    case 4: t += "." + std::string(size_t(pick(0, 3)), '0') + std::to_string(pick(1, 9999999)); break;
    // The exponent is marked by E+ or by D, the double precision form known from BASIC.
    case 5:
        t += std::to_string(pick(1, 9)) + "." + std::to_string(pick(0, 999999)) + (pick(0, 1) ? "E+" : "D") +
             std::to_string(pick(0, 9));
        break;
    // Reaches below the smallest value a float can hold, about 1.4E-45.
    case 6: t += std::to_string(pick(1, 99)) + "E-" + std::to_string(pick(1, 50)); break;
    default: t += std::to_string(pick(0, 9999999)); break;
    }
    return t;
}

std::string randomSeparator(std::mt19937& rng) {
    // One separator in four is a comma between blanks; the others are 1 to 13 blanks.
    return std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? " , " : std::string(size_t(1 + rng() % 13), ' ');
}

// A step program file of up to six steps with random numbers; the action
// kinds that carry more lines (VERHOOG.., ROBOTARM) come often.
std::string randomStepFile(std::mt19937& rng) {
    const int n = int(rng() % 7);
    std::string file = " " + std::to_string(n) + " \r\n";
    for (int s = 1; s <= n; ++s) {
        // A quarter of the steps get kind 9, a quarter kind 10 and the rest a random number. The
        // kind is kept as text, so a random number that happens to read 9 or 10 also gets the
        // extra lines that the reader will expect.
        const int kindPick = int(rng() % 4);
        const std::string kind = kindPick == 0 ? "9" : kindPick == 1 ? "10" : randomNumberText(rng);
        file += kind;
        for (int i = 0; i < 4; ++i) file += randomSeparator(rng) + randomNumberText(rng);
        file += "\r\n";
        if (kind == "9") {
            // The values run from -35000 to 34999, a little beyond 16 bits on both sides, so some
            // files are refused for their increments. One in three ends in .5 to exercise the
            // rounding.
            for (int i = 0; i < 3; ++i)
                file += (i ? randomSeparator(rng) : "") + std::to_string(int(rng() % 70000) - 35000) +
                        (rng() % 3 == 0 ? ".5" : "");
            file += "\r\n";
        } else if (kind == "10") {
            // ARM0 to ARM99 are valid DOS names, so a refusal here comes from the numbers and not
            // from the name.
            file += "ARM" + std::to_string(rng() % 100) + "\r\n" + randomNumberText(rng) + "\r\n";
        }
    }
    return file;
}

}  // namespace

// Every program that loads saves to a file that loads back to the same
// program, byte for byte the same file again; a value the file could not keep
// is refused when it is read, never changed on the way.
TEST(StepProgramFile, EveryProgramThatLoadsSavesAndLoadsBackTheSame) {
    std::mt19937 rng(7);
    int loaded = 0, notKept = 0, tooLarge = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string file = randomStepFile(rng);
        StepProgram first;
        platform::FileError error;
        // A refused file is only counted by its reason. Refusals for other reasons, such as an
        // increment beyond 16 bits, are in neither count.
        if (!parseStepProgram(file, "R.PRG", first, error)) {
            notKept += error.detail.find("cannot be kept") != std::string::npos;
            tooLarge += error.detail.find("too large") != std::string::npos;
            continue;
        }
        ++loaded;
        const std::string saved = stepProgramText(first);
        StepProgram second;
        ASSERT_TRUE(parseStepProgram(saved, "R.PRG", second, error)) << file << "\nsaved as\n"
                                                                     << saved << "\n"
                                                                     << error.detail;
        // The same program up to its first empty step, where the file ends by design.
        ASSERT_EQ(programLength(second), programLength(first)) << file;
        // Steps behind the first empty one are not in the saved text, so the two programs may
        // differ there.
        for (int n = 1; n <= programLength(first); ++n) {
            const Step &a = first.step(n), &b = second.step(n);
            // The extra parentheses keep the macro from taking the commas in the braces as
            // separate arguments.
            ASSERT_EQ((std::vector<float>{a.conditionKind, a.conditionValue, a.conditionMode, a.actionKind,
                                          a.actionValue, a.robotProgramDrive}),
                      (std::vector<float>{b.conditionKind, b.conditionValue, b.conditionMode, b.actionKind,
                                          b.actionValue, b.robotProgramDrive}))
                << file;
            ASSERT_EQ(a.robotProgramName, b.robotProgramName) << file;
            // Only this action writes its increments to the file; for other kinds the second
            // program could not know them.
            if (a.actionKind == float(Verhoog)) {
                ASSERT_EQ((std::vector<int>{a.counterIncrement, a.digitalIncrement, a.analogIncrement}),
                          (std::vector<int>{b.counterIncrement, b.digitalIncrement, b.analogIncrement}))
                    << file;
            }
        }
        // Saving again has to give the same bytes, so repeated loading and saving cannot drift.
        ASSERT_EQ(stepProgramText(second), saved) << file;
    }
    // The generator reaches all three outcomes often.
    EXPECT_GT(loaded, 1000);
    // Without these lower bounds the test would pass even if the generator made nothing but files
    // that are refused early. They are set as minimums because the standard leaves the numbers
    // drawn by uniform_int_distribution to the library.
    EXPECT_GT(notKept, 1000);
    EXPECT_GT(tooLarge, 100);
}

TEST(RobotProgramFile, EveryProgramThatLoadsSavesAndLoadsBackTheSame) {
    std::mt19937 rng(11);
    int loaded = 0;
    for (int i = 0; i < 20000; ++i) {
        const int n = int(rng() % 4);
        std::string file = " " + std::to_string(n) + " \r\n";
        for (int r = 1; r <= n; ++r) {
            // A row is seven numbers, with no separator before the first one.
            for (int k = 0; k < 7; ++k) file += (k ? randomSeparator(rng) : "") + randomNumberText(rng);
            file += "\r\n";
        }
        RobotProgram first;
        platform::FileError error;
        if (!parseRobotProgram(file, "R.ROB", first, error)) continue;
        ++loaded;
        const std::string saved = robotProgramText(first);
        RobotProgram second;
        ASSERT_TRUE(parseRobotProgram(saved, "R.ROB", second, error)) << file << "\n" << error.detail;
        // All rows are compared, also those beyond the count: both programs start out the same,
        // and an empty row does not end a robot program as an empty step ends a step program.
        for (int r = 0; r <= 99; ++r) {
            const RobotRow &a = first.rows[size_t(r)], &b = second.rows[size_t(r)];
            ASSERT_EQ((std::vector<float>{a.speed, a.baseSteps, a.shoulderSteps, a.elbowSteps, a.wristASteps,
                                          a.wristBSteps, a.gripper}),
                      (std::vector<float>{b.speed, b.baseSteps, b.shoulderSteps, b.elbowSteps, b.wristASteps,
                                          b.wristBSteps, b.gripper}))
                << file;
        }
        ASSERT_EQ(second.rowCount, first.rowCount);
        ASSERT_EQ(robotProgramText(second), saved);
    }
    EXPECT_GT(loaded, 1000);
}

namespace {

RobotProgram exampleRobotProgram() {
    RobotProgram p;
    p.rowCount = 2;
    // Rows count from 1, and rows[0] does not go into the file. The order is speed, the five step
    // counts and then the gripper, the same as in a line of the file.
    p.rows[1] = {50, 100, 0, 0, 0, 0, 1};
    p.rows[2] = {10, -40, 25, 0, 0, 0, 0};
    return p;
}

const std::string exampleRobotFile =
    at({{" 2 ", 0}}) +
    at({{" 50 ", 0}, {" 100 ", 14}, {" 0 ", 28}, {" 0 ", 42}, {" 0 ", 56}, {" 0 ", 70}, {" 1 ", 84}}) +
    at({{" 10 ", 0}, {"-40 ", 14}, {" 25 ", 28}, {" 0 ", 42}, {" 0 ", 56}, {" 0 ", 70}, {" 0 ", 84}});

void expectRow(const RobotRow& r, std::vector<float> v) {
    EXPECT_EQ((std::vector<float>{r.speed, r.baseSteps, r.shoulderSteps, r.elbowSteps, r.wristASteps, r.wristBSteps,
                                  r.gripper}),
              v);
}

}  // namespace

TEST(RobotProgramFile, ExampleInBothDirections) {
    EXPECT_EQ(robotProgramText(exampleRobotProgram()), exampleRobotFile);
    // The count line takes 5 bytes, so the search finds the end of the first row. Its last item
    // starts at column 84 and is 3 long, which makes 87.
    EXPECT_EQ(exampleRobotFile.find("\r\n", 5) - 5, 87u);

    RobotProgram p;
    p.rows[3] = {1, 2, 3, 4, 5, 6, 1};  // an old row beyond the file's rows is emptied
    p.name = "ARM1";
    platform::FileError error;
    ASSERT_TRUE(parseRobotProgram(exampleRobotFile, "ARM1.ROB", p, error)) << error.detail;
    EXPECT_EQ(p.rowCount, 2);
    // A load ends on row 2, the last one read, whereas a step program goes back to step 1.
    EXPECT_EQ(p.currentRow, 2);
    EXPECT_EQ(p.name, "ARM1");
    expectRow(p.rows[1], {50, 100, 0, 0, 0, 0, 1});
    expectRow(p.rows[2], {10, -40, 25, 0, 0, 0, 0});
    expectRow(p.rows[3], {0, 0, 0, 0, 0, 0, 0});
}

TEST(RobotProgramFile, BadFileLeavesTheRobotProgram) {
    const std::vector<std::pair<std::string, const char*>> cases = {
        {" 2 \r\n 50 100 0 0 0 0 1\r\n 10 -40 25\r\n", "R.ROB, line 3: the file ends early; row 2 elbow steps"},
        {" 1 \r\n 50 100 0 0 zero 0 1\r\n", "R.ROB, line 2: \"zero\" is not a number"},
        {" 120 \r\n", "R.ROB, line 1: the row count 120"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(message);
        RobotProgram p = exampleRobotProgram();
        // Not the last row, so a failed load that still moved the current row would show.
        p.currentRow = 1;
        platform::FileError error;
        EXPECT_FALSE(parseRobotProgram(text, "R.ROB", p, error));
        EXPECT_NE(error.detail.find(message), std::string::npos) << error.detail;
        EXPECT_EQ(p.rowCount, 2);
        EXPECT_EQ(p.currentRow, 1);
        expectRow(p.rows[1], {50, 100, 0, 0, 0, 0, 1});
        expectRow(p.rows[2], {10, -40, 25, 0, 0, 0, 0});
    }
}

// --- through the drives ---------------------------------------------------------

namespace {

struct ProgramFileOperations : world_test::WorldTest {
    void SetUp() override {
        WorldTest::SetUp();
        // Comes after the base SetUp, so that text mode is what the tests start from; they read
        // the progress back as characters by row and column.
        display::setMode(w.display, platform::Mode::Text);
    }
    std::string screenText(int row, int col, size_t length) { return textAt(host.screen(), row, col, length); }
    bool traced(const std::string& line) const { return std::find(trace.begin(), trace.end(), line) != trace.end(); }
};

}  // namespace

TEST_F(ProgramFileOperations, StepProgramWrittenAndLoadedOnTheCurrentDrive) {
    w.program = exampleProgram();
    w.program.name = "PROEF1";
    platform::FileError error;
    ASSERT_TRUE(writeStepProgramFile(w, error)) << error.detail;
    EXPECT_EQ(world_test::slurp(root / "c" / "PROEF1.PRG"), exampleFile);
    // Saving also stores the counted steps in the program, which had no count set before.
    EXPECT_EQ(w.program.stepCount, 4);
    EXPECT_TRUE(traced("file PROEF1.PRG"));
    EXPECT_EQ(screenText(18, 35, 3), "   ");  // a save shows no progress

    clear(w.program);
    // The lower case name finds the file saved as PROEF1.PRG, and the program keeps the name as it
    // was typed.
    w.program.name = "proef1";
    ASSERT_TRUE(readStepProgramFile(w, error)) << error.detail;
    StepProgram expected = exampleProgram();
    expected.name = "proef1";
    expected.stepCount = 4;
    expectSameSteps(w.program, expected);
    EXPECT_EQ(screenText(16, 23, 14), "Stappen :  4  ");
    // The counter stays at the last step loaded. The trailing blanks belong to the expected text.
    EXPECT_EQ(screenText(18, 23, 17), "Laden stap : 4   ");
}

TEST_F(ProgramFileOperations, FailedLoadsLeaveProgramAndScreen) {
    world_test::put(root / "c" / "BAD.PRG", " 3 \r\n 7 1 5 20 0\r\n");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"BAD", "BAD.PRG, line 2: the file ends early; step 2 action kind is missing"},
        {"GONE", "GONE.PRG"},
        {"..\\X", "\"..\\X\" is not a DOS file name"},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        w.program = exampleProgram();
        w.program.name = name;
        // Copied after the name is set, since the name of the failed file stays in the program.
        const StepProgram before = w.program;
        platform::FileError error;
        EXPECT_FALSE(readStepProgramFile(w, error));
        EXPECT_NE(error.detail.find(message), std::string::npos) << error.detail;
        expectSameSteps(w.program, before);
        // Nothing is drawn for a load that fails, not even for BAD.PRG, whose count and first step
        // are fine.
        EXPECT_EQ(screenText(16, 23, 10), std::string(10, ' '));
    }
    w.program.name = "";
    platform::FileError error;
    EXPECT_FALSE(writeStepProgramFile(w, error));
    EXPECT_FALSE(std::filesystem::exists(root / "c" / ".PRG"));
}

TEST_F(ProgramFileOperations, RobotProgramUsesTheFirstEightCharactersOfTheName) {
    w.robotProgram = exampleRobotProgram();
    // Nine characters, one more than a DOS name has room for, so the file becomes ROBOTARM.ROB.
    // The name comes from the step program, not from the robot program.
    w.program.name = "ROBOTARM1";
    platform::FileError error;
    ASSERT_TRUE(writeRobotProgramFile(w, error)) << error.detail;
    EXPECT_EQ(world_test::slurp(root / "c" / "ROBOTARM.ROB"), exampleRobotFile);
    // Unlike a step program, a robot program shows its progress when it is saved too; the counter
    // ends at row 2.
    EXPECT_EQ(screenText(18, 35, 3), " 2 ");

    // Emptied first, so that the rows checked below can only come from the file.
    w.robotProgram = RobotProgram{};
    ASSERT_TRUE(readRobotProgramFile(w, error)) << error.detail;
    EXPECT_EQ(w.robotProgram.rowCount, 2);
    expectRow(w.robotProgram.rows[2], {10, -40, 25, 0, 0, 0, 0});
    EXPECT_EQ(screenText(16, 23, 14), "Stappen :  2  ");
}

TEST_F(ProgramFileOperations, LoadFromAHostFileNamesTheProgramAfterIt) {
    world_test::put(root / "proef2.prg", exampleFile);
    world_test::put(root / "my program.prg", " 1 \r\n 6 0 1 0 0 \r\n");
    platform::FileError error;
    ASSERT_TRUE(loadStepProgramFromHost(w, root / "proef2.prg", error)) << error.detail;
    // The name is the file name without its extension, in capitals.
    EXPECT_EQ(w.program.name, "PROEF2");
    EXPECT_EQ(w.program.step(3).robotProgramName, "ARM1");

    ASSERT_TRUE(loadStepProgramFromHost(w, root / "my program.prg", error)) << error.detail;
    // The steps are replaced although the file name holds a blank and is too long; only the name
    // stays that of the previous load.
    EXPECT_EQ(w.program.name, "PROEF2");  // not a name the program can save under
    EXPECT_EQ(w.program.stepCount, 1);

    world_test::put(root / "count_99.PRG", " 1 \r\n 6 0 1 0 0 \r\n");
    ASSERT_TRUE(loadStepProgramFromHost(w, root / "count_99.PRG", error)) << error.detail;
    EXPECT_EQ(w.program.name, "COUNT_99");

    // Missing, a folder, a FIFO (no writer would ever come) and a device
    // without end are refused at once.
    ASSERT_EQ(mkfifo((root / "fifo.prg").c_str(), 0600), 0);
    for (const std::filesystem::path& unreadable :
         {root / "none.prg", root / "c", root / "fifo.prg", std::filesystem::path("/dev/zero")}) {
        EXPECT_FALSE(loadStepProgramFromHost(w, unreadable, error));
        EXPECT_NE(error.detail.find(unreadable.string() + ": the file cannot be read"), std::string::npos)
            << error.detail;
    }
    // A file that is no step program: the report names its host path and line.
    world_test::put(root / "bad.prg", " 2 \r\n 7 0 1 0 0 \r\n 7 0 x 0 0 \r\n");
    EXPECT_FALSE(loadStepProgramFromHost(w, root / "bad.prg", error));
    // rfind with position 0 can match only at the very start, so this checks that the report
    // begins with the host path.
    EXPECT_EQ(error.detail.rfind((root / "bad.prg").string() + ", line 3: ", 0), 0u) << error.detail;
    // The refused file announced two steps, so a count of 1 shows that the program loaded before
    // it is still in place.
    EXPECT_EQ(w.program.stepCount, 1);
}
