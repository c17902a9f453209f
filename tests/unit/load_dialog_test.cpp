/*
 * Runs the load dialog on a DiskRig with scripts of keys, clicks, waits and screen checks, then
 * reads back list rows, the name field, pixels and the choice made. Files go into the rig's folder
 * before the script starts, because the dialog lists what it finds there. With choose the dialog
 * runs alone and only hands its choice back; run with loadStepProgram also acts on it and can
 * change w.program. A return of -1 means that the called code ended, 0 that it still waits when
 * the script runs out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "disk/load_dialog.h"
#include "disk/step_program_disk.h"
#include "disk_rig.h"

namespace {

const std::vector<std::string> sevenNames = {"P1", "P2", "P3", "P4", "P5", "P6", "P7"};

// The selection bar of list row k: a pixel of it that no text covers.
int barPixel(DiskRig& r, int k) { return display::point(r.w.display, 120, 79 + 16 * k); }

std::vector<std::string> shownRows(DiskRig& r) {
    std::vector<std::string> rows;
    for (int k = 0; k < 5; ++k) rows.push_back(r.listRow(k));
    return rows;
}

// Builds what shownRows should give: {"P6", "P7"} becomes two names padded to eight characters and
// three rows of eight blanks. Both resizes also cut, so a sixth name or a ninth character in a
// case would drop out unnoticed.
std::vector<std::string> rowsOf(std::vector<std::string> names) {
    names.resize(5);
    for (std::string& n : names) n.resize(8, ' ');
    return names;
}

}  // namespace

// The dialog's targets at the pixels on either side of every edge: the list
// box and the buttons strictly between x 15 and 150 (190 and 310), the rows
// from y 76 to 155, page up from 60 to below 76, page down above 155 to 172,
// the drive boxes strictly inside (204,156)-(272,170) and only when allowed.
TEST(LoadDialog, TargetsAtTheirEdgePixels) {
    using T = LoadTarget;
    struct Case {
        float x, y;
        bool drives;
        T target;
    };
    // Neighbouring cases close in on an edge: at x 100, y 75 is still page up and y 76 already a
    // row. Without drives (230,160) gives None while (191,104) still leaves, so the flag takes
    // away the drive boxes but not that button.
    const Case cases[] = {
        {15, 100, true, T::None},      {16, 100, true, T::Row},       {149, 100, true, T::Row},
        {150, 100, true, T::None},     {100, 59, true, T::None},      {100, 60, true, T::PageUp},
        {100, 75, true, T::PageUp},    {100, 76, true, T::Row},       {100, 155, true, T::Row},
        {100, 156, true, T::PageDown}, {100, 172, true, T::PageDown}, {100, 173, true, T::None},
        {204, 160, true, T::None},     {205, 160, true, T::Drive},    {271, 160, true, T::Drive},
        {272, 160, true, T::None},     {230, 156, true, T::None},     {230, 157, true, T::Drive},
        {230, 169, true, T::Drive},    {230, 170, true, T::None},     {230, 160, false, T::None},
        {190, 60, true, T::None},      {191, 60, true, T::Load},      {309, 60, true, T::Load},
        {310, 60, true, T::None},      {250, 53, true, T::None},      {250, 54, true, T::Load},
        {250, 73, true, T::Load},      {250, 74, true, T::None},      {250, 85, true, T::None},
        {250, 86, true, T::Leave},     {250, 104, true, T::Leave},    {250, 105, true, T::None},
        {191, 104, false, T::Leave},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadTargetAt(c.x, c.y, c.drives), c.target) << c.x << "," << c.y << (c.drives ? "" : " no drives");
}

TEST(LoadDialog, PagesFiveNamesAtATime) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        const char* script;
        std::vector<std::string> rows;
    };
    // A page turn past either end changes nothing: with seven files the second PgDn stays on P6
    // and P7, and exactly five files make no empty second page. The click at (40,166) lies in the
    // page down strip and must do what PgDn does.
    const std::vector<Case> cases = {
        {"seven files, first page", sevenNames, "", {"P1", "P2", "P3", "P4", "P5"}},
        {"seven files, page down", sevenNames, "key PgDn\n", {"P6", "P7"}},
        {"seven files, page down twice", sevenNames, "key PgDn\nkey PgDn\n", {"P6", "P7"}},
        {"seven files, down and up", sevenNames, "key PgDn\nkey PgUp\n", {"P1", "P2", "P3", "P4", "P5"}},
        {"page up on the first page", sevenNames, "key PgUp\n", {"P1", "P2", "P3", "P4", "P5"}},
        {"clicks on the arrows", sevenNames, "point 40 166\nclick\n", {"P6", "P7"}},
        {"exactly five, page down", {"P1", "P2", "P3", "P4", "P5"}, "key PgDn\n", {"P1", "P2", "P3", "P4", "P5"}},
        {"no files", {}, "key PgDn\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiskRig r;
        r.putPrograms(c.files);
        EXPECT_EQ(r.choose(c.script), 0);  // still waiting for a choice
        EXPECT_EQ(shownRows(r), rowsOf(c.rows));
        // The count is of the files found, not of the rows on the page. The 23 characters read are
        // 22 of text and one digit, so a case with ten files would need a wider read.
        EXPECT_EQ(r.textAt(24, 14, 23), "AANTAL PROGRAMMA'S :  " + std::to_string(c.files.size()));
    }
}

TEST(LoadDialog, PagingUnmarksAndLoadWaitsForANewMark) {
    DiskRig r;
    r.putPrograms(sevenNames);
    // The expect inside the script proves that P2 was marked before the page turned; without it
    // the blank name field afterwards would prove little.
    EXPECT_EQ(r.choose("type 2\nexpect 7 11 P2\nkey PgDn\ntype L\n"), 0);
    EXPECT_EQ(r.nameField(), "        ");
    EXPECT_EQ(barPixel(r, 1), 0);

    DiskRig again;
    again.putPrograms(sevenNames);
    again.w.program.name = "OLD";
    // Row 1 of the second page is the sixth file, so the mark must give P6; an index that forgot
    // the page would give P1.
    EXPECT_EQ(again.choose("type 2\nkey PgDn\ntype 1\ntype L\n"), -1);
    EXPECT_EQ(again.choice.result, 2);
    EXPECT_EQ(again.choice.name, "P6");
    EXPECT_EQ(again.choice.drive, "C:");
    EXPECT_EQ(again.w.program.name, "OLD");  // the dialog only hands its choice back
}

TEST(LoadDialog, MarkingMovesTheBar) {
    DiskRig r;
    r.putPrograms(sevenNames);
    EXPECT_EQ(r.choose("type 4\ntype 2\n"), 0);
    // Typing 4 and then 2 marks k = 3 and then k = 1. Colour 2 is the bar and 0 the bare row, so
    // the old bar must be wiped when the new one is drawn.
    EXPECT_EQ(barPixel(r, 1), 2);
    EXPECT_EQ(barPixel(r, 3), 0);
    EXPECT_EQ(r.nameField(), "P2      ");
}

// With one file, row 3 takes the bar but has no name behind it. Loading needs a name, not just a
// bar, so L must not hand back an empty choice.
TEST(LoadDialog, AnEmptyRowCanBeMarkedButNotLoaded) {
    DiskRig r;
    r.putPrograms({"P1"});
    EXPECT_EQ(r.choose("type 3\ntype L\n"), 0);  // still waiting: load did nothing
    EXPECT_EQ(barPixel(r, 2), 2);
    EXPECT_EQ(r.nameField(), "        ");
}

TEST(LoadDialog, RowKeyMarksAsAClickOnTheRow) {
    DiskRig byKey, byClick;
    byKey.putPrograms(sevenNames);
    byClick.putPrograms(sevenNames);
    byKey.choose("type 2\n");
    // Rows are 16 pixels high from y 76, so y 98 falls in the second one: (98 - 76) / 16 = 1, the
    // k that key 2 marks.
    byClick.choose("point 140 98\nclick\n");
    EXPECT_EQ(byKey.nameField(), "P2      ");
    EXPECT_EQ(byKey.screenDump(), byClick.screenDump());
    EXPECT_EQ(display::point(byKey.w.display, 120, 95), display::point(byClick.w.display, 120, 95));
    EXPECT_EQ(barPixel(byKey, 1), 2);
}

TEST(LoadDialog, EachVariantHasItsOwnHotkeys) {
    struct Case {
        const char* what;
        bool robotWording;
        const char* keys;
        int status;  // -1 the dialog ended
        int result;
    };
    // The status tells whether the dialog ended, the result how: 2 for load, 1 for leave, 0 while
    // no choice is made. A key of the other variant leaves both at 0, even with a row marked. The
    // small r and a show that hotkeys need not be capitals.
    const std::vector<Case> cases = {
        {"L loads a program", false, "type 1\ntype L\n", -1, 2},
        {"R does nothing for programs", false, "type 1\ntype R\n", 0, 0},
        {"A does nothing for programs", false, "type A\n", 0, 0},
        {"V leaves", false, "type V\n", -1, 1},
        {"R loads a robot program", true, "type 1\ntype r\n", -1, 2},
        {"L does nothing for robot programs", true, "type 1\ntype L\n", 0, 0},
        {"A leaves the robot variant", true, "type a\n", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiskRig r;
        r.putFile("P1.PRG", " 0 \r\n");
        r.putFile("P1.ROB", " 0 \r\n");
        r.w.program.name = "OLD";
        EXPECT_EQ(r.choose(c.keys, {c.robotWording ? "*.ROB" : "*.prg", c.robotWording}), c.status);
        EXPECT_EQ(r.choice.result, c.result);
        EXPECT_EQ(r.choice.name, c.result == 2 ? "P1" : "");
        EXPECT_EQ(r.w.program.name, "OLD");
    }
}

TEST(LoadDialog, RobotVariantWording) {
    DiskRig r;
    r.choose("", {"*.ROB", true});
    EXPECT_EQ(r.textAt(2, 3, 28), "UITVOEREN ROBOTPROGRAMMA....");
    EXPECT_EQ(r.textAt(8, 26, 11), "Robotprogr.");
    EXPECT_EQ(r.textAt(12, 26, 8), "Annuleer");
}

// The click falls in the leave button, y 86 to 104. Leaving empties the program's name but keeps
// its steps in memory, whereas a failed read keeps the name as well.
TEST(LoadStepProgram, LeaveClearsTheNameAndKeepsTheProgram) {
    DiskRig r;
    r.putPrograms({"P1"});
    r.w.program.name = "PROEF1";
    r.w.program.step(1).actionKind = 7;
    EXPECT_EQ(r.run("point 250 95\nclick\n", loadStepProgram), -1);
    EXPECT_EQ(r.w.program.name, "");
    EXPECT_EQ(r.w.program.step(1).actionKind, 7);
}

TEST(LoadDialog, NoDiskNotice) {
    DiskRig r;
    r.w.drive.workDrive = "A:";  // A: holds no disk: its folder does not exist
    r.drives.map('A', r.folder / "a");
    r.w.settings.attentionSignal = 1;
    r.w.program.name = "PROEF1";
    // Each check takes a second before the notice shows.
    const std::string script = "wait 1.5\n"
                               "expect 10 9 \"Geen disk in de drive.\"\n"
                               "expect 14 10 Opnieuw...\n"
                               "expect 14 26 \"Stap terug..\"\n"
                               "point 100 107\nclick\n"  // retry: still no disk, the notice again
                               "wait 1.5\n"
                               "expect 10 9 \"Geen disk in de drive.\"\n"
                               "point 240 80\nclick\n"    // outside both buttons: ignored
                               "point 240 107\nclick\n";  // go back
    const double start = r.now();
    EXPECT_EQ(r.choose(script), -1);
    // Going back from the notice gives 0, not the 1 of the leave button, so a caller can tell the
    // two apart although both end the dialog.
    EXPECT_EQ(r.choice.result, 0);
    EXPECT_EQ(r.w.disk.diskState, -2);
    EXPECT_EQ(r.choice.name, "");
    EXPECT_EQ(r.tones().size(), 4u);  // two notices, two tones each
    EXPECT_GE(r.now() - start, 2.0);  // each check waits a second
    // The notice is gone: the dialog's screen is back under it.
    EXPECT_NE(r.textAt(10, 9, 22), "Geen disk in de drive.");
    EXPECT_EQ(display::point(r.w.display, 127, 80), 1);  // the list box's line
}

TEST(LoadDialog, ChangingDrive) {
    DiskRig r;
    std::filesystem::create_directories(r.folder / "a");
    r.drives.map('A', r.folder / "a");
    std::ofstream(r.folder / "a" / "OPA.PRG") << " 0 \r\n";
    r.putPrograms({"OPC"});
    EXPECT_EQ(r.choose("point 216 163\nclick\nwait 1.5\nexpect 11 6 OPA\ntype 1\ntype L\n"), -1);
    EXPECT_EQ(r.w.drive.workDrive, "A:");
    EXPECT_EQ(r.drives.currentDrive(), 0);
    EXPECT_EQ(r.choice.name, "OPA");
    EXPECT_EQ(r.choice.drive, "A:");
    // The mark stands in the A: box only.
    EXPECT_EQ(display::point(r.w.display, 210, 162), 3);
    EXPECT_EQ(display::point(r.w.display, 258, 162), 0);

    DiskRig locked;
    // With drive changes off the same click hits no target, like (230,160) without drives in the
    // edge cases, so drive and list stay as they were.
    locked.w.settings.driveChangeAllowed = 0;
    locked.putPrograms({"OPC"});
    EXPECT_EQ(locked.choose("point 216 163\nclick\n"), 0);
    EXPECT_EQ(locked.w.drive.workDrive, "C:");
    EXPECT_EQ(locked.listRow(0), "OPC     ");
}

TEST(LoadStepProgram, ReadsTheChosenFile) {
    DiskRig r;
    // The first line holds the number of steps, the second the fields of step 1. The 10 checked
    // below occurs once, as the third field, so a shifted read would be noticed.
    r.putFile("PROEF1.PRG", " 1 \r\n 7             1             10            25            0 \r\n");
    EXPECT_EQ(r.run("type 1\ntype L\n", loadStepProgram), -1);
    EXPECT_EQ(r.w.program.name, "PROEF1");
    EXPECT_EQ(r.w.program.stepCount, 1);
    EXPECT_EQ(r.w.program.step(1).actionValue, 10);
    EXPECT_EQ(r.textAt(16, 23, 12), "Stappen :  1");
}

TEST(LoadStepProgram, AFileThatCannotBeReadKeepsTheProgram) {
    DiskRig r;
    // The step line goes wrong at x, after one good field. The program must still have its name
    // and the 8 in step 1, so a read that fails halfway may not leave its first values behind.
    r.putFile("BAD.PRG", " 1 \r\n 7 x\r\n");
    r.w.program.name = "PROEF1";
    r.w.program.step(1).actionKind = 8;
    EXPECT_EQ(r.run("type 1\ntype L\nexpect 8 4 \"FOUT BIJ LEZEN VAN DISK.\"\nkey Space\n", loadStepProgram), -1);
    EXPECT_EQ(r.w.program.name, "PROEF1");
    EXPECT_EQ(r.w.program.step(1).actionKind, 8);
}

// What the dialog lists, the load reads: every name DOS allows, with the
// signs beside letters and digits, in capitals as DOS shows them (the host
// file may have any case); names DOS does not allow are not listed.
TEST(LoadStepProgram, EveryListedNameLoads) {
    const std::vector<std::string> onHost = {"A-B", "ZZ_9", "X$1", "(Q)", "{A}~1", "AT@'!", "lower", "a'b"};
    const std::vector<std::string> listed = {"A-B", "ZZ_9", "X$1", "(Q)", "{A}~1", "AT@'!", "LOWER", "A'B"};
    DiskRig r;
    for (const std::string& n : onHost) r.putFile(n + ".prg", " 1 \r\n 7  1  10  25  0 \r\n");
    for (const char* unlisted : {"A B.PRG", "A+B.PRG", "A,B.PRG", "LONGERTHAN8.PRG", "A.B.PRG"})
        r.putFile(unlisted, " 0 \r\n");
    listFiles(r.w, "*.prg");
    std::vector<std::string> names(r.w.disk.fileNames.begin(), r.w.disk.fileNames.begin() + r.w.disk.fileCount);
    std::sort(names.begin(), names.end());
    std::vector<std::string> want = listed;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want);

    // Each name is loaded in a fresh rig, so an earlier load cannot help a later one. The expected
    // name comes from the listing of r, so both rigs must list the files they share in the same
    // order.
    for (int k = 0; k < int(listed.size()); ++k) {
        SCOPED_TRACE(r.w.disk.fileNames[size_t(k)]);
        DiskRig load;
        for (const std::string& n : onHost) load.putFile(n + ".prg", " 1 \r\n 7  1  10  25  0 \r\n");
        std::string keys;
        // For k = 6 this gives one PgDn (6 / 5) and then row 2 (6 % 5 + 1).
        for (int page = 0; page < k / 5; ++page) keys += "key PgDn\n";
        keys += "type " + std::to_string(k % 5 + 1) + "\ntype L\n";
        EXPECT_EQ(load.run(keys, loadStepProgram), -1);
        EXPECT_EQ(load.w.program.name, r.w.disk.fileNames[size_t(k)]);
        EXPECT_EQ(load.w.program.step(1).actionValue, 10);
    }
}
