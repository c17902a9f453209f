#include <gtest/gtest.h>

#include "platform/presentation.h"

namespace {

using namespace platform;

TEST(Presentation, FourThreeWithWholeMultiplesWhereTheyFit) {
    struct Case { int winW, winH, modeW; Viewport want; };
    const Case cases[] = {
        {640, 480, 320, {0, 0, 640, 480}},       // graphics twice over
        {640, 480, 640, {0, 0, 640, 480}},       // text, wide and mono modes once
        {1024, 768, 320, {32, 24, 960, 720}},    // three times, letterboxed
        {1024, 768, 640, {192, 144, 640, 480}},
        {1920, 1080, 640, {320, 60, 1280, 960}},
        {1920, 1080, 320, {320, 60, 1280, 960}},
        {500, 300, 640, {50, 0, 400, 300}},      // smaller than the mode: largest 4:3 area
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
        9, 9, 9, 9, 9, 9,
        9, 1, 1, 2, 2, 9,
        9, 1, 1, 2, 2, 9,
        9, 3, 3, 4, 4, 9,
        9, 9, 9, 9, 9, 9,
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
