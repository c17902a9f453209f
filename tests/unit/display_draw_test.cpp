#include <gtest/gtest.h>

#include "display_host.h"

using namespace display;

TEST(DrawStrings, BlankMoveDrawsNothingAndNReturnsThePen) {
    TestDisplay t(Mode::Graphics);
    draw(t.d, "BM100,100");
    EXPECT_EQ(t.count(3), 0);
    draw(t.d, "NU8");
    EXPECT_EQ(t.count(3), 9);
    EXPECT_EQ(t.fb().pixel(100, 92), 3);
    EXPECT_EQ(t.d.penX, 100);
    EXPECT_EQ(t.d.penY, 100);
    draw(t.d, "R5");  // the next string goes on from the pen
    EXPECT_EQ(t.fb().pixel(105, 100), 3);
    EXPECT_EQ(t.d.penX, 105);
}

TEST(DrawStrings, TurnAngleTurnsStepsAndRelativeMovesCounterClockwise) {
    TestDisplay t(Mode::Graphics);
    draw(t.d, "TA90 BM100,100 U10");
    EXPECT_EQ(t.fb().pixel(90, 100), 3);  // up turned by 90 degrees is left
    EXPECT_EQ(t.fb().pixel(100, 90), 0);
    EXPECT_EQ(t.d.penX, 90);
    EXPECT_EQ(t.d.penY, 100);

    // Scale and turn apply to relative moves; an absolute move is neither scaled nor turned.
    draw(t.d, "S8 TA90 BM50,50 BM+5,+0");
    EXPECT_DOUBLE_EQ(t.d.penX, 50);
    EXPECT_DOUBLE_EQ(t.d.penY, 40);
    draw(t.d, "TA0 BR3");
    EXPECT_DOUBLE_EQ(t.d.penX, 56);  // the scale persists: 3 units of 2 pixels
    draw(t.d, "BM70,70");
    EXPECT_DOUBLE_EQ(t.d.penX, 70);

    draw(t.d, "S4 ta52.5 c1 bm 100 , 150 u10");  // fractions, lower case and blanks
    EXPECT_EQ(t.fb().pixel(92, 144), 1);         // 10 sin 52.5 = 7.93 left, 10 cos 52.5 = 6.09 up
    EXPECT_EQ(t.d.drawColour, 1);
}

TEST(DrawStrings, ClearingTheScreenEndsTurnAndScaleButKeepsTheColour) {
    TestDisplay t(Mode::Graphics);
    draw(t.d, "C1 TA125 S8 BM65,150 U18");  // a needle left turned
    clearScreen(t.d);
    draw(t.d, "BM100,100 U10 R4");
    EXPECT_EQ(t.fb().pixel(100, 90), 1);
    EXPECT_EQ(t.fb().pixel(104, 90), 1);
    EXPECT_EQ(t.count(1), 15);
}

TEST(DrawStrings, PenIsSharedWithPointsAndColourPersists) {
    TestDisplay t(Mode::Graphics);
    draw(t.d, "C2BM10,10");
    draw(t.d, "R4");
    for (int x = 10; x <= 14; ++x) EXPECT_EQ(t.fb().pixel(x, 10), 2);
    pset(t.d, 30, 30, 1);
    draw(t.d, "D2M+3,+0");
    EXPECT_EQ(t.fb().pixel(30, 32), 2);
    EXPECT_EQ(t.fb().pixel(33, 32), 2);
    EXPECT_EQ(t.count(2), 5 + 3 + 3);  // the line down starts on the point itself

    // Diagonal steps, and a dashed line built from blank and drawn steps.
    draw(t.d, "BM200,100 E2 F2 G2 H2");
    EXPECT_EQ(t.fb().pixel(202, 98), 2);
    EXPECT_EQ(t.fb().pixel(204, 100), 2);
    EXPECT_EQ(t.fb().pixel(202, 102), 2);
    draw(t.d, "BM0,150 r2br2r2");
    EXPECT_EQ(t.fb().pixel(3, 150), 0);
    EXPECT_EQ(t.fb().pixel(5, 150), 2);
}

TEST(DrawStrings, UnderALogicalWindowMovesAreScreenPixels) {
    TestDisplay t(Mode::Mono);
    window(t.d, 0, 0, 639, 349);
    // The mono hand pointer: drawn in pixels, then painted from a logical point inside it.
    draw(t.d, "S3BM10,5M+6,+23M+18,-7M10,5");
    EXPECT_EQ(t.fb().pixel(10, 5), 1);
    EXPECT_EQ(t.fb().pixel(15, 22), 1);  // 10 + 6 x 3/4, 5 + 23 x 3/4, rounded
    paint(t.d, 12, 15, 1, 1);
    EXPECT_EQ(t.fb().pixel(13, 9), 1);
    EXPECT_LT(t.count(1), 300);  // the fill stays inside the outline

    // The pen is the current point of the other operations, in their units.
    pset(t.d, 100, 175, 1);
    draw(t.d, "S4BD10");
    EXPECT_DOUBLE_EQ(t.d.penX, 100);
    EXPECT_NEAR(t.d.penY, 175 + 10 * 349.0 / 199, 1e-9);
}
