/*
 * Runs the exit question, the not-ready notice, the delete question and the help pages against a
 * scripted mouse and keyboard, then checks what they leave behind. Tones and mode changes are read
 * from the world's trace, pictures from its screen, and the counts of button reads and typed keys
 * show which input was taken. Scripted keys arrive at a given key read, so a test fixes whether a
 * click or a key comes first.
 */
#include <gtest/gtest.h>

#include "disk/delete_program.h"
#include "help/help_pages.h"
#include "shell_files.h"
#include "ui/notices.h"

namespace {
const std::vector<std::string> twoTones = {"tone 500 1", "tone 2000 1"};
// Keeps the trace lines that begin with "tone", in order, so mode changes and other entries do not
// disturb the comparison.
std::vector<std::string> tones(const std::vector<std::string>& trace) {
    std::vector<std::string> t;
    for (const std::string& l : trace)
        if (l.rfind("tone", 0) == 0) t.push_back(l);
    return t;
}
// Repeats the list n times in a row: two rounds of twoTones are four lines, 500, 2000, 500, 2000.
std::vector<std::string> times(int n, const std::vector<std::string>& v) {
    std::vector<std::string> all;
    for (int i = 0; i < n; ++i) all.insert(all.end(), v.begin(), v.end());
    return all;
}
}  // namespace

// The wide notice's buttons strictly inside (54,100)-(174,114) and
// (180,100)-(300,114), at the pixels on either side of every edge.
TEST(ChoiceNotice, ButtonsAtTheirEdgePixels) {
    struct Case {
        float x, y;
        // 1 is the left button, 2 the right one, 0 neither.
        int button;
    };
    const Case cases[] = {
        {54, 107, 0},  {55, 107, 1},  {173, 107, 1}, {174, 107, 0}, {100, 100, 0}, {100, 101, 1},
        {100, 113, 1}, {100, 114, 0}, {180, 107, 0}, {181, 107, 2}, {299, 107, 2}, {300, 107, 0},
        {250, 100, 0}, {250, 101, 2}, {250, 113, 2}, {250, 114, 0}, {177, 107, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(choiceButtonAt(c.x, c.y), c.button) << c.x << "," << c.y;
}

TEST(ExitQuestion, TonesAlwaysOnOpeningAndAfterANoOnlyWithTheSignal) {
    for (int signal : {0, 1}) {
        for (const char* key : {"n", "N", "\x1b", "\r"}) {
            ShellWorld t;
            t.w.settings.attentionSignal = float(signal);
            t.keys({key});
            exitQuestion(t.w);
            // One round of tones comes with the signal off; with it on, the refusal adds a second
            // round.
            EXPECT_EQ(tones(t.trace), times(signal ? 2 : 1, twoTones)) << key;
            EXPECT_EQ(t.host.buttonReads(), 0u);
        }
    }
}

TEST(ExitQuestion, YesSelectsTheStartDriveAndEndsTheRun) {
    for (const char* key : {"J", "j"}) {
        ShellWorld t;
        StartDir c(t.drives);
        StartDir a(t.drives);
        t.drives.map('A', a.root);
        // Each StartDir maps C: to its own folder when built, so the second one took C: over; this
        // gives it back to the first.
        t.drives.map('C', c.root);
        t.w.drive.startPath = "C:\\";
        // The run starts on A:, so ending on drive 2 shows that the question itself switched to
        // the drive of startPath.
        t.drives.selectDrive(0);
        t.backend.buttons = {1, 0, 1, 0};  // clicks are not read
        // The key arrives only at the fourth key read, which leaves the question several polls in
        // which it could have read the waiting clicks.
        t.typeSlowly({key}, 3);
        try {
            exitQuestion(t.w);
            // Reached only if exitQuestion returns, since ending the run is an exception.
            ADD_FAILURE() << "the run did not end";
        } catch (const platform::RunEnd& end) {
            EXPECT_EQ(end.status, 0);
        }
        EXPECT_EQ(t.drives.currentDrive(), 2);
        EXPECT_EQ(t.host.buttonReads(), 0u);
    }
}

TEST(NotReadyNotice, ClosedByAnySelectionWithTonesOnlyWhenSignalled) {
    ShellWorld t;
    t.backend.buttons = {1, 0};
    notReadyNotice(t.w);
    EXPECT_TRUE(tones(t.trace).empty());
    EXPECT_EQ(t.pixel(52, 80), 2);  // the frame
    EXPECT_EQ(t.pixel(160, 100), 2);

    ShellWorld s;
    s.w.settings.attentionSignal = 1;
    s.keys({"\r"});
    notReadyNotice(s.w);
    EXPECT_EQ(tones(s.trace), twoTones);
}

namespace {
struct DeleteCase {
    const char* what;
    float x, y;
    std::vector<int> buttons;
    std::vector<std::string> keys;
    float signal;
    bool deleted;
    // Rounds of twoTones, not single tones: only a deletion with the signal on gives two.
    int toneCount;
};
}  // namespace

TEST(DeleteProgram, ChoiceByAreaOrKey) {
    const DeleteCase cases[] = {
        {"key W", 100, 150, {}, {"w"}, 0, true, 1},
        {"key W with the signal", 100, 150, {}, {"W"}, 1, true, 2},
        {"key N", 100, 150, {}, {"n"}, 1, false, 1},
        {"click in the delete area", 100, 107, {1, 0}, {}, 0, true, 1},
        {"click in the keep area", 250, 107, {1, 0}, {}, 0, false, 1},
        {"click on the edge is ignored", 54, 107, {1, 0}, {"n"}, 0, false, 1},
        {"click between the areas is ignored", 177, 107, {1, 0}, {"w"}, 0, true, 1},
        {"Esc is ignored", 100, 150, {}, {"\x1b", "n"}, 0, false, 1},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShellWorld t;
        t.w.settings.attentionSignal = c.signal;
        t.w.program.name = "PROEF1";
        t.w.program.currentStep = 7;
        t.w.program.step(1).actionKind = 7;
        t.w.pointer.x = t.w.pointer.prevX = c.x;
        t.w.pointer.y = t.w.pointer.prevY = c.y;
        t.backend.buttons = c.buttons;
        // The first key comes at key read 4 and the second at 9, so a scripted click is handled
        // before any key. In the edge and between rows the key must then make the choice the click
        // did not.
        for (size_t i = 0; i < c.keys.size(); ++i) t.backend.keysAt.emplace_back(4 + 5 * i, c.keys[i]);
        deleteProgram(t.w);
        EXPECT_EQ(t.w.program.name, c.deleted ? "" : "PROEF1");
        // The step starts with 7 in both fields so that a deletion, which leaves 0 here and 1 in
        // currentStep, can be told from a kept program.
        EXPECT_EQ(t.w.program.step(1).actionKind, c.deleted ? 0 : 7);
        EXPECT_EQ(t.w.program.currentStep, c.deleted ? 1 : 7);
        EXPECT_EQ(tones(t.trace), times(c.toneCount, twoTones));
        // An ignored Esc must be followed by the second key, so that row needs both typed; a
        // choice made too early would leave keys over.
        EXPECT_EQ(t.backend.typed, c.keys.size());
    }
}

namespace {
// Opens help from drive C: with drive choice 1, so a test can see the switch to A:. The hook
// copies the text screen while a page waits, because the screen is back in graphics once
// showHelpPage returns. The world is declared before the folder, whose constructor needs its
// drives.
struct HelpTest : testing::Test {
    HelpTest() {
        t.drives.map('A', dir.root);
        t.w.drive.workDrive = "C:";
        t.w.settings.driveChoice = 1;
        // The page as it stands when the wait begins.
        t.backend.onService = [this](platform::Host& h) {
            // No copy is made before the first key read, when the page may still be half drawn,
            // and there are never more copies than key reads.
            if (h.screen().mode == platform::Mode::Text && h.keyReads() > 0 && pages.size() < h.keyReads())
                pages.push_back(h.screen());
        };
    }
    ShellWorld t;
    StartDir dir{t.drives};
    std::vector<platform::Framebuffer> pages;
};
}  // namespace

TEST_F(HelpTest, FrameTextsAndReturnToGraphics) {
    t.typeSlowly({"\x1b", "x", " "});
    showHelpPage(t.w, HelpPage::Overview);
    ASSERT_FALSE(pages.empty());
    const platform::Framebuffer& p = pages.front();
    EXPECT_EQ(t.backend.typed, 3u);  // Esc and other keys do not close a page
    // cell counts rows and columns from 0, textAt from 1: textAt row 25, column 50 begins at
    // cell(24, 49).
    EXPECT_EQ(p.cell(0, 0).ch, 201);
    EXPECT_EQ(p.cell(0, 1).ch, 205);
    EXPECT_EQ(p.cell(0, 79).ch, 187);
    EXPECT_EQ(p.cell(2, 0).ch, 204);
    EXPECT_EQ(p.cell(2, 79).ch, 185);
    EXPECT_EQ(p.cell(8, 79).ch, 186);
    EXPECT_EQ(p.cell(9, 0).ch, 200);
    EXPECT_EQ(p.cell(9, 79).ch, 188);
    // The upper box covers rows 0 to 9 with a frame of colour 11, the lower one rows 10 to 23 with
    // colour 14. The texts checked inside use the other box's colour.
    EXPECT_EQ(p.cell(0, 0).fg, 11);
    EXPECT_EQ(p.cell(10, 0).ch, 201);
    EXPECT_EQ(p.cell(10, 0).fg, 14);
    EXPECT_EQ(p.cell(23, 79).ch, 188);
    EXPECT_EQ(textAt(p, 25, 50, 27), "Druk muistoets of spatie...");
    EXPECT_EQ(p.cell(24, 49).fg, 15);
    EXPECT_EQ(textAt(p, 2, 10, 43), "Hulppagina   Invoeren / O V E R Z I C H T. ");
    EXPECT_EQ(p.cell(1, 9).fg, 15);
    EXPECT_EQ(textAt(p, 22, 4, 32), "van de optie  UITVOER / PRINTER.");
    EXPECT_EQ(p.cell(21, 3).fg, 11);
    EXPECT_EQ(textAt(p, 4, 4, 10), "De optie O");
    EXPECT_EQ(p.cell(3, 3).fg, 14);
    EXPECT_EQ(t.host.screen().mode, platform::Mode::Graphics);
    EXPECT_EQ(t.w.drive.workDrive, "A:");
    EXPECT_EQ(t.drives.currentDrive(), 0);
}

TEST_F(HelpTest, SettingsHelpNeedsTwoSelections) {
    // The right button is pressed at the second button read and released at the third, which turns
    // the first page. Enter comes only at key read 21 and closes the second.
    t.backend.buttons = {0, 2, 0};  // a right click turns the page too
    t.w.settings.rightButtonHelp = 1;
    t.typeSlowly({"\r"}, 20);
    showHelpPage(t.w, HelpPage::Settings);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(textAt(pages.front(), 2, 10, 13), "Hulppagina   ");
    EXPECT_EQ(textAt(pages.back(), 2, 10, 16), "Hulppagina II  I");
    EXPECT_EQ(textAt(pages.back(), 4, 4, 10), "          ");  // the upper box stays empty
    EXPECT_EQ(t.backend.typed, 1u);
    int textModes = 0;
    for (const std::string& l : t.trace) textModes += l == "mode text";
    // The text mode is set once for each of the two pages.
    EXPECT_EQ(textModes, 2);
    EXPECT_EQ(t.trace.back(), "mode graphics");
}
