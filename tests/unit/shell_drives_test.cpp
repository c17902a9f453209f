/*
 * Follows the drive names from start to use: the start path is remembered, the drive choice in the
 * settings turns it into a work drive, and that drive is made current. The World's drive fields
 * hold the names, while the fixture's drives object knows which one is current, so the tests check
 * both sides.
 */
#include "world_fixture.h"

namespace {

using namespace world_test;

struct ShellDrives : WorldTest {};

TEST_F(ShellDrives, StartPathIsTheRootOfTheStartDrive) {
    rememberStartPath(w);
    EXPECT_EQ(w.drive.startPath, "C:\\");
    EXPECT_EQ(w.drive.workDrive, "C:\\");
    EXPECT_EQ(currentDriveName(w), "C:");

    // No folder is mapped here, so both paths stay empty instead of the call failing.
    platform::Drives none(host);  // the current drive has no folder: DOS reports an error
    World bare{host, card, lpt, none};
    rememberStartPath(bare);
    EXPECT_EQ(bare.drive.startPath, "");
    EXPECT_EQ(bare.drive.workDrive, "");
}

TEST_F(ShellDrives, DriveChoiceSetsAndSelectsTheWorkDrive) {
    struct Case {
        float choice;
        std::string startPath, workDrive;
        int drive;  // the current drive afterwards
    };
    // Choices 1 and 2 are fixed at A: and C:; choice 3 takes the drive part of the start path, so
    // "D:\" gives "D:". With an empty start path the work drive is empty too and the current drive
    // stays put.
    for (const Case& c : {Case{1, "C:\\", "A:", 0}, Case{2, "C:\\", "C:", 2}, Case{3, "C:\\", "C:", 2},
                          Case{3, "A:\\", "A:", 0}, Case{3, "D:\\", "D:", 2}, Case{3, "", "", 2}}) {
        // Goes back to C: first, so that one case's drive cannot pass for the next one's result.
        drives.selectDrive(2);
        w.drive.startPath = c.startPath;
        w.settings.driveChoice = c.choice;
        applyDriveChoice(w);
        EXPECT_EQ(w.drive.workDrive, c.workDrive) << c.choice << " " << c.startPath;
        EXPECT_EQ(drives.currentDrive(), c.drive) << c.choice << " " << c.startPath;
    }
    // 2.5 is refused like the values out of range: it is not rounded to a neighbouring choice. The
    // error names the settings file, where the value comes from.
    for (float bad : {0.f, 4.f, 2.5f, -1.f}) {
        w.settings.driveChoice = bad;
        try {
            applyDriveChoice(w);
            ADD_FAILURE() << bad;
        } catch (const platform::FatalError& e) {
            EXPECT_NE(std::string(e.what()).find("WUXBMODU.INI"), std::string::npos) << e.what();
        }
    }
}

TEST_F(ShellDrives, SelectDriveTakesTheFirstLetter) {
    selectDrive(w, "a:\\PROGS");
    EXPECT_EQ(drives.currentDrive(), 0);
    selectDrive(w, "C");
    EXPECT_EQ(drives.currentDrive(), 2);
    selectDrive(w, "");  // A:
    EXPECT_EQ(drives.currentDrive(), 0);
    selectDrive(w, "Z:");  // no such drive: ignored
    EXPECT_EQ(drives.currentDrive(), 0);
}

}  // namespace
