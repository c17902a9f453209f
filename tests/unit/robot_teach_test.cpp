// The teach screen driven by pointer scripts: its joint, speed and step and
// teach command regions, the marks and highlights, and the row table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "robot/robot_screen.h"
#include "robot/teach_screen.h"
#include "robot_fixtures.h"
#include "test_rig.h"

namespace {

void openTeachScreen(World& w) {
    selectRobotScreen(w);
    makeRobotImages(w);
    drawTeachScreen(w);
    teach(w);
}

struct Teach : TestRig {
    // Runs the teach screen with the script; true when HOOFDMENU. ended it.
    bool run(const std::string& script) { return TestRig::run(script, openTeachScreen) == -1; }
    int pixel(int x, int y) { return host.screen().pixel(x, y); }
    std::vector<std::string> sent() const { return events("lpt beep"); }
};

const std::string hoofdmenu = "point 500 130\nclick\n";
const std::string leer = "point 500 20\nclick\n";
constexpr int highlight = 12;

// Inside the mark of speed row n (the rows start at y 29 + 14n), beside the digit.
int speedMarkPixel(Teach& t, int n) { return t.pixel(255, 29 + 14 * n + 4); }
int stepMarkPixel(Teach& t, int n) { return t.pixel(330, 29 + 14 * n + 4); }

}  // namespace

TEST(TeachScreen, EntryShowsZeroCountersAndOneTableLine) {
    Teach t;
    t.w.arm.baseCount = 50;
    t.w.arm.gripperOpen = 1;
    EXPECT_TRUE(t.run(hoofdmenu));
    // (The table's lines run through the cells between the texts.)
    EXPECT_EQ(t.textAt(2, 2, 5) + t.textAt(2, 12, 6), "BASIS    +0");
    EXPECT_EQ(t.textAt(12, 2, 7) + t.textAt(12, 12, 6), "GRIJPER DICHT");
    EXPECT_EQ(
        t.textAt(24, 5, 2) + t.textAt(24, 11, 6) + t.textAt(24, 47, 6) + t.textAt(24, 58, 5) + t.textAt(24, 67, 2),
        " 1    +0    +0DICHT 3");
    EXPECT_EQ(t.textAt(22, 5, 2) + t.textAt(22, 11, 6), "        ");
    EXPECT_EQ(t.textAt(16, 2, 7), "STAP No");
    EXPECT_EQ(t.sent(), lptLines({"S3"}));
    EXPECT_EQ(t.w.robotProgram.rowCount, 0);  // nothing recorded: the program as it was
}

TEST(TeachScreen, JointButtonsMoveAndShowTheCounters) {
    Teach t;
    EXPECT_TRUE(t.run("point 195 20\nclick\nclick\n"  // BASIS R twice
                      "point 160 160\nclick\n"        // GRIJPER O
                      "point 165 110\nclick\n" +      // POLS L
                      hoofdmenu));
    EXPECT_EQ(t.sent(), lptLines({"S3", "M 10 ,0,0,0,0,0", "M 10 ,0,0,0,0,0", "O", "M0,0,0, 10 ,-10 ,0"}));
    EXPECT_EQ(t.textAt(2, 13, 5), "  +20");
    EXPECT_EQ(t.textAt(8, 13, 5), "  +10");
    EXPECT_EQ(t.textAt(10, 13, 5), "  -10");
    EXPECT_EQ(t.textAt(12, 13, 5), "OPEN ");
}

TEST(TeachScreen, TheBandEdgesOfTheJointTable) {
    // y = 8 is above the first band on both sides: a beep only.
    Teach t;
    EXPECT_TRUE(t.run("point 160 8\nclick\npoint 200 8\nclick\n"
                      "point 160 36\nclick\n"    // still BASIS: L
                      "point 200 37\nclick\n" +  // SCHOUDER: L
                      hoofdmenu));
    EXPECT_EQ(t.sent(), std::vector<std::string>({lptLines({"S3"})[0], "beep", "beep", lptLines({"M-10 ,0,0,0,0,0"})[0],
                                                  lptLines({"M0,-10 ,0,0,0,0"})[0]}));
}

TEST(TeachScreen, SpeedAndStepMarks) {
    Teach t;
    EXPECT_TRUE(t.run("point 300 100\nclick\n"  // speed 5
                      "point 350 100\nclick\n"  // step size 200
                      "point 195 20\nclick\n"
                      "point 260 60\nclick\nclick\n" +  // speed 2 twice
                      hoofdmenu));
    EXPECT_EQ(t.sent(), lptLines({"S3", "S 5 ", "M 200 ,0,0,0,0,0", "S 2 ", "S 2 "}));
    EXPECT_EQ(speedMarkPixel(t, 3), 0);
    EXPECT_EQ(speedMarkPixel(t, 5), 0);
    EXPECT_EQ(speedMarkPixel(t, 2), highlight);
    EXPECT_EQ(stepMarkPixel(t, 2), 0);
    EXPECT_EQ(stepMarkPixel(t, 5), highlight);
    EXPECT_EQ(t.w.arm.speed, 2);
}

TEST(TeachScreen, RecordedRowsFillTheTableUpwards) {
    Teach t;
    EXPECT_TRUE(t.run("point 195 20\nclick\n" + leer + "point 300 100\nclick\n" + leer + leer + hoofdmenu));
    EXPECT_EQ(t.textAt(18, 5, 2), " 1");
    EXPECT_EQ(t.textAt(18, 11, 6), "   +10");
    EXPECT_EQ(t.textAt(18, 67, 2), " 3");
    EXPECT_EQ(t.textAt(20, 5, 2), " 2");
    EXPECT_EQ(t.textAt(20, 11, 6), "    +0");
    EXPECT_EQ(t.textAt(20, 67, 2), " 5");
    EXPECT_EQ(t.textAt(22, 5, 2), " 3");
    EXPECT_EQ(t.textAt(24, 5, 2), " 4");
    EXPECT_EQ(t.textAt(24, 67, 2), " 5");  // set by the HOOFDMENU. click
    // Saving now writes four rows: the fourth is the one being taught.
    EXPECT_EQ(t.w.robotProgram.rowCount, 4);
    EXPECT_EQ(t.w.robotProgram.currentRow, 4);
}

TEST(TeachScreen, HighlightsFollowThePointerOverTheirButtons) {
    Teach t;
    // The pointer stops at (200, 40): the joint highlight on SCHOUDER's right
    // button (182, 38), left of the hand.
    t.run("point 200 40\nwait 0.1\n");
    EXPECT_EQ(t.pixel(183, 59), highlight);
    EXPECT_EQ(t.pixel(153, 59), 0);
    Teach u;
    u.run("point 200 40\npoint 300 200\nwait 0.1\n");
    EXPECT_EQ(u.pixel(183, 59), 0);
    Teach v;
    v.run("point 540 70\nwait 0.1\n");  // TOETS.....: (470, 66)
    EXPECT_EQ(v.pixel(471, 87), highlight);
    EXPECT_EQ(v.pixel(471, 59), 0);
}
