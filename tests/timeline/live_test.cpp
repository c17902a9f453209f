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
        {&running, 3, 10},   // the first seconds: from 0 to the picture's length
        {&running, 25, 25},  // a step waits: the picture moves on with the clock
        {&running, 600, 600}, {&over, 25, 25},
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
    ASSERT_EQ(tl.steps.size(), 1u);  // step 2 lasts to the end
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

// The input lanes show the card's inputs as they are, also while the
// program does not read them; a read that sees the same adds no change.
TEST(LiveTimeline, InputLanesShowTheCardAsItIs) {
    LiveTimeline live = liveOf("0.000 mode text\n1.000 run WACHT\n1.015 step 1\n");
    seeInputs(live, 2.5004, 5, 100);
    EXPECT_EQ(valueAt(live.timeline.digitalIn, 2.4), 0);
    EXPECT_EQ(valueAt(live.timeline.digitalIn, 2.5), 5);
    EXPECT_EQ(valueAt(live.timeline.analogIn, 2.5), 100);
    const uint64_t events = live.events;
    seeInputs(live, 3, 5, 100);  // as it was: nothing to draw again
    EXPECT_EQ(live.events, events);
    addLive(live, *platform::parseTraceLine("3.200 in 768 5"));
    EXPECT_EQ(live.timeline.digitalIn.size(), 2u);
    seeInputs(live, 4, 4, 100);
    EXPECT_EQ(valueAt(live.timeline.digitalIn, 4), 4);
    EXPECT_EQ(valueAt(live.timeline.analogIn, 4), 100);
}

// The time axis counts from the start of the last run: its 0 stands there,
// and the lines before it go unlabelled.
TEST(LiveTimeline, TheTimeAxisCountsFromTheRun) {
    const LiveTimeline live = liveOf("0.000 mode text\n12.300 run WACHT\n12.315 step 1\n");
    double scale = 0;
    const Layout l = liveLayout(live, 20, 256, 480, scale);
    ASSERT_DOUBLE_EQ(l.from, 10);
    std::vector<std::pair<double, std::string>> labels;
    for (const GridLine& g : gridLines(l)) {
        if (g.time < 12.3 - 1e-9) {
            EXPECT_EQ(g.label, "") << g.time;
        }
        if (!g.label.empty()) labels.emplace_back(g.time, g.label);
    }
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_NEAR(labels[0].first, 12.3, 1e-9);
    EXPECT_EQ(labels[0].second, "0");
    EXPECT_NEAR(labels[1].first, 17.3, 1e-9);
    EXPECT_EQ(labels[1].second, "5");
    // before any run, from the start of the program
    const Layout before = liveLayout(liveOf("0.000 mode text\n0.015 step 1\n"), 20, 256, 480, scale);
    EXPECT_EQ(gridLines(before).front().label, "10");
}

// A step narrower than its number still shows it, over its neighbours, where
// that leaves the others' numbers clear.
TEST(LiveTimeline, ANarrowStepShowsItsNumber) {
    const LiveTimeline live = liveOf("0.000 mode text\n0.500 run X\n0.500 step 1\n4.000 step 27\n4.200 step 3\n");
    const int w = 256, h = 480;
    platform::RgbImage image{w, h, std::vector<uint32_t>(size_t(w) * h, 0)};
    drawLive(live, 9, image, 0, 0, w, h);
    double scale = 0;
    const Layout l = liveLayout(live, 9, w, h, scale);
    const Lane* steps = l.find(Lane::Kind::Steps);
    ASSERT_TRUE(steps);
    // light pixels (the numbers' ink) in the lane within `dx` of a moment
    auto inkNear = [&](double t, double dx) {
        int n = 0;
        const int x = int(std::lround(l.x(t) * scale));
        for (int y = int(steps->top * scale); y < int(steps->bottom() * scale); ++y)
            for (int c = std::max(0, x - int(dx)); c <= std::min(w - 1, x + int(dx)); ++c) {
                const uint32_t p = image.pixels[size_t(y) * w + size_t(c)];
                n += (p >> 16 & 255) > 0xB0 && (p >> 8 & 255) > 0xB0 && (p & 255) > 0xB0;
            }
        return n;
    };
    ASSERT_LT((l.x(4.2) - l.x(4.0)) * scale, 12) << "the step is to be narrower than its number";
    EXPECT_GT(inkNear(2.25, 4), 0);  // step 1, wide
    EXPECT_GT(inkNear(4.1, 3), 0);   // step 27, narrow
    EXPECT_GT(inkNear(6.6, 4), 0);   // step 3, wide
}

}  // namespace

// Every lane shows what happened in it, at its moment: the analog input's
// level, a tone, a printout, a change of the screen's mode; and the title
// stands over the lanes.
TEST(LiveTimeline, EveryLaneShowsItsEventsAtTheirMoment) {
    const LiveTimeline live = liveOf("0.000 mode text\n0.500 run X\n0.500 step 1\n2.000 in 769 200\n"
                                     "3.000 tone 500 1\n4.000 lpt 41 42 43 0D 0A\n5.000 mode graphics\n");
    const int w = 256, h = 480;
    platform::RgbImage image{w, h, std::vector<uint32_t>(size_t(w) * h, 0)};
    drawLive(live, 8, image, 0, 0, w, h);
    double scale = 0;
    const Layout l = liveLayout(live, 8, w, h, scale);
    // bright pixels in columns x0 to x1 and rows y0 to y1, in layout units
    auto bright = [&](double x0, double x1, double y0, double y1) {
        int n = 0;
        for (int y = int(std::lround(y0 * scale)); y < int(std::lround(y1 * scale)); ++y)
            for (int x = int(std::lround(x0 * scale)); x < int(std::lround(x1 * scale)); ++x) {
                const uint32_t p = image.pixels[size_t(y) * w + size_t(x)];
                n += std::max({p >> 16 & 255, p >> 8 & 255, p & 255}) > 0xB0;
            }
        return n;
    };
    const Lane* analog = l.find(Lane::Kind::Analog, true);
    const struct {
        const char* what;
        const Lane* lane;
        double time, y0, y1;  // where in the lane it shows
    } cases[] = {
        // the level of 200 high in the lane, over the 0 line at its foot
        {"analog input", analog, 2.0, analog->top, analog->top + analog->height / 2},
        {"tone", l.find(Lane::Kind::Tones), 3.0, 0, 0},
        {"printout", l.find(Lane::Kind::Printer), 4.0, 0, 0},
        {"screen mode", l.find(Lane::Kind::Screen), 5.0, 0, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.lane) << c.what;
        const double y0 = c.y1 > c.y0 ? c.y0 : c.lane->top, y1 = c.y1 > c.y0 ? c.y1 : c.lane->bottom();
        const double x = l.x(c.time), pixel = 1 / scale;
        EXPECT_EQ(bright(x - 8 * pixel, x - 2 * pixel, y0, y1), 0) << c.what << " before its moment";
        EXPECT_GT(bright(x - pixel, x + 8 * pixel, y0, y1), 2) << c.what << " at its moment";
    }
    EXPECT_GT(bright(0, l.width, 0, l.titleHeight), 20) << "the title";
}
