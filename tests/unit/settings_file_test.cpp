/*
 * Puts settings files into folders that stand for drives, runs readSettings and writeSettings on
 * the shared world w, and compares the bytes, the fields and the current drive afterwards. The
 * file holds eight items in a fixed order, each a descriptive line followed by its value line, and
 * reading goes by position alone. Writing goes to the start drive and ends on the work drive, so
 * the write tests set both paths first.
 */
#include "settings/settings_file.h"
#include "world_fixture.h"

namespace {

using namespace world_test;

struct SettingsFile : WorldTest {};

TEST_F(SettingsFile, TheDefaultSettingsFileIsWhatTheWriterWrites) {
    const std::string shipped = slurp(fs::path(VARMOLT_SOURCE_DIR) / "startdir" / "WUXBMODU.INI");
    put(root / "c" / "WUXBMODU.INI", shipped);
    readSettings(w);
    const Settings& s = w.settings;
    EXPECT_EQ(s.driveChoice, 3);
    EXPECT_EQ(s.attentionSignal, 1);
    EXPECT_EQ(s.driveChangeAllowed, 1);
    EXPECT_EQ(s.directOutput, 0);
    EXPECT_EQ(s.analogPort, 769);
    EXPECT_EQ(s.digitalPort, 768);
    EXPECT_EQ(s.rightButtonHelp, 1);
    EXPECT_EQ(s.accessCode, "");

    // Removed first, so the bytes compared below can only come from writeSettings.
    fs::remove(root / "c" / "WUXBMODU.INI");
    w.drive.startPath = w.drive.workDrive = "C:\\";
    writeSettings(w);
    EXPECT_EQ(slurp(root / "c" / "WUXBMODU.INI"), shipped);
    EXPECT_EQ(trace.back(), "file WUXBMODU.INI");
}

TEST_F(SettingsFile, SettingsWrittenAreReadBackTheSame) {
    w.settings = Settings{2, 0, 1, 1, 1001, 1000, 0, "GEHEIM"};
    w.drive.startPath = "C:\\";
    w.drive.workDrive = "A:";
    // Drives count from A: as 0, so this is A:, and C: is 2.
    drives.selectDrive(0);
    writeSettings(w);
    // Written to the start drive, then back on the work drive.
    EXPECT_TRUE(fs::exists(root / "c" / "WUXBMODU.INI"));
    EXPECT_FALSE(fs::exists(root / "a" / "WUXBMODU.INI"));
    EXPECT_EQ(drives.currentDrive(), 0);
    EXPECT_NE(slurp(root / "c" / "WUXBMODU.INI").find("\r\n 1001 \r\n"), std::string::npos);

    // Cleared, so the values checked below must come from the file.
    w.settings = Settings{};
    drives.selectDrive(2);
    readSettings(w);
    const Settings& s = w.settings;
    EXPECT_EQ(s.driveChoice, 2);
    EXPECT_EQ(s.attentionSignal, 0);
    EXPECT_EQ(s.driveChangeAllowed, 1);
    EXPECT_EQ(s.directOutput, 1);
    EXPECT_EQ(s.analogPort, 1001);
    EXPECT_EQ(s.digitalPort, 1000);
    EXPECT_EQ(s.rightButtonHelp, 0);
    EXPECT_EQ(s.accessCode, "GEHEIM");
}

TEST_F(SettingsFile, ItemsEndAtACommaAndLoseTheirLeadingBlanks) {
    // The name in lower case must be found as well.
    put(root / "c" / "wuxbmodu.ini", lines({" 2.7 ", "   1", "x", "", " 769 ", "768", " 1 ", "   AB,CD"}));
    readSettings(w);
    EXPECT_FLOAT_EQ(w.settings.driveChoice, 2.7f);
    EXPECT_EQ(w.settings.attentionSignal, 1);
    EXPECT_EQ(w.settings.driveChangeAllowed, 0);  // no number: 0
    EXPECT_EQ(w.settings.directOutput, 0);
    EXPECT_EQ(w.settings.digitalPort, 768);
    EXPECT_EQ(w.settings.accessCode, "AB");

    // A comma in a descriptive line moves every later item along by one.
    put(root / "c" / "wuxbmodu.ini", "Lees, schrijf\r\n 1 \r\n" + lines({"0", "0", "0", "0", "0", "0", "X"}));
    readSettings(w);
    EXPECT_EQ(w.settings.driveChoice, 0);  // " schrijf" is the value item
}

TEST_F(SettingsFile, MissingOrShortSettingsFileIsFatal) {
    // A read that succeeds gives "no error", which fails the searches below and is printed by
    // them.
    auto fatal = [&]() -> std::string {
        try {
            readSettings(w);
        } catch (const platform::FatalError& e) {
            return e.what();
        }
        return "no error";
    };
    std::string what = fatal();
    EXPECT_NE(what.find("File not found"), std::string::npos) << what;
    EXPECT_NE(what.find("WUXBMODU.INI"), std::string::npos) << what;

    std::string shipped = slurp(fs::path(VARMOLT_SOURCE_DIR) / "startdir" / "WUXBMODU.INI");
    shipped.resize(shipped.size() - 2);  // line 16 gone: 15 lines
    put(root / "c" / "WUXBMODU.INI", shipped);
    // The file's own first value is 3, so a 9 that survives shows that a read failing at the last
    // item has not stored the first.
    w.settings.driveChoice = 9;
    what = fatal();
    EXPECT_NE(what.find("Input past end of file"), std::string::npos) << what;
    EXPECT_NE(what.find("WUXBMODU.INI"), std::string::npos) << what;
    EXPECT_EQ(w.settings.driveChoice, 9);
}

TEST_F(SettingsFile, AFailedSettingsWriteKeepsTheOldFileAndTheSettings) {
    put(root / "c" / "WUXBMODU.INI", "old");
    drives.mapStart(root / "gone");  // the start directory has disappeared
    w.drive.startPath = "C:\\";
    w.drive.workDrive = "A:";
    w.settings.accessCode = "NIEUW";
    testing::internal::CaptureStderr();
    writeSettings(w);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("WUXBMODU.INI"), std::string::npos) << err;
    EXPECT_EQ(slurp(root / "c" / "WUXBMODU.INI"), "old");
    EXPECT_EQ(w.settings.accessCode, "NIEUW");
    // The work drive is current again even though the write failed.
    EXPECT_EQ(drives.currentDrive(), 0);
}

}  // namespace
