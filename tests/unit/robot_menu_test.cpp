// The robot module from the main menu's side: the arm notice, the robot
// menu's bands, running the taught program, clearing it, and loading and
// saving it under the name the module keeps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk/program_files.h"
#include "robot/robot_menu.h"
#include "robot/robot_screen.h"
#include "robot_fixtures.h"
#include "test_rig.h"
#include "world_fixture.h"

namespace {

// The module is entered from a screen in graphics mode, which is why each list of modes below
// begins with "mode graphics".
void enterFromMainScreen(World& w) {
    display::setMode(w.display, display::Mode::Graphics);
    enterRobotModule(w);
}

// A rig with different names for the main program and the robot program, so that a mix-up between
// the two shows in the checks.
struct Module : TestRig {
    Module() {
        w.settings.driveChoice = 2;
        w.settings.attentionSignal = 1;
        w.drive.workDrive = "C:";
        w.program.name = "PROEF1";
        w.robotProgram.name = "ARM1";
    }
    // Hides the base class's run and starts each script at the module's entry. The tests expect 0
    // when the script ends with a screen still up, and -1 when the module has returned.
    int run(const std::string& script) { return TestRig::run(script, enterFromMainScreen); }
    std::vector<std::string> modes() const { return events("mode"); }
};

// Clicks the band that leaves the robot menu. Scripts that check the state after the module end
// with it.
const std::string back = "point 100 250\nclick\n";

}  // namespace

// A busy port brings up the fault notice, with one choice to go on and one to return. Returning
// from it must leave both names alone and not reach the menu, so "mode wide" is missing from the
// list.
TEST(RobotModule, AnArmThatDoesNotAnswerCanBeLeftAlone) {
    Module m;
    m.setPrinterBusy(true);
    EXPECT_EQ(m.run("wait 0.1\n"), 0);
    EXPECT_EQ(m.textAt(10, 9, 18), "Fout met Robotarm.");
    EXPECT_EQ(m.textAt(14, 10, 12) + m.textAt(14, 26, 12), "Negeren.....Hoofdmenu...");
    EXPECT_EQ(m.events("tone"), std::vector<std::string>({"tone 500 1", "tone 2000 1"}));

    Module h;
    h.setPrinterBusy(true);
    EXPECT_EQ(h.run("point 240 107\nclick\n"), -1);  // Hoofdmenu...
    EXPECT_EQ(h.modes(), std::vector<std::string>({"mode graphics"}));
    EXPECT_EQ(h.w.program.name, "PROEF1");
    EXPECT_EQ(h.w.robotProgram.name, "ARM1");
}

TEST(RobotModule, IgnoringTheFaultEntersTheMenuAndBackPutsTheNamesBack) {
    Module m;
    m.setPrinterBusy(true);
    m.w.robotProgram.currentRow = 5;
    m.w.arm.gripperOpen = 1;
    EXPECT_EQ(m.run("point 100 107\nclick\nwait 0.1\n"), 0);  // Negeren.....
    EXPECT_EQ(m.textAt(3, 10, 35), "Besturing voor de Kardelo robotarm.");
    EXPECT_EQ(m.textAt(23, 5, 16), "Programma : ARM1");
    EXPECT_EQ(m.textAt(18, 10, 29), "Terug naar VARMOLT besturing.");
    // While the module is up, the main program's name field holds the robot program's name.
    // Leaving moves it back to robotProgram and restores "PROEF1", as the second half checks.
    EXPECT_EQ(m.w.program.name, "ARM1");
    // Entering also resets these two, from the 5 and 1 set above.
    EXPECT_EQ(m.w.robotProgram.currentRow, 1);
    EXPECT_EQ(m.w.arm.gripperOpen, 0);

    Module b;
    EXPECT_EQ(b.run(back), -1);
    EXPECT_EQ(b.modes(), std::vector<std::string>({"mode graphics", "mode wide", "mode graphics"}));
    EXPECT_EQ(b.w.program.name, "PROEF1");
    EXPECT_EQ(b.w.robotProgram.name, "ARM1");
    // Leaving puts the pointer at 40, 40, away from the clicked band.
    EXPECT_EQ(b.w.pointer.x, 40);
    EXPECT_EQ(b.w.pointer.y, 40);
}

// x 600 and x 5 at the same height both clear, so the band counts over its width and not just on
// its text. The empty name must also survive leaving, while the main program keeps its own.
TEST(RobotModule, ClearingAnywhereAlongItsBand) {
    Module m;
    m.w.robotProgram.rows[1].baseSteps = 30;
    m.w.arm.baseCount = 30;
    EXPECT_EQ(m.run("point 600 220\nclick\nwait 0.1\n"), 0);
    EXPECT_EQ(m.textAt(23, 5, 37), "Programma : Geen programma geladen...");
    EXPECT_EQ(m.events("beep"), std::vector<std::string>({"beep"}));
    EXPECT_EQ(m.w.robotProgram.rows[1].baseSteps, 0);
    EXPECT_EQ(m.w.arm.baseCount, 0);

    Module b;
    EXPECT_EQ(b.run("point 5 220\nclick\n" + back), -1);
    EXPECT_EQ(b.w.robotProgram.name, "");
    EXPECT_EQ(b.w.program.name, "PROEF1");
}

TEST(RobotModule, BetweenTheBandsNothingHappens) {
    Module m;
    // These heights lie above the band at 100 and below the one at 250. With no further mode
    // change, neither click opened another screen.
    EXPECT_EQ(m.run("point 300 80\nclick\npoint 300 270\nclick\nwait 0.1\n"), 0);
    EXPECT_EQ(m.modes(), std::vector<std::string>({"mode graphics", "mode wide"}));
    EXPECT_EQ(m.textAt(3, 10, 9), "Besturing");
}

TEST(RobotModule, LoadingSetsTheRobotProgramAndItsNameOnly) {
    for (const char* name : {"R-1", "A_$2"}) {  // names with the signs DOS allows
        SCOPED_TRACE(name);
        Module m;
        m.putFile(std::string(name) + ".ROB", twoRowFile);
        // Clicks the load band, picks the first file with 1, reads it with R and leaves the menu.
        EXPECT_EQ(m.run("point 100 160\nclick\nwait 0.1\nkey 1\nkey R\nwait 0.1\n" + back), -1);
        EXPECT_EQ(m.w.robotProgram.name, name);
        EXPECT_EQ(m.w.robotProgram.rowCount, 2);
    }
    Module m;
    m.putFile("ARM2.ROB", twoRowFile);
    EXPECT_EQ(m.run("point 100 160\nclick\nwait 0.1\nkey 1\nkey R\nwait 0.1\n" + back), -1);
    EXPECT_EQ(m.w.robotProgram.name, "ARM2");
    EXPECT_EQ(m.w.program.name, "PROEF1");
    EXPECT_EQ(m.w.robotProgram.rowCount, 2);
    // After loading, the current row is the last row of the file, not the first.
    EXPECT_EQ(m.w.robotProgram.currentRow, 2);
    EXPECT_EQ(m.w.robotProgram.rows[2].shoulderSteps, 25);
    EXPECT_EQ(m.modes(),
              std::vector<std::string>({"mode graphics", "mode wide", "mode graphics", "mode wide", "mode graphics"}));
}

TEST(RobotModule, ABadRobotFileIsReportedAndChangesNothing) {
    Module m;
    // The count promises two rows, but the first breaks off at an item that is no number. The old
    // count of 3 and the old name must remain, so nothing of a half-read file may reach the
    // program.
    m.putFile("ARM2.ROB", " 2 \r\n 50 x\r\n");
    m.w.robotProgram.rowCount = 3;
    EXPECT_EQ(m.run("point 100 160\nclick\nwait 0.1\nkey 1\nkey R\nwait 0.1\n"), 0);
    EXPECT_EQ(m.textAt(8, 4, 24), "FOUT BIJ LEZEN VAN DISK.");
    EXPECT_EQ(m.w.program.name, "ARM1");
    EXPECT_EQ(m.w.robotProgram.rowCount, 3);
}

TEST(RobotModule, SavingWritesTheTaughtRowsUnderTheTypedName) {
    Module m;
    RobotProgram& p = m.w.robotProgram;
    p.rowCount = 2;
    p.rows[1] = {50, 100, 0, 0, 0, 0, 1};
    p.rows[2] = {10, -40, 25, 0, 0, 0, 0};
    // The name is typed in small letters and the file appears in capitals. The bytes must equal
    // the text the loading tests read, so saving and loading keep to one layout.
    EXPECT_EQ(m.run("point 100 190\nclick\nwait 0.1\ntype arm2\nkey Enter\nkey S\nwait 0.1\n" + back), -1);
    EXPECT_EQ(m.file("ARM2.ROB"), twoRowFile);
    EXPECT_EQ(m.w.robotProgram.name, "ARM2");

    Module e;
    e.w.robotProgram.rowCount = 1;
    // Enter without typing gives GEENNAAM, although the program was called ARM1: an empty entry
    // does not stand for the present name.
    EXPECT_EQ(e.run("point 100 190\nclick\nwait 0.1\nkey Enter\nkey S\nwait 0.1\n" + back), -1);
    EXPECT_NE(e.file("GEENNAAM.ROB"), "");
    EXPECT_EQ(e.w.robotProgram.name, "GEENNAAM");
}

TEST(RobotModule, LeavingTheSaveDialogKeepsTheName) {
    Module m;
    m.w.robotProgram.name = "";
    // Enter has already accepted a name here, but V leaves without saving, so that name must not
    // be kept and no file may be touched.
    EXPECT_EQ(m.run("point 100 190\nclick\nwait 0.1\nkey Enter\nkey V\nwait 0.1\n" + back), -1);
    EXPECT_EQ(m.w.robotProgram.name, "");
    EXPECT_EQ(m.events("file"), std::vector<std::string>());
}

namespace {

// A port that presses the space bar when it gets a given line.
struct SpaceAtLine : platform::LptDevice {
    // Reports ready at each call, so a run is not held up by the port.
    int status() override { return platform::Lpt::ready; }
    // Counts each call as one line and presses the key once, when the count reaches spaceAt. The
    // count is at least 1 by then, so a spaceAt of 0 means no key. Returning the full size tells
    // the sender that everything was taken.
    size_t send(std::string_view bytes) override {
        lines.emplace_back(bytes);
        if (host && int(lines.size()) == spaceAt) host->pushKey(" ");
        return bytes.size();
    }
    platform::Host* host = nullptr;
    int spaceAt = 0;
    std::vector<std::string> lines;
};

// Does a whole run of a program of one row in its constructor; the tests then look at the lines
// and the screen left behind. The port needs its host before the run starts, or it could not press
// the key.
struct RunCount : FakeWorld<FakeBackend, SpaceAtLine> {
    explicit RunCount(const std::string& keys, int spaceAt = 0) {
        printer.host = &host;
        printer.spaceAt = spaceAt;
        w.robotProgram.rowCount = 1;
        w.robotProgram.rows[1] = {2, 10, 0, 0, 0, 0, 1};
        selectRobotScreen(w);
        // The keys are queued first because runRobotProgram does not return until the run is over.
        for (char c : keys) host.pushKey(std::string(1, c));
        runRobotProgram(w);
    }
    // Takes rows and columns counted from 1, as on the screen, and passes them on counted from 0.
    std::string screenText(int row, int col, int n) { return platform::screenText(host.screen(), row - 1, col - 1, n); }
};

}  // namespace

// A third digit is dropped, so 123 runs 12 times. Backspace removes a digit, and on an empty entry
// does nothing, as letters do. An empty entry counts as 0.
TEST(RobotModule, TheRunCountTakesTwoDigits) {
    struct Case {
        const char* keys;
        const char* shown;
        size_t repetitions;
    };
    const Case cases[] = {
        {"\r", " 0 ", 0}, {"0\r", " 0 ", 0}, {"123\r", " 12 ", 12}, {"4\b7\r", " 7 ", 7}, {"\b3x\r", " 3 ", 3},
    };
    for (const Case& c : cases) {
        RunCount r(c.keys);
        const std::string shown = std::string("Aantal keer uitvoeren  : ") + c.shown;
        EXPECT_EQ(r.screenText(14, 5, int(shown.size())), shown) << c.keys;
        // One row makes three lines (speed, move, gripper), so 12 repetitions send 36.
        EXPECT_EQ(r.printer.lines.size(), 3 * c.repetitions) << c.keys;
    }
}

TEST(RobotModule, SpaceStopsBeforeTheNextRepetition) {
    // The space comes while repetition 3 sends its first line.
    RunCount r("5\r", 7);
    EXPECT_EQ(r.printer.lines.size(), 9u);
    EXPECT_EQ(r.printer.lines[0], "S 2 \r\n");
    EXPECT_EQ(r.screenText(15, 5, 28), "Aantal keer uitgevoerd :  4 ");
    EXPECT_EQ(r.screenText(5, 5, 39), "U I T V O E R E N    P R O G R A M M A.");
}

// Rows the teach screen must not lose: a visit that records nothing leaves
// the program as it was, also after the module was left and entered again,
// and also the speed every teach command gives the current row in passing;
// a speed given on purpose (SNELHEID..) stays. The first row recorded into an
// empty loaded program is row 1.
TEST(RobotModule, TeachingKeepsTheRowsItDoesNotRecord) {
    // Rows 1 to 5 have speeds 1, 2, 4, 5 and 2. Loading makes row 5 the current one, so a speed
    // written in passing would show there as something other than 2.
    const std::string fiveRows = " 5 \r\n 1 10 0 0 0 0 1\r\n 2 20 0 0 0 0 0\r\n 4 30 0 0 0 0 1\r\n"
                                 " 5 40 0 0 0 0 0\r\n 2 0 0 0 0 0 0\r\n";
    const std::string load = "point 100 160\nclick\nwait 0.1\nkey 1\nkey R\nwait 0.1\n";
    const std::string teach = "point 100 100\nclick\n", leer = "point 500 20\nclick\n",
                      hoofdmenu = "point 500 130\nclick\n";
    const std::string speed5 = "point 300 100\nclick\n", tijd = "point 500 50\nclick\n",
                      snelheid = "point 500 105\nclick\n";
    // The second script may be empty; then the checks follow the first visit directly.
    struct Case {
        const char* what;
        std::string file, first, second;  // the scripts of two visits to the module
        float rowCount, row1Speed, row1Base;
        float row5Speed = 2;  // the current row after the load
    };
    const std::vector<Case> cases = {
        {"teach without recording", fiveRows, load + teach + hoofdmenu + back, "", 5, 1, 10},
        {"back in the module, teach without recording", fiveRows, load + back, teach + hoofdmenu + back, 5, 1, 10},
        {"a row recorded into an empty program", " 0 \r\n",
         load + teach + "point 195 20\nclick\n" + leer + hoofdmenu + back, "", 2, 3, 10},
        {"speed 5 and TIJD, without recording", fiveRows, load + teach + speed5 + tijd + hoofdmenu + back, "", 5, 1,
         10},
        {"speed 5 given with SNELHEID..", fiveRows, load + teach + speed5 + snelheid + hoofdmenu + back, "", 5, 1, 10,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Module m;
        m.putFile("ARM5.ROB", c.file);
        EXPECT_EQ(m.run(c.first), -1);
        if (!c.second.empty()) {
            // The second visit uses the same rig, so it starts from what the first one left in the
            // world.
            EXPECT_EQ(m.run(c.second), -1);
        }
        const RobotProgram& p = m.w.robotProgram;
        EXPECT_EQ(p.name, "ARM5");
        EXPECT_EQ(p.rowCount, c.rowCount);
        EXPECT_EQ(p.rows[1].speed, c.row1Speed);
        EXPECT_EQ(p.rows[1].baseSteps, c.row1Base);
        // With a count of 0 in the file there is no last row to stand on; the first recording must
        // go into row 1 and leave row 0 empty.
        EXPECT_EQ(p.rows[0].baseSteps, 0);
        // The case that loads an empty program has no row 5 to compare.
        if (c.rowCount == 5) {
            EXPECT_EQ(p.rows[5].speed, c.row5Speed);
        }
    }
}
