// The ROBOTARM action of a running step program: the arm's readiness, finding
// the robot program file on the step's drive, and the rows it sends.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "robot_fixtures.h"
#include "run/robot_step.h"
#include "test_rig.h"

namespace {

struct RobotStep : TestRig {
    RobotStep() {
        std::filesystem::create_directories(folder / "a");
        drives.map('A', folder / "a");
        w.drive.workDrive = "C:";
        w.settings.attentionSignal = 1;
        Step& s = w.program.step(3);
        s.actionKind = Robotarm;
        s.robotProgramName = "ARM1";
        s.robotProgramDrive = 1;
    }
    void putOnA(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / "a" / name, std::ios::binary) << bytes;
    }
    std::vector<std::string> sent() const { return events("lpt beep tone"); }
};

const std::vector<std::string> twoRowLines = lptLines(
    {"S 50 ", "M 100 , 0 , 0 , 0 , 0 ,0", "O", "S 10 ", "M-40 , 25 , 0 , 0 , 0 ,0", "C"});
const std::vector<std::string> notFound = {"tone 500 1", "tone 2000 1", "beep", "beep"};

}  // namespace

TEST(RobotStepTest, SendsTheRowsOfTheFileOnTheStepsDrive) {
    RobotStep r;
    r.putOnA("ARM1.ROB", twoRowFile);
    r.w.robotProgram.name = "ARM1";
    r.w.robotProgram.rowCount = 1;
    r.w.robotProgram.rows[1].baseSteps = 7;
    runRobotStep(r.w, 3);
    EXPECT_EQ(r.sent(), twoRowLines);
    // The taught program is another table, even under the same name.
    EXPECT_EQ(r.w.robotProgram.rowCount, 1);
    EXPECT_EQ(r.w.robotProgram.rows[1].baseSteps, 7);
    EXPECT_EQ(r.w.robotProgram.rows[2].baseSteps, 0);
    // The working drive comes back; the step's drive stays current.
    EXPECT_EQ(r.w.drive.workDrive, "C:");
    EXPECT_EQ(r.drives.currentDrive(), 0);
}

// Without a drive in the step the file is looked for, and read, on the
// current drive, whatever the working drive is.
TEST(RobotStepTest, DriveZeroLooksOnTheCurrentDrive) {
    const std::string oneRowFile = " 1 \r\n 5 1 2 3 4 5 0\r\n";
    const std::vector<std::string> oneRowLines = lptLines({"S 5 ", "M 1 , 2 , 3 , 4 , 5 ,0", "C"});
    struct Case {
        const char* what;
        bool onA, onC;
        int current;  // 0 A:, 2 C:
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {"on C:, C: current", false, true, 2, twoRowLines},
        {"on A: and C:, A: current", true, true, 0, oneRowLines},
        {"on A: and C:, C: current", true, true, 2, twoRowLines},
        {"only on A:, A: current", true, false, 0, oneRowLines},
        {"only on C:, A: current", false, true, 0, notFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RobotStep r;
        if (c.onA) r.putOnA("ARM1.ROB", oneRowFile);
        if (c.onC) r.putFile("ARM1.ROB", twoRowFile);
        r.w.program.step(3).robotProgramDrive = 0;
        r.drives.selectDrive(c.current);
        runRobotStep(r.w, 3);
        EXPECT_EQ(r.sent(), c.sent);
        EXPECT_EQ(r.drives.currentDrive(), c.current);
        EXPECT_EQ(r.w.drive.workDrive, "C:");
    }
}

TEST(RobotStepTest, WithoutExactlyOneFileTwoBeepsAndNothingSent) {
    struct Case {
        const char* why;
        const char* stepName;
        float drive;
    };
    const Case cases[] = {
        {"no file on A:", "ARM1", 1},
        {"the file is on C:, the step says B:", "ARM1", 2},
        {"a name that is no file name", "ARM*", 1},
        {"no name", "", 1},
    };
    for (const Case& c : cases) {
        RobotStep r;
        r.putFile("ARM1.ROB", twoRowFile);
        r.putOnA("ARM2.ROB", twoRowFile);
        r.w.program.step(3).robotProgramName = c.stepName;
        r.w.program.step(3).robotProgramDrive = c.drive;
        runRobotStep(r.w, 3);
        EXPECT_EQ(r.sent(), notFound) << c.why;
        EXPECT_EQ(r.w.drive.workDrive, "C:") << c.why;
    }
}

TEST(RobotStepTest, ABadFileSendsNothingAndLosesNothing) {
    RobotStep r;
    r.putOnA("ARM1.ROB", " 2 \r\n 50 100 0 0 0 0 1\r\n");  // ends after one row
    r.w.robotProgram.rowCount = 4;
    runRobotStep(r.w, 3);
    EXPECT_EQ(r.sent(), std::vector<std::string>({"beep", "beep"}));
    EXPECT_EQ(r.w.robotProgram.rowCount, 4);
}

TEST(RobotStepTest, AnArmThatIsOffGetsTheToneAndAMomentOnly) {
    RobotStep r;
    r.putOnA("ARM1.ROB", twoRowFile);
    r.setPrinterBusy(true);
    const double start = r.now();
    EXPECT_EQ(r.run("wait 10\n", [](World& w) { runRobotStep(w, 3); }), -1);
    EXPECT_EQ(r.sent(), std::vector<std::string>({"tone 2000 10"}));
    // The tone lasts 10 ticks (0.55 s); the pause after it well under a second.
    EXPECT_GT(r.now() - start, 0.6);
    EXPECT_LT(r.now() - start, 1.5);
    EXPECT_EQ(r.drives.currentDrive(), 2);
}
