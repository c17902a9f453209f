/*
 * Draws shapes with the display's graphics calls and checks the pixels that end up in the
 * framebuffer. Each test makes its own display in the mode it needs, then counts the pixels of a
 * colour or measures their extent with boundsOf, using different colours to tell shapes apart. The
 * order of calls within a test matters, since the pen, the logical window and the pixels already
 * drawn carry over to the next call.
 */
#include <gtest/gtest.h>

#include <climits>

#include "display_host.h"

using namespace display;

namespace {
struct Bounds {
    // Starts inside out, so the first pixel found sets all four. A colour that is not on the
    // screen leaves it so, and max - min would then overflow: measure only a colour that has been
    // drawn.
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
};
Bounds boundsOf(const platform::Framebuffer& fb, uint8_t colour) {
    Bounds b;
    for (int y = 0; y < fb.height; ++y)
        for (int x = 0; x < fb.width; ++x)
            if (fb.pixel(x, y) == colour) {
                b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
                b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
            }
    return b;
}
}  // namespace

TEST(Graphics, CircleIsFlattenedByTheAspectOfTheMode) {
    const struct {
        Mode mode;
        double cx, cy, r;
        int wide, high;
    } cases[] = {
        {Mode::Graphics, 160, 100, 60, 120, 100},  // 5/6
        {Mode::Wide, 320, 175, 96, 192, 140},      // 4/3 x 350/640 = 0.729
    };
    // r is the horizontal radius, and the vertical one is r times the aspect: 60 x 5/6 = 50, so
    // 100 high, and 96 x 0.729 = 70, so 140 high.
    for (const auto& c : cases) {
        TestDisplay t(c.mode);
        circle(t.d, c.cx, c.cy, c.r, 3);
        const Bounds b = boundsOf(t.fb(), 3);
        EXPECT_EQ(b.maxX - b.minX, c.wide);
        EXPECT_EQ(b.maxY - b.minY, c.high);
        EXPECT_EQ(b.minX, c.cx - c.r);
        EXPECT_EQ(t.d.penX, c.cx);  // the centre becomes the current point
        EXPECT_EQ(t.d.penY, c.cy);
    }
}

TEST(Graphics, ArcRunsCounterClockwiseAndThroughZeroWhenEndIsBelowStart) {
    TestDisplay t(Mode::Graphics);
    arc(t.d, 100, 100, 30, 1, 0, 3.14159 / 2);  // the upper right quarter
    Bounds b = boundsOf(t.fb(), 1);
    EXPECT_EQ(b.minX, 100);
    EXPECT_EQ(b.maxX, 130);
    EXPECT_EQ(b.minY, 75);
    EXPECT_EQ(b.maxY, 100);

    // The arc runs from 5.5 past 2 pi to 0.8. Both ends lie near x 221; going the other way round
    // would reach x 170.
    arc(t.d, 200, 100, 30, 2, 5.5, 0.8);  // through angle 0: only the right side
    b = boundsOf(t.fb(), 2);
    EXPECT_EQ(b.maxX, 230);
    EXPECT_GT(b.minX, 215);
}

TEST(Graphics, LinesIncludeBothEndsAndBoxesTakeCornersInAnyOrder) {
    TestDisplay t(Mode::Graphics);
    line(t.d, 0, 0, 5, 2, 1);
    EXPECT_EQ(t.count(1), 6);
    EXPECT_EQ(t.fb().pixel(0, 0), 1);
    EXPECT_EQ(t.fb().pixel(5, 2), 1);
    EXPECT_EQ(t.d.penX, 5);

    fillBox(t.d, 25, 25, 22, 22, 2);
    EXPECT_EQ(t.count(2), 16);
    EXPECT_EQ(t.fb().pixel(22, 22), 2);
    EXPECT_EQ(t.fb().pixel(25, 25), 2);

    box(t.d, 60, 40, 50, 30, 3);
    // Eleven pixels a side with the corners counted once: 4 x 10.
    EXPECT_EQ(t.count(3), 40);
    EXPECT_EQ(t.fb().pixel(55, 35), 0);

    pset(t.d, 10.6, 20.4, 1);  // fractions go to the nearest pixel
    EXPECT_EQ(t.fb().pixel(11, 20), 1);
    EXPECT_EQ(point(t.d, 11, 20), 1);
    EXPECT_EQ(point(t.d, 320, 0), -1);
    EXPECT_EQ(point(t.d, 0, -1), -1);
}

TEST(Graphics, OffScreenCoordinatesAreClippedSilently) {
    TestDisplay t(Mode::Graphics);
    line(t.d, -10, 5, 1e9, 5, 1);
    EXPECT_EQ(t.count(1), 320);
    fillBox(t.d, -5, -1e12, 1e12, 3, 2);
    EXPECT_EQ(t.count(2), 4 * 320);
    // 1e30 does not fit an int, so the limits have to be applied before the conversion to a pixel
    // position.
    pset(t.d, 1e30, -1e30, 3);
    circle(t.d, -1000, -1000, 5, 3);
    paint(t.d, 400, 10, 3, 1);
    EXPECT_EQ(t.count(3), 0);
    TestDisplay text(Mode::Text);  // no pixels in the text mode: nothing drawn, nothing broken
    line(text.d, 0, 0, 10, 10, 1);
    paint(text.d, 1, 1, 2, 3);
    EXPECT_EQ(point(text.d, 1, 1), -1);
}

TEST(Graphics, PaintFillsTheEnclosedAreaUpToTheBorderColour) {
    TestDisplay t(Mode::Graphics);
    box(t.d, 10, 10, 30, 30, 1);
    pset(t.d, 20, 20, 2);  // another colour inside is painted over
    paint(t.d, 20, 15, 3, 1);
    EXPECT_EQ(t.count(3), 19 * 19);
    EXPECT_EQ(t.fb().pixel(20, 20), 3);
    EXPECT_EQ(t.fb().pixel(9, 20), 0);
    EXPECT_EQ(t.count(1), 80);

    paint(t.d, 10, 10, 2, 1);  // from a border pixel: nothing
    EXPECT_EQ(t.count(2), 0);

    // A diagonal outline holds a fill that spreads to the four neighbours.
    line(t.d, 100, 10, 110, 20, 1);
    line(t.d, 110, 20, 100, 30, 1);
    line(t.d, 100, 30, 90, 20, 1);
    line(t.d, 90, 20, 100, 10, 1);
    paint(t.d, 100, 20, 2, 1);
    EXPECT_EQ(t.fb().pixel(100, 12), 2);
    EXPECT_EQ(t.fb().pixel(100, 9), 0);
    EXPECT_EQ(t.fb().pixel(89, 20), 0);
    EXPECT_EQ(t.fb().pixel(111, 20), 0);
    // The corner at x 90 belongs to the outline, so the fill starts at 91.
    EXPECT_EQ(boundsOf(t.fb(), 2).minX, 91);
}

TEST(Graphics, PaintCoversTheWholeScreen) {
    TestDisplay t(Mode::Wide);
    paint(t.d, 320, 175, 5, 1);
    EXPECT_EQ(t.count(5), 640 * 350);
}

TEST(Graphics, MonoWindowScalesLogicalCoordinates) {
    TestDisplay t(Mode::Mono);
    window(t.d, 0, 0, 639, 349);
    pset(t.d, 639, 349, 14);  // any colour but 0 is the one colour of the mode
    EXPECT_EQ(t.fb().pixel(639, 199), 1);
    // 349 logical steps go onto 199 pixel steps: 175 x 199 / 349 = 99.8, pixel row 100.
    pset(t.d, 320, 175, 1);
    EXPECT_EQ(t.fb().pixel(320, 100), 1);
    EXPECT_EQ(point(t.d, 320, 175), 1);
    setMode(t.d, Mode::Mono);  // a mode switch ends the window
    pset(t.d, 10, 150, 1);
    // With the window still on, 150 would land on row 86.
    EXPECT_EQ(t.fb().pixel(10, 150), 1);
}
