// The live picture beside the screen: how far it reaches, when it is drawn
// again, what it forgets, and the pixels it draws.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/timeline/live.h"

namespace {

using namespace timeline;

LiveTimeline liveOf(const char* trace) {
    LiveTimeline live = startLive({}, 10);
    const auto reading = platform::readTrace(trace);
    EXPECT_TRUE(reading.problems.empty());
    for (const auto& e : reading.events) addLive(live, e);
    return live;
}

TEST(LiveTimeline, ScrollsWhileAStepIsCurrentThenRests) {
    const LiveTimeline running = liveOf("0.000 mode text\n0.015 step 1\n2.509 out 768 10\n");
    const LiveTimeline over = liveOf("0.000 mode text\n0.015 step 1\n2.509 out 768 10\n23.500 mode graphics\n");
    struct Case {
        const LiveTimeline* live;
        double now, end;
    } cases[] = {
        {&running, 3, 10},    // the first seconds: from 0 to the picture's length
        {&running, 25, 25},   // a step waits: the picture moves on with the clock
        {&running, 600, 600},
        {&over, 25, 25},
        {&over, 28.4, 28.4},  // the run is over: it moves on a little after its end ...
        {&over, 600, 28.5},   // ... then rests
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(liveEnd(*c.live, c.now), c.end) << c.now;
}

TEST(LiveTimeline, DrawnAgainOnlyWhenThePictureChanges) {
    LiveTimeline live = liveOf("0.000 mode text\n0.015 step 1\n");
    // 200 pixels for 10 seconds: three of them are 0.15 s
    const uint64_t at20 = liveVersion(live, 20, 200);
    EXPECT_EQ(liveVersion(live, 20.05, 200), at20);
    EXPECT_NE(liveVersion(live, 20.12, 200), at20);
    addLive(live, *platform::parseTraceLine("20.000 out 768 1"));
    EXPECT_NE(liveVersion(live, 20, 200), at20);
    // a run that is over does not move
    addLive(live, *platform::parseTraceLine("21.000 mode graphics"));
    EXPECT_EQ(liveVersion(live, 100, 200), liveVersion(live, 200, 200));
}

TEST(LiveTimeline, ForgetsWhatLiesWellBeforeThePicture) {
    Timeline tl = buildTimeline(platform::readTrace("1.000 step 1\n2.000 out 768 10\n3.000 out 768 4\n"
                                                    "3.500 step 2\n4.000 tone 500 1\n9.000 out 768 6\n")
                                    .events,
                                {}, "");
    forgetBefore(tl, 5);
    EXPECT_EQ(valueAt(tl.digitalOut, 5), 4);  // held at the moment forgotten from
    EXPECT_EQ(valueAt(tl.digitalOut, 9), 6);
    ASSERT_EQ(tl.steps.size(), 1u);            // step 2 lasts to the end
    EXPECT_EQ(tl.steps[0].step, 2);
    EXPECT_TRUE(tl.tones.empty());
}

TEST(LiveTimeline, PixelsOfTheLanes) {
    const LiveTimeline live = liveOf("0.000 mode text\n0.015 step 1\n2.509 out 768 10\n");
    platform::RgbImage image{300, 500, std::vector<uint32_t>(300 * 500, 0x123456)};
    const int x0 = 20, y0 = 10, w = 256, h = 480;
    drawLive(live, 8, image, x0, y0, w, h);
    double scale = 0;
    const Layout l = liveLayout(live, 8, w, h, scale);
    ASSERT_GT(scale, 0.5);
    ASSERT_LE(scale, 1);
    // outside the area: as it was
    EXPECT_EQ(image.pixels[5 * 300 + 5], 0x123456u);
    EXPECT_EQ(image.pixels[size_t(y0 + h) * 300 + 100], 0x123456u);
    // The reddest of the pixels at (t, y) and the rows next to it: a line of
    // the layout falls between two rows of the smaller picture.
    auto pixel = [&](double t, double y) {
        uint32_t reddest = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            const uint32_t p =
                image.pixels[size_t(y0 + std::lround(y * scale) + dy) * 300 + size_t(x0 + std::lround(l.x(t) * scale))];
            if ((p >> 16) - ((p >> 8) & 0xFF) > (reddest >> 16) - ((reddest >> 8) & 0xFF)) reddest = p;
        }
        return reddest;
    };
    auto red = [](uint32_t p) { return (p >> 16) > 0xA0 && (p >> 16) > 2 * ((p >> 8) & 0xFF); };
    const Lane* out1 = l.find(Lane::Kind::Bit, false, 1);
    const Lane* out0 = l.find(Lane::Kind::Bit, false, 0);
    const double high = out1->top + 3, low = out1->bottom() - 3;
    EXPECT_TRUE(red(pixel(1.5, low))) << std::hex << pixel(1.5, low);
    EXPECT_FALSE(red(pixel(1.5, high)));
    EXPECT_TRUE(red(pixel(5, high))) << std::hex << pixel(5, high);
    EXPECT_TRUE(red(pixel(5, out0->bottom() - 3)));
    // nothing yet after now (8 s) in a picture that reaches to 10 s
    EXPECT_FALSE(red(pixel(9, high)));
    EXPECT_FALSE(red(pixel(9, low)));
}

}  // namespace
