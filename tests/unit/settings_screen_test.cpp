// The settings screen and its access code, driven by scripts through the
// headless backend.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/settings_screen.h"
#include "test_rig.h"

namespace {

// The settings of the start directory's file, on the graphics screen the
// menu leaves.
struct SettingsRig : TestRig {
    // The values follow the field order of Settings: drive choice 3, signal on, drive change
    // allowed, direct output off, ports 769 and 768, help on, no access code. Tests that need
    // something else change w.settings between making the rig and calling open().
    SettingsRig() {
        display::setMode(w.display, platform::Mode::Graphics);
        w.settings = {3, 1, 1, 0, 769, 768, 1, ""};
        w.drive.startPath = "C:\\";
        w.drive.workDrive = "C:";
        // Drive 2 is C:, in step with the work drive set above.
        drives.selectDrive(2);
        w.pointer.mouseMode = 1;
    }
    // -1 when the screen returned, 0 when it still waited at the script's end.
    int open(const std::string& script) { return run(script, settingsScreen); }
    int colourAt(int x, int y) { return display::point(w.display, x, y); }
    // Compares whole event texts, so an event with arguments is only found when they are given
    // too, as in "tone 500 1".
    size_t count(const std::string& event) const {
        const std::vector<std::string> all = events();
        return size_t(std::count(all.begin(), all.end(), event));
    }
};

// Clicks "Hoofdmenu.", the way out of the screen. Every script line ends in a newline, so this can
// be put straight after another script.
const std::string leave = "point 70 170\nclick\n";
const std::string settingsFile = "WUXBMODU.INI";

TEST(SettingsScreen, AccessCode) {
    struct Case {
        const char* what;
        const char* accessCode;
        const char* typed;  // a script
        bool opens;
    };
    // The limit of eight and the treatment of Backspace decide the odd cases. "gehex", Backspace,
    // "im" makes eight characters, the Backspace among them, so it never equals GEHEIM. Of
    // "abcdefghijk" only the first eight stay and match ABCDEFGH, while a code of ten can never be
    // reached.
    const std::vector<Case> cases = {
        {"lower case typed, upper case kept", "GEHEIM", "type geheim\n", true},
        {"upper case typed, mixed case kept", "GeHeim", "type GEHEIM\n", true},
        {"Backspace after a wrong letter is part of the code", "GEHEIM", "type gehex\nkey Backspace\ntype im\n", false},
        {"keys after the eighth are ignored", "ABCDEFGH", "type abcdefghijk\n", true},
        {"a longer code from the file cannot be typed", "ABCDEFGHIJ", "type abcdefghij\n", false},
        {"no code: Enter alone", "", "", true},
        {"no code, something typed", "", "type a\n", false},
        {"too short", "GEHEIM", "type gehei\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsRig rig;
        rig.w.settings.accessCode = c.accessCode;
        // Off, so the beep expected for a wrong code cannot depend on the signal.
        rig.w.settings.attentionSignal = 0;
        const Settings before = rig.w.settings;
        const int status = rig.open(std::string(c.typed) + "key Enter\n");
        if (c.opens) {
            // The script ended while the screen still waited, which shows the code was accepted; a
            // refusal returns by itself with -1.
            EXPECT_EQ(status, 0);  // waiting for a choice
            EXPECT_EQ(rig.textAt(2, 15, 12), "Instellingen");
            EXPECT_EQ(rig.count("beep"), 0u);
        } else {
            EXPECT_EQ(status, -1);  // back to the menu
            EXPECT_EQ(rig.textAt(14, 9, 16), "Geen toegang ! !");
            EXPECT_EQ(rig.count("beep"), 1u);  // whatever the attention signal holds
            EXPECT_EQ(rig.w.settings.analogPort, before.analogPort);
        }
        // Neither way writes the file: a refused code never gets to the settings, and an accepted
        // one has not left the screen yet.
        EXPECT_FALSE(std::filesystem::exists(rig.driveC() / settingsFile));
    }
}

TEST(SettingsScreen, TheCodeIsTypedBlind) {
    SettingsRig rig;
    rig.w.settings.accessCode = "GEHEIM";
    // An extended key gives two characters: the code has nine, and eight X
    // are shown.
    const int status = rig.open("expect 9 9 \"Geef de toegangscode..\"\ntype geh\nexpect 14 15 \"XXX \"\n"
                                "type eimx\nkey Up\nexpect 14 15 \"XXXXXXXX \"\nquit\n");
    EXPECT_EQ(status, 0);
    // The code is compared without regard to case, so the capitals are what must not turn up,
    // neither on the screen nor in the trace.
    EXPECT_EQ(rig.screenDump().find("GEH"), std::string::npos);
    for (const std::string& line : rig.trace) EXPECT_EQ(line.find("GEHEIM"), std::string::npos) << line;
}

TEST(SettingsScreen, AWrongCodePausesTwoSecondsThenReturns) {
    SettingsRig rig;
    rig.w.settings.accessCode = "GEHEIM";
    ASSERT_EQ(rig.open("type x\nkey Enter\n"), -1);
    // Stays at -1 when there was no beep, which the check after the loop catches; with several,
    // the last one counts.
    double beepAt = -1;
    for (const platform::TraceEvent& e : rig.traced("beep")) beepAt = e.time;
    ASSERT_GE(beepAt, 0);
    EXPECT_NEAR(rig.now() - beepAt, 2, 0.3);  // the beep itself lasts a quarter second
}

// Each choice starts from the opposite value, then leaves through "Hoofdmenu.".
TEST(SettingsScreen, ClickAreasSetTheirSettingAndMarks) {
    struct Mark {
        int x, y, colour;
    };
    struct Case {
        const char* what;
        const char* choose;  // a script
        // A pointer to the field lets one loop set and check any of the number settings.
        float Settings::*field;
        float value;
        std::vector<Mark> marks;
    };
    using S = Settings;
    // The points lie on the edges where two areas meet: y 44 is still AAN and 45 already UIT, and
    // likewise 164 and 165 for help. The marks come in pairs, the chosen one coloured and the
    // other back to 0, so a mark left behind from the old value is noticed.
    const std::vector<Case> cases = {
        {"drive A:", "point 90 36\nclick\n", &S::driveChoice, 1, {{94, 36, 1}, {94, 68, 0}}},
        {"drive C: at the row's bottom", "point 90 60\nclick\n", &S::driveChoice, 2, {{94, 52, 1}, {94, 68, 0}}},
        {"attention AAN at its bottom edge",
         "point 270 44\nclick\n",
         &S::attentionSignal,
         1,
         {{302, 36, 2}, {302, 52, 0}}},
        {"attention UIT just below", "point 270 45\nclick\n", &S::attentionSignal, 0, {{302, 36, 0}, {302, 52, 2}}},
        {"Esc on AAN acts like a click",
         "point 300 36\nkey Esc\n",
         &S::attentionSignal,
         1,
         {{302, 36, 2}, {302, 52, 0}}},
        {"Enter on drive change Toegestaan",
         "point 200 90\nkey Enter\n",
         &S::driveChangeAllowed,
         1,
         {{302, 92, 1}, {302, 108, 0}}},
        {"drive change Niet toegestaan",
         "point 170 116\nclick\n",
         &S::driveChangeAllowed,
         0,
         {{302, 92, 0}, {302, 108, 1}}},
        {"direct output AAN", "point 190 130\nclick\n", &S::directOutput, 1, {{216, 132, 1}, {216, 148, 0}}},
        {"(200,150) is direct output UIT, not help",
         "point 200 150\nclick\n",
         &S::directOutput,
         0,
         {{216, 132, 0}, {216, 148, 1}}},
        {"help AAN", "point 250 164\nkey Space\n", &S::rightButtonHelp, 1, {{302, 156, 2}, {302, 172, 0}}},
        {"help UIT", "point 250 165\nclick\n", &S::rightButtonHelp, 0, {{302, 156, 0}, {302, 172, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsRig rig;
        // An on/off setting starts at 1 - value, and the drive choice at 3, which is neither 1 nor
        // 2, so a click that does nothing cannot pass.
        rig.w.settings.*c.field = c.field == &S::driveChoice ? 3 : 1 - c.value;
        Settings expected = rig.w.settings;
        // A copy of the starting settings with this one field changed: the checks below also
        // notice a click that alters another setting.
        expected.*c.field = c.value;
        // The first Enter answers the access code, which is empty here.
        ASSERT_EQ(rig.open("key Enter\n" + std::string(c.choose) + leave), -1);
        const Settings& s = rig.w.settings;
        EXPECT_EQ(s.driveChoice, expected.driveChoice);
        EXPECT_EQ(s.attentionSignal, expected.attentionSignal);
        EXPECT_EQ(s.driveChangeAllowed, expected.driveChangeAllowed);
        EXPECT_EQ(s.directOutput, expected.directOutput);
        EXPECT_EQ(s.rightButtonHelp, expected.rightButtonHelp);
        EXPECT_EQ(s.analogPort, 769);
        EXPECT_EQ(s.digitalPort, 768);
        for (const Mark& m : c.marks) EXPECT_EQ(rig.colourAt(m.x, m.y), m.colour) << m.x << "," << m.y;
    }
}

TEST(SettingsScreen, ChoicesOutsideTheAreasChangeNothingAndEscDoesNotLeave) {
    SettingsRig rig;
    const Settings before = rig.w.settings;
    // Three points between the areas, one clicked and two with Esc. The result 0 means the screen
    // is still waiting after them.
    EXPECT_EQ(rig.open("key Enter\npoint 150 60\nclick\npoint 60 130\nkey Esc\npoint 130 80\nkey Esc\n"), 0);
    EXPECT_EQ(rig.w.settings.attentionSignal, before.attentionSignal);
    EXPECT_EQ(rig.w.settings.directOutput, before.directOutput);
    EXPECT_EQ(rig.textAt(2, 15, 12), "Instellingen");
    EXPECT_FALSE(std::filesystem::exists(rig.driveC() / settingsFile));
}

TEST(SettingsScreen, TonesFollowEveryChoiceWithTheSignalAfterIt) {
    SettingsRig rig;
    rig.w.settings.attentionSignal = 1;
    // Outside (tones), UIT (none: the signal is now off), outside (none),
    // AAN (tones again), "Hoofdmenu." (tones).
    ASSERT_EQ(rig.open("key Enter\npoint 150 60\nclick\npoint 280 50\nclick\npoint 150 60\nclick\n"
                       "point 280 36\nclick\n" +
                       leave),
              -1);
    // Five choices less the two silent ones leave three, and each choice that sounds gives one
    // event of either kind.
    EXPECT_EQ(rig.count("tone 500 1"), 3u);
    EXPECT_EQ(rig.count("tone 2000 1"), 3u);
}

TEST(SettingsScreen, TheDriveActsAtOnceAndTheFileIsWrittenOnLeaving) {
    SettingsRig rig;
    // The folder must exist and be mapped before the choice, since choosing A: makes it the
    // current drive at once.
    std::filesystem::create_directories(rig.folder / "a");
    rig.drives.map('A', rig.folder / "a");
    // This run stops inside the screen, but the world and the drives live on in the rig, so the
    // next open() starts with A: chosen.
    EXPECT_EQ(rig.open("key Enter\npoint 90 36\nclick\n"), 0);
    EXPECT_EQ(rig.w.drive.workDrive, "A:");
    EXPECT_EQ(rig.drives.currentDrive(), 0);
    EXPECT_FALSE(std::filesystem::exists(rig.driveC() / settingsFile));

    // Open again and leave: the file goes to the start drive, then A: is
    // the current drive again.
    ASSERT_EQ(rig.open("key Enter\n" + leave), -1);
    EXPECT_EQ(rig.file(settingsFile).substr(0, 61),
              "Lees en schrijf drive 1 = A: / 2 = C: / 3 = startdrive\r\n 1 \r\n");
    EXPECT_FALSE(std::filesystem::exists(rig.folder / "a" / settingsFile));
    EXPECT_EQ(rig.drives.currentDrive(), 0);
    // A single write in both runs together: the choice itself wrote nothing.
    EXPECT_EQ(rig.events("file"), std::vector<std::string>{"file WUXBMODU.INI"});
}

TEST(SettingsScreen, PortEntryFromTheScreen) {
    SettingsRig rig;
    // The digital port: Enter with no digits gives 0; then the analog port.
    ASSERT_EQ(rig.open("key Enter\npoint 130 110\nclick\nexpect 22 20 \"Geef poortnummer.\"\nkey Enter\n"
                       "point 130 90\nkey Enter\ntype 1234\nkey Enter\n" +
                       leave),
              -1);
    EXPECT_EQ(rig.w.settings.digitalPort, 0);
    // The fourth digit of 1234 is dropped.
    EXPECT_EQ(rig.w.settings.analogPort, 123);
    EXPECT_EQ(rig.textAt(12, 16, 3), "123");
    // A port number is set to the right in three columns.
    EXPECT_EQ(rig.textAt(14, 16, 3), "  0");
    // The prompt's 17 characters cover columns 20 to 36. Columns 20 to 26 must be blank again,
    // while "Hulp." from 28 and "UIT" from 34 have to be drawn anew.
    EXPECT_EQ(rig.textAt(22, 20, 7), std::string(7, ' '));  // the prompt is gone...
    EXPECT_EQ(rig.textAt(22, 28, 5), "Hulp.");              // ...and the help text it covered is back
    EXPECT_EQ(rig.textAt(22, 34, 3), "UIT");
    EXPECT_EQ(rig.colourAt(208, 170), 1);
    // The analog port comes first in the file, although the digital one was entered first.
    EXPECT_NE(rig.file(settingsFile).find("Poortnummer analoog\r\n 123 \r\nPoortnummer digitaal\r\n 0 \r\n"),
              std::string::npos);
}

TEST(PortEntry, DigitsBackspaceAndOtherKeys) {
    struct Case {
        const char* script;
        float number;
    };
    // Unlike in the access code, Backspace takes a digit away here: 12 becomes 1, and 5 makes it
    // 15. With nothing typed it does nothing. Letters, the minus sign, Up and the space bar are
    // passed over, so "7a-8" gives 78.
    const std::vector<Case> cases = {
        {"", 0},
        {"type 770\n", 770},
        {"type 1234\n", 123},
        {"type 12\nkey Backspace\ntype 5\n", 15},
        {"key Backspace\ntype 7\n", 7},
        {"type 7a-8\nkey Up\nkey Space\n", 78},
        {"type 007\n", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SettingsRig rig;
        // No entry can give -1, so a 0 below is a real answer.
        float number = -1;
        rig.run(std::string(c.script) + "key Enter\n", [&](World& w) { number = enterPortNumber(w); });
        EXPECT_EQ(number, c.number);
        // Both the prompt and the entry are wiped: three digits and the cursor after them need
        // four places.
        EXPECT_EQ(rig.textAt(22, 20, 17), std::string(17, ' '));
        EXPECT_EQ(rig.textAt(24, 22, 4), std::string(4, ' '));
    }
}

TEST(PortEntry, TheCursorBlinksOnceASecondUntilEnter) {
    SettingsRig rig;
    float number = -1;
    // The cursor stands in the place after the last digit, shown at 1.5 seconds and gone a second
    // later. After Backspace it has moved one place left, and the blank behind it shows that its
    // old place was cleared.
    const int status = rig.run("type 12\nwait 1.5\nexpect 24 22 \"12▄\"\nwait 1\nexpect 24 22 \"12  \"\n"
                               "key Backspace\nexpect 24 22 \"1▄ \"\nkey Enter\n",
                               [&](World& w) {
                                   number = enterPortNumber(w);
                                   // Three seconds are longer than a whole blink, so a cursor
                                   // still running would show up again.
                                   display::pause(w.display, 3);  // the cursor stays away after the entry
                               });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(rig.textAt(24, 22, 4), std::string(4, ' '));
}

TEST(SettingsScreen, AFailedWriteStillReturnsWithTheSettingsInMemory) {
    SettingsRig rig;
    rig.drives.mapStart(rig.folder / "gone");  // the start directory has disappeared
    testing::internal::CaptureStderr();
    // The failure is shown for two seconds.
    const int status = rig.open("key Enter\npoint 280 50\nclick\n" + leave +
                                "wait 1\nexpect 24 1 \"Schrijven mislukt: WUXBMODU.INI\"\nwait 2\n");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("WUXBMODU.INI"), std::string::npos) << err;
    EXPECT_EQ(status, -1);
    EXPECT_EQ(rig.w.settings.attentionSignal, 0);
}

}  // namespace
