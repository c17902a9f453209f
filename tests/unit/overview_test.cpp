/*
 * Feeds scripted keys to the step listing in a fake world and compares the text screens it draws
 * with expected rows, cell by cell. Each test fills in its program steps first, since run() plays
 * the whole key script at once, and then reads the saved screens. Screen 0 is the picture before
 * the first key, and screen i + 1 shows what key i did. The small helpers build the expected rows,
 * counted from 1 like the screen positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/overview.h"
#include "scripted_keys.h"
#include "world_fixture.h"

namespace {

const std::string up = scanKey('H'), down = scanKey('P'), pageUp = scanKey('I'), pageDown = scanKey('Q'), esc = "\x1b";

// Runs the overview over the keys; the screens before each key are kept.
struct OverviewRun : FakeWorld<ScriptedKeys> {
    explicit OverviewRun(std::vector<std::string> keys) : FakeWorld(std::move(keys)) {
        // Together these two settings lead to the work drive "C:" that the first test expects
        // after Esc.
        w.settings.driveChoice = 2;
        w.drive.startPath = "C:\\";
    }
    void run() { runOverview(w); }
};

// A row of a text screen (1-based) as its characters.
std::string row(const platform::Framebuffer& fb, int r) { return textAt(fb, r, 1, size_t(fb.columns)); }

// Takes 1-based positions as row() does, while cell() counts from 0.
int colour(const platform::Framebuffer& fb, int r, int c) { return fb.cell(r - 1, c - 1).fg; }

// The step number shown in the first listing row.
int firstShown(const platform::Framebuffer& fb) { return std::stoi(row(fb, 6).substr(2, 4)); }

const std::string v = "\xBA";
std::string blanks(size_t n) { return std::string(n, ' '); }
// The widths add up to the full 80 columns: 1 + 6 + 1 + 35 + 1 + 35 + 1.
std::string rule(char left, char join, char right) {
    return left + std::string(6, '\xCD') + join + std::string(35, '\xCD') + join + std::string(35, '\xCD') + right;
}
// The caller pads each part to the width in its name, or the row misses 80 columns: 1 + 6 + 1 + 1
// + 34 + 1 + 2 + 33 + 1.
std::string listingRow(const std::string& number6, const std::string& cond34, const std::string& act33) {
    return v + number6 + v + " " + cond34 + v + "  " + act33 + v;
}

}  // namespace

TEST(Overview, FrameListingAndColours) {
    OverviewRun o({esc});
    o.w.program.name = "PROEF1";
    Step& s1 = o.w.program.step(1);
    // The wait is held in tenths of a second: 25 must read as 2.5.
    s1.conditionKind = 1, s1.conditionValue = 25, s1.actionKind = 7, s1.actionValue = 10;
    Step& s2 = o.w.program.step(2);
    // For this condition the mode field holds the step to jump to, 12.
    s2.conditionKind = 5, s2.conditionValue = 4, s2.conditionMode = 12, s2.actionKind = 6, s2.actionValue = 1;
    o.w.program.step(4).actionKind = 8, o.w.program.step(4).actionValue = 99;  // behind an empty step
    o.run();

    const platform::Framebuffer& fb = o.backend.screens.at(0);
    ASSERT_EQ(fb.mode, platform::Mode::Text);
    EXPECT_EQ(row(fb, 1), "\xC9" + std::string(78, '\xCD') + "\xBB");
    EXPECT_EQ(row(fb, 2), v + " Wuxbmuis.exe overzicht.     Programmanaam : PROEF1    " + blanks(23) + v);
    EXPECT_EQ(row(fb, 3), rule('\xCC', '\xCB', '\xB9'));
    EXPECT_EQ(row(fb, 4), v + " Stap " + v + "  VOORWAARDE" + blanks(23) + v + "  UITVOER" + blanks(26) + v);
    EXPECT_EQ(row(fb, 5), rule('\xCC', '\xCE', '\xB9'));
    EXPECT_EQ(row(fb, 6), listingRow("  1   ", " 2.5 Seconden wachten.            ", "Digitaal uit  10" + blanks(17)));
    EXPECT_EQ(row(fb, 7), listingRow("  2   ", " Als TELLER 4 is, naar stap 12.   ", "Ga naar stap  1" + blanks(18)));
    EXPECT_EQ(row(fb, 8), listingRow("  3   ", blanks(34), blanks(33)));
    EXPECT_EQ(row(fb, 9), listingRow("  4   ", blanks(34), "Analoog  uit  99" + blanks(17)));
    EXPECT_EQ(row(fb, 22), listingRow("  17  ", blanks(34), blanks(33)));
    EXPECT_EQ(row(fb, 23), rule('\xCC', '\xCA', '\xB9'));
    EXPECT_EQ(row(fb, 24), v + " Page UP / Page DOWN     Pijl OMHOOG / Pijl OMLAAG   ESC" + blanks(22) + v);
    EXPECT_EQ(row(fb, 25), "\xC8" + std::string(78, '\xCD') + "\xBC");

    // Row, column, foreground. Column 57 of row 2 is the first cell past the 55 characters of
    // title text, so it has the frame's colour again.
    const std::vector<std::tuple<int, int, int>> colours = {
        {1, 1, 10},  {2, 1, 10},  {2, 2, 14},  {2, 50, 14}, {2, 57, 10}, {2, 80, 10}, {4, 3, 11},   {4, 8, 10},
        {4, 11, 14}, {4, 44, 10}, {4, 47, 15}, {6, 4, 11},  {6, 12, 14}, {6, 50, 15}, {24, 10, 10}, {25, 80, 10}};
    for (auto [r, c, fg] : colours) EXPECT_EQ(colour(fb, r, c), fg) << "row " << r << " column " << c;

    // Esc leaves through the text mode to a cleared graphics screen on the chosen drive.
    EXPECT_EQ(o.host.screen().mode, platform::Mode::Graphics);
    EXPECT_EQ(o.w.drive.workDrive, "C:");
}

TEST(Overview, KeysPageThroughAllSteps) {
    struct Press {
        std::string key;
        int first;  // first step shown after it
    };
    const std::vector<Press> presses = {
        {up, 1},        {pageUp, 1},    {down, 2},      {"P", 3},  {"x", 3},       {pageUp, 1},    {pageDown, 17},
        {pageDown, 33}, {pageDown, 49}, {pageDown, 65}, {"H", 64}, {pageDown, 80}, {pageDown, 83}, {down, 83},
        {pageDown, 83}, {pageUp, 67},   {"I", 51},      {"Q", 67}, {pageDown, 83}, {"h", 83},
    };
    std::vector<std::string> keys;
    for (const Press& p : presses) keys.push_back(p.key);
    // Besides ending the run, Esc yields the screen that shows the effect of the last press.
    keys.push_back(esc);
    OverviewRun o(keys);
    o.w.program.step(99).actionKind = 6;
    o.w.program.step(99).actionValue = 1;
    o.run();

    ASSERT_EQ(o.backend.screens.size(), keys.size());
    EXPECT_EQ(firstShown(o.backend.screens[0]), 1);
    for (size_t i = 0; i < presses.size(); ++i)
        EXPECT_EQ(firstShown(o.backend.screens[i + 1]), presses[i].first) << "after key " << i;
    // the last page ends with step 99
    EXPECT_EQ(row(o.backend.screens.back(), 22), listingRow("  99  ", blanks(34), "Ga naar stap  1" + blanks(18)));
}

// Step 1 fills both text columns, so leftovers would show in the blank row of step 2.
TEST(Overview, RowsOfAnEarlierPageDoNotShowThrough) {
    OverviewRun o({down, esc});
    Step& s1 = o.w.program.step(1);
    s1.conditionKind = 2, s1.conditionValue = 255, s1.actionKind = 10, s1.robotProgramName = "ARM1";
    o.run();
    // step 2, empty, now stands where step 1 stood
    EXPECT_EQ(row(o.backend.screens[1], 6), listingRow("  2   ", blanks(34), blanks(33)));
}
