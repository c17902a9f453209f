#include <gtest/gtest.h>

#include "platform/screen/presentation.h"

namespace {

using namespace platform;

TEST(Presentation, FourThreeWithWholeMultiplesWhereTheyFit) {
    struct Case {
        int winW, winH, modeW;
        Viewport want;
    };
    const Case cases[] = {
        {640, 480, 320, {0, 0, 640, 480}},     // graphics twice over
        {640, 480, 640, {0, 0, 640, 480}},     // text, wide and mono modes once
        {1024, 768, 320, {32, 24, 960, 720}},  // three times, letterboxed
        {1024, 768, 640, {192, 144, 640, 480}},
        {1920, 1080, 640, {320, 60, 1280, 960}},
        {1920, 1080, 320, {320, 60, 1280, 960}},
        {500, 300, 640, {50, 0, 400, 300}},  // smaller than the mode: largest 4:3 area
        {400, 600, 640, {0, 150, 400, 300}},
    };
    for (const Case& c : cases) {
        const Viewport v = fitFourThree(c.winW, c.winH, c.modeW);
        EXPECT_EQ(v, c.want) << c.winW << "x" << c.winH << " mode " << c.modeW << ": " << v.x << "," << v.y << " "
                             << v.w << "x" << v.h;
    }
}

TEST(Presentation, NearestNeighbourIntoTheViewport) {
    // 2 x 2 image into a 4 x 3 viewport at (1, 1) of a 6 x 5 surface.
    platform::RgbImage image{2, 2, {1, 2, 3, 4}};
    std::vector<uint32_t> surface(6 * 5, 9);
    scaleInto(image, {1, 1, 4, 3}, surface.data(), 6 * 4);
    const std::vector<uint32_t> want = {
        9, 9, 9, 9, 9, 9, 9, 1, 1, 2, 2, 9, 9, 1, 1, 2, 2, 9, 9, 3, 3, 4, 4, 9, 9, 9, 9, 9, 9, 9,
    };
    EXPECT_EQ(surface, want);
}

TEST(Presentation, MotionInModePixelsKeepsTheFraction) {
    // 320 x 200 graphics shown at 960 x 720: three window pixels across make
    // one mode pixel, 3.6 down make one.
    MotionScaler m;
    const Viewport view{32, 24, 960, 720};
    int dx, dy, sumX = 0, sumY = 0;
    for (int i = 0; i < 9; ++i) {
        m.convert(1, 1, 320, 200, view, dx, dy);
        sumX += dx;
        sumY += dy;
    }
    EXPECT_EQ(sumX, 3);
    EXPECT_EQ(sumY, 2);
    // Half a pixel down was left over: 10 pixels up bring it to 9.5.
    m.convert(-30, -36, 320, 200, view, dx, dy);
    EXPECT_EQ(dx, -10);
    EXPECT_EQ(dy, -9);
    // Motion back and forth gives nothing in the end.
    MotionScaler n;
    int total = 0;
    for (int i = 0; i < 10; ++i) {
        n.convert(i % 2 ? -1 : 1, 0, 320, 200, view, dx, dy);
        total += dx;
    }
    EXPECT_EQ(total, 0);
}

}  // namespace

namespace {

using platform::PixelRect;

TEST(Presentation, ScreenAndPanelScaleTogether) {
    struct Case {
        int winW, winH, modeW;
        WindowLayout want;
    };
    const Case cases[] = {
        // Whole multiples of a 640 x 480 monitor and the 256 wide panel.
        {896, 480, 320, {{0, 0, 640, 480}, {640, 0, 256, 480}}},
        {1792, 960, 640, {{0, 0, 1280, 960}, {1280, 0, 512, 960}}},
        {1920, 1080, 320, {{64, 60, 1280, 960}, {1344, 60, 512, 960}}},
        // 1280 x 960 holds 1 x only: centred, the rest black.
        {1280, 960, 640, {{192, 240, 640, 480}, {832, 240, 256, 480}}},
        // Too small for once: the largest area of the same shape.
        {448, 240, 320, {{0, 0, 320, 240}, {320, 0, 128, 240}}},
    };
    for (const Case& c : cases) {
        const WindowLayout l = fitWindow(c.winW, c.winH, c.modeW, 256);
        EXPECT_EQ(l, c.want) << c.winW << "x" << c.winH << ": screen " << l.screen.x << "," << l.screen.y << " "
                             << l.screen.w << "x" << l.screen.h << " panel " << l.panel.x << "," << l.panel.y << " "
                             << l.panel.w << "x" << l.panel.h;
        // The screen keeps the 4:3 shape and never lies under the panel.
        EXPECT_EQ(l.screen.w * 3, l.screen.h * 4);
        EXPECT_LE(l.screen.right(), l.panel.x);
        EXPECT_LE(l.panel.right(), c.winW);
    }
    // Without the panel: as before.
    EXPECT_EQ(fitWindow(1024, 768, 320, 0).screen, fitFourThree(1024, 768, 320));
    EXPECT_TRUE(fitWindow(1024, 768, 320, 0).panel.empty());
}

TEST(Presentation, WindowSizeIsTheLargestWholeMultipleThatFits) {
    int w, h;
    windowSizeFor(1920, 1040, 256, w, h);
    EXPECT_EQ(std::pair(w, h), std::pair(1792, 960));
    windowSizeFor(1920, 1040, 0, w, h);
    EXPECT_EQ(std::pair(w, h), std::pair(1280, 960));
    windowSizeFor(1366, 740, 256, w, h);
    EXPECT_EQ(std::pair(w, h), std::pair(896, 480));
    windowSizeFor(0, 0, 256, w, h);  // no display known: once
    EXPECT_EQ(std::pair(w, h), std::pair(896, 480));
}

// Scaling a part of an image gives exactly the pixels that scaling all of it
// gives there, and touches nothing else.
TEST(Presentation, APartScalesAsTheWholeDoes) {
    platform::RgbImage image{7, 5, {}};
    for (int i = 0; i < 35; ++i) image.pixels.push_back(uint32_t(i + 1));
    const Viewport view{3, 2, 17, 12};  // uneven steps both ways
    std::vector<uint32_t> whole(24 * 16, 0);
    scaleInto(image, view, whole.data(), 24 * 4);
    for (const PixelRect area :
         {PixelRect{0, 0, 7, 5}, PixelRect{2, 1, 3, 2}, PixelRect{6, 4, 1, 1}, PixelRect{0, 3, 7, 2}}) {
        std::vector<uint32_t> part(24 * 16, 0);
        const PixelRect done = scaleArea(image, area, view, part.data(), 24 * 4);
        EXPECT_EQ(done, shownArea(image, area, view));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) {
                const uint32_t got = part[std::size_t(y) * 24 + x];
                const uint32_t want = done.contains(x, y) ? whole[std::size_t(y) * 24 + x] : 0;
                ASSERT_EQ(got, want) << "area " << area.x << "," << area.y << " pixel " << x << "," << y;
                // Inside the area's window pixels, the source pixel lies in the area.
                if (done.contains(x, y)) {
                    const uint32_t source = want - 1;
                    EXPECT_TRUE(area.contains(int(source % 7), int(source / 7)));
                }
            }
    }
}

TEST(Presentation, ShownPictureIsTheMonitorWithThePanelBeside) {
    platform::RgbImage screen{320, 200, std::vector<uint32_t>(320 * 200, 0x123456)};
    screen.pixels[0] = 0xFF0000;
    platform::RgbImage panel{256, 480, std::vector<uint32_t>(256 * 480, 0x00FF00)};
    const platform::RgbImage alone = shownPicture(screen);
    EXPECT_EQ(std::pair(alone.width, alone.height), std::pair(640, 480));
    // One pixel of the 320 x 200 mode is 2 x 2.4 pixels of the monitor.
    EXPECT_EQ(alone.pixels[0], 0xFF0000u);
    EXPECT_EQ(alone.pixels[1], 0xFF0000u);
    EXPECT_EQ(alone.pixels[640 + 1], 0xFF0000u);
    EXPECT_EQ(alone.pixels[2], 0x123456u);
    const platform::RgbImage both = shownPicture(screen, &panel);
    EXPECT_EQ(std::pair(both.width, both.height), std::pair(896, 480));
    EXPECT_EQ(both.pixels[639], 0x123456u);
    EXPECT_EQ(both.pixels[640], 0x00FF00u);
    EXPECT_EQ(both.pixels[std::size_t(479) * 896 + 895], 0x00FF00u);
}

TEST(Presentation, AHeldHandPushedPastTheEdgeGoesToThePanel) {
    const Viewport screen{0, 0, 1280, 960}, panel{1280, 0, 512, 960};
    HeldHand hand;
    hand.start(1200, 500, screen);
    // Up to the edge: the hand stays on the screen however far it goes.
    EXPECT_FALSE(hand.move(100, 0, screen, panel));
    EXPECT_DOUBLE_EQ(hand.x, 1279);
    // A push of less than a twentieth of the screen (64 pixels) is a slip.
    EXPECT_FALSE(hand.move(40, 0, screen, panel));
    // Back off: the push starts again.
    EXPECT_FALSE(hand.move(-1, 0, screen, panel));
    EXPECT_FALSE(hand.move(1, 0, screen, panel));
    EXPECT_FALSE(hand.move(40, 0, screen, panel));
    EXPECT_TRUE(hand.move(30, 5, screen, panel));
    EXPECT_GE(hand.x, panel.x);
    EXPECT_LT(hand.x, panel.right());
    EXPECT_DOUBLE_EQ(hand.y, 505);
    // Without a panel nothing lets go.
    hand.start(1279, 0, screen);
    EXPECT_FALSE(hand.move(5000, 0, screen, {}));
}

}  // namespace
