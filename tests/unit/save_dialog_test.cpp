/*
 * Plays scripts of keys and clicks to the name dialog, to the saving of a step program, to the
 * file listing and to the disk check, and compares the screen, the files and the trace with what
 * is expected. Each case builds a DiskRig, puts files in place and hands run() a script with the
 * function to call. The result is -1 where that function came back and 0 where the script ran out
 * while it was still waiting, which lets a test look at a dialog halfway. The dialog's own answer
 * goes through the shared variable `saved`, so read it after a run that gave -1.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "disk/load_dialog.h"
#include "disk/save_dialog.h"
#include "disk/step_program_disk.h"
#include "disk_rig.h"

namespace {
// A line of numbers in 14-column zones, as program files hold them.
std::string zoned(const std::vector<std::string>& items) {
    std::string line;
    for (const std::string& item : items) {
        // Moves on to the start of the next zone, also when the line ends exactly on one: length 3
        // becomes 14, and 28 becomes 42.
        if (!line.empty()) line.resize((line.size() / 14 + 1) * 14, ' ');
        line += item;
    }
    return line + "\r\n";
}

// The name field at row 12, column 9, and what the buttons' screen shows.
std::string nameField(DiskRig& r) { return r.textAt(12, 9, 9); }

// The choice of the last saveDialog.
SaveChoice saved;
// run() takes a function of the world alone, so the choice is left in `saved`, where the next call
// overwrites it.
void saveDialog(World& w) { saved = enterSaveName(w, ".prg"); }
}  // namespace

TEST(SaveDialog, TypingTheName) {
    struct Case {
        const char* what;
        const char* keys;  // script lines, Enter follows
        const char* name;
    };
    const std::vector<Case> cases = {
        {"lower case becomes upper case", "type abc1\n", "ABC1"},
        {"a ninth letter is ignored", "type abcdefghi\n", "ABCDEFGH"},
        {"backspace removes the last letter", "type abc\nkey Backspace\n", "AB"},
        {"backspace on an empty name", "key Backspace\ntype x\n", "X"},
        {"punctuation and blanks", "type a.b-c d!\n", "ABCD"},
        {"arrows and function keys", "type a\nkey Left\nkey Up\nkey F1\nkey Del\nkey Esc\ntype b\n", "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiskRig r;
        // Enter closes the name and S writes. The dialog only returns the choice; the file itself
        // is the business of saveStepProgram.
        EXPECT_EQ(r.run(std::string(c.keys) + "key Enter\ntype S\n", saveDialog), -1);
        EXPECT_TRUE(saved.write);
        EXPECT_EQ(saved.name, c.name);
    }
}

TEST(SaveDialog, BackspaceRedrawsTheField) {
    DiskRig r;
    // The script ends with the dialog still open, so the field is read as the user would see it,
    // with the C wiped out.
    EXPECT_EQ(r.run("type abc\nkey Backspace\n", saveDialog), 0);
    EXPECT_EQ(nameField(r), "AB       ");
}

TEST(SaveDialog, TheCursorBlinksOnceASecond) {
    DiskRig r;
    const std::string block = "\u2584";  // the half block, character 220
    // The extra 0.05 puts both looks just after a change of the cursor, one with the block on and
    // one with it off.
    EXPECT_EQ(r.run("type ab\nwait 1.05\nexpect 12 9 AB" + block + "\nwait 1\nexpect 12 9 \"AB \"\n", saveDialog), 0);
}

TEST(SaveDialog, ANameOnTheDiskIsRefusedEveryTime) {
    DiskRig r;
    r.putFile("PROEF1.PRG", " 0 \r\n");
    // The name is tried twice to show that the second refusal works like the first. The x must
    // neither close the notice nor turn up in the empty name field that follows.
    const std::string script = "type proef1\nkey Enter\n"
                               "expect 8 4 \"DEZE NAAM KOMT AL OP DE DISK VOOR.\"\n"
                               "expect 12 10 \"WEGGESCHREVEN ! ! ! \"\n"
                               "type x\n"  // only a click, space or Enter goes on
                               "expect 8 4 DEZE\n"
                               "key Space\n"
                               "expect 12 2 \"NAAM :         \"\n"  // a fresh screen and an empty name
                               "type proef1\nkey Enter\n"
                               "expect 8 4 DEZE\n"
                               "key Enter\n"
                               "type proef2\nkey Enter\n"
                               "expect 17 26 SCHRIJF.\n"
                               "type S\n";
    r.w.program.name = "OLD";
    EXPECT_EQ(r.run(script, saveDialog), -1);
    EXPECT_EQ(saved.name, "PROEF2");
    EXPECT_TRUE(saved.write);
    EXPECT_EQ(r.w.program.name, "OLD");  // the caller names the program
}

TEST(SaveDialog, OnlyTheSameExtensionCounts) {
    DiskRig r;
    // The same name with another extension does not stand in the way: the buttons come up without
    // a notice.
    r.putFile("PROEF1.ROB", " 0 \r\n");
    EXPECT_EQ(r.run("type proef1\nkey Enter\nexpect 17 26 SCHRIJF.\n", saveDialog), 0);
}

TEST(SaveDialog, LeaveKeepsTheName) {
    struct Case {
        const char* what;
        const char* choice;
    };
    const std::vector<Case> cases = {{"the key V", "type v\n"}, {"a click on VERLAAT", "point 250 165\nclick\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiskRig r;
        r.w.program.name = "OLD";
        // Clicks beside the buttons do nothing.
        EXPECT_EQ(r.run(std::string("type new\nkey Enter\npoint 100 130\nclick\n") + c.choice, saveDialog), -1);
        EXPECT_EQ(r.w.program.name, "OLD");
        EXPECT_FALSE(saved.write);
    }
}

TEST(SaveDialog, ANewNameSoundsTheTonesBeforeTheButtons) {
    DiskRig r;
    r.w.settings.attentionSignal = 1;
    EXPECT_EQ(r.run("type new\nkey Enter\n", saveDialog), 0);
    EXPECT_EQ(r.tones(), (std::vector<std::string>{"tone 500 1", "tone 2000 1"}));
    EXPECT_EQ(r.textAt(17, 26, 8), "SCHRIJF.");
}

TEST(SaveStepProgram, WritesTheFile) {
    DiskRig r;
    r.w.program.step(1).conditionKind = 1;
    r.w.program.step(1).conditionValue = 25;
    r.w.program.step(1).actionKind = 7;
    r.w.program.step(1).actionValue = 10;
    EXPECT_EQ(r.run("type proef1\nkey Enter\npoint 250 135\nclick\n", saveStepProgram), -1);
    // The first line holds the number of steps. Then each step has a line with the action kind
    // before the condition kind and the action value before the condition value. Numbers carry a
    // blank on both sides.
    EXPECT_EQ(r.file("PROEF1.PRG"), zoned({" 1 "}) + zoned({" 7 ", " 1 ", " 10 ", " 25 ", " 0 "}));
    EXPECT_EQ(r.w.program.name, "PROEF1");
    EXPECT_EQ(r.w.program.stepCount, 1);
}

TEST(SaveStepProgram, AnEmptyNameIsGeennaam) {
    DiskRig r;
    EXPECT_EQ(r.run("key Enter\ntype S\n", saveStepProgram), -1);
    // A program without steps is just the count 0.
    EXPECT_EQ(r.file("GEENNAAM.PRG"), " 0 \r\n");
    EXPECT_EQ(r.w.program.name, "GEENNAAM");

    // Left without writing, an empty name becomes GEENNAAM too; nothing is written.
    DiskRig left;
    EXPECT_EQ(left.run("type abc\nkey Enter\ntype V\n", saveStepProgram), -1);
    EXPECT_EQ(left.w.program.name, "GEENNAAM");
    EXPECT_FALSE(std::filesystem::exists(left.driveC() / "ABC.PRG"));
    // No file line in the trace either, so nothing was written under another name.
    EXPECT_TRUE(left.events("file").empty());
}

TEST(SaveStepProgram, AnExistingGeennaamIsRefused) {
    DiskRig r;
    r.putFile("GEENNAAM.PRG", "old");
    // The name filled in for an empty one is checked like a typed one, so a GEENNAAM already on
    // the disk keeps its contents.
    EXPECT_EQ(r.run("key Enter\nexpect 8 4 DEZE\nkey Space\ntype other\nkey Enter\ntype S\n", saveStepProgram), -1);
    EXPECT_EQ(r.file("GEENNAAM.PRG"), "old");
    EXPECT_EQ(r.file("OTHER.PRG"), " 0 \r\n");
}

// Another program saves the name while the buttons are up (here the
// script's dump makes the file): the dialog's own notice shows, then a new
// name is asked; the other program's file stays as it was.
TEST(SaveStepProgram, ANameSavedMeanwhileIsNeverReplaced) {
    DiskRig r;
    r.w.program.name = "OLD";
    const std::string other = (r.driveC() / "SAMEN.PRG").string();
    // The dump comes after the name has passed its check and before S, so only a check at the
    // moment of writing can notice the file.
    const std::string script = "type samen\nkey Enter\nexpect 17 26 SCHRIJF.\ndump " + other +
                               "\ntype S\n"
                               "expect 8 4 \"DEZE NAAM KOMT AL OP DE DISK VOOR.\"\n"
                               "key Space\ntype ander\nkey Enter\ntype S\n";
    const std::string dumped = [&] {
        EXPECT_EQ(r.run(script, saveStepProgram), -1);
        return r.file("SAMEN.PRG");
    }();
    // The file still holds the dumped screen with its button text, which the save would have
    // replaced by " 0 ".
    EXPECT_NE(dumped.find("SCHRIJF."), std::string::npos) << dumped;
    EXPECT_EQ(r.file("ANDER.PRG"), " 0 \r\n");
    EXPECT_EQ(r.events("file"), (std::vector<std::string>{"file ANDER.PRG"}));
    EXPECT_EQ(r.w.program.name, "ANDER");
}

// A program file whose name leads to a FIFO (or a device) is not written
// over it: the notice of a failed write, and the FIFO stays.
TEST(SaveStepProgram, AFifoUnderTheNameStays) {
    DiskRig r;
    // With no reader, a plain open of a FIFO for writing would block, so the kind of file has to
    // be known before it is opened.
    ASSERT_EQ(::mkfifo((r.driveC() / "PIJP.PRG").c_str(), 0666), 0);
    // Keeps the message for the maintainer out of the test output and lets the test read it;
    // GetCapturedStderr ends the capture.
    testing::internal::CaptureStderr();
    EXPECT_EQ(r.run("type pijp\nkey Enter\ntype S\nexpect 12 4 \"Dit is geen bestand.\"\nkey Space\n", saveStepProgram),
              -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_fifo(r.driveC() / "PIJP.PRG"));
    EXPECT_TRUE(r.events("file").empty());
}

TEST(FileListing, NamesAreCutBeforeTheDot) {
    DiskRig r;
    r.putFile("PROEF1.PRG", "");
    r.putFile("proef2.prg", "");
    r.putFile("ARM1.ROB", "");
    // Leftovers of an earlier, longer listing, one just past the two names found and one in the
    // last slot. Both must be emptied.
    r.w.disk.fileNames[100] = "KEPT";
    r.w.disk.fileNames[3] = "STALE";
    listFiles(r.w, "*.prg");
    EXPECT_EQ(r.w.disk.fileCount, 2);
    EXPECT_EQ(r.w.disk.fileNames[0], "PROEF1");
    EXPECT_EQ(r.w.disk.fileNames[1], "PROEF2");  // in capitals, as DOS shows it
    EXPECT_EQ(r.w.disk.fileNames[3], "");
    EXPECT_EQ(r.w.disk.fileNames[100], "");  // every slot, the last one too
    EXPECT_TRUE(r.tones().empty());
}

TEST(FileListing, NothingFoundSoundsTheTonesWhenTheSignalIsOn) {
    for (float signal : {0.0f, 1.0f}) {
        DiskRig r;
        r.w.settings.attentionSignal = signal;
        r.putFile("ARM1.ROB", "");
        listFiles(r.w, "*.prg");
        EXPECT_EQ(r.w.disk.fileCount, 0);
        // Two tones with the signal on, none with it off; the .ROB file does not count as a find.
        EXPECT_EQ(r.tones().size(), signal == 1 ? 2u : 0u);
    }
}

TEST(FileListing, AListingBeyondTheTableStopsAtItsEnd) {
    DiskRig r;
    // Four more than the table holds: its slots run from 0 to 100, so the count stops at 101.
    for (int n = 0; n < 105; ++n) r.putFile("P" + std::to_string(n) + ".PRG", "");
    listFiles(r.w, "*.prg");
    EXPECT_EQ(r.w.disk.fileCount, 101);
}

TEST(DiskCheck, FloppyDrivesAreCheckedOverOneSecond) {
    struct Case {
        const char* drive;
        bool folder;  // the drive's folder exists
        // The disk state after the check: -1 when the drive is ready, 1 when its folder is
        // missing. D: gives -1 without a folder, as only A: and B: are looked at.
        int state;
        bool waits;
    };
    const std::vector<Case> cases = {
        {"C:", true, -1, false}, {"D:", false, -1, false}, {"A:", true, -1, true},
        {"A:", false, 1, true},  {"B:", false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drive) + (c.folder ? " with its folder" : " without a folder"));
        DiskRig r;
        // Both letters are mapped in each case, but only the folder of A: is ever made, so B:
        // stands for an empty drive.
        if (c.folder) std::filesystem::create_directories(r.folder / "a");
        r.drives.map('A', r.folder / "a");
        r.drives.map('B', r.folder / "b");
        r.w.drive.workDrive = c.drive;
        const double start = r.now();
        EXPECT_EQ(r.run("wait 2\n", checkDiskReady), -1);
        EXPECT_EQ(r.w.disk.diskState, c.state);
        const double took = r.now() - start;
        // A floppy takes the full second whether or not its folder is there, and the other drives
        // answer sooner.
        EXPECT_EQ(took >= 1.0, c.waits) << took;
        EXPECT_LT(took, 1.2);
    }
}
