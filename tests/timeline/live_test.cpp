// The live picture beside the screen: how far it reaches, when it is drawn
// again, what it forgets, and the pixels it draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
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

// Drawn again over itself as the clock goes on and the run's events come in
// (the columns that stay moved over, the rest drawn anew), the picture is at
// every moment the one drawn fresh, pixel for pixel; and the parts it says
// changed hold every pixel that did, mostly a small part of it.
TEST(LiveTimeline, DrawnAgainOverItselfItIsThePictureDrawnAnew) {
    const struct {
        const char* what;
        const char* trace;
        double until;  // the clock runs from 0 to here
    } cases[] = {
        {"steps and the bus",
         "0.000 mode text\n0.500 run X\n0.500 step 1\n1.200 out 768 5\n2.000 out 768 130\n"
         "2.050 out 768 7\n3.300 step 2\n3.310 out 768 255\n9.700 step 3\n10.200 out 768 0\n"
         "14.000 step 4\n14.010 out 768 33\n",
         26},
        // narrow steps merge into blocks and stand their numbers over their neighbours
        {"narrow steps",
         "0.000 mode text\n0.500 run X\n0.500 step 1\n4.000 step 27\n4.200 step 3\n4.250 step 4\n"
         "4.290 step 5\n4.400 step 6\n7.000 step 7\n7.090 step 8\n7.180 step 9\n7.300 step 10\n",
         22},
        {"analog and the inputs",
         "0.000 mode text\n0.500 run X\n0.500 step 1\n1.000 in 769 200\n2.500 out 769 138\n"
         "2.600 in 768 3\n4.000 in 769 12\n4.050 in 769 250\n6.000 out 769 0\n"
         "6.000 in 768 0\n9.000 out 769 77\n",
         23},
        {"tones, printouts and the screen",
         "0.000 mode text\n0.500 run X\n0.500 step 1\n1.000 tone 2000 0.5\n1.600 tone 500 0.1\n"
         "2.000 lpt 41 42 43 0D 0A\n2.100 lpt 44 0D 0A\n3.000 mode graphics\n3.050 mode text\n8.000 tone 440 2\n"
         "11.000 mode graphics\n",
         24},
        // a new run: the time axis counts from it; then the run ends and the picture rests
        {"a second run, then the end",
         "0.000 mode text\n0.500 run X\n0.500 step 1\n2.000 out 768 9\n6.000 step 2\n"
         "7.123 run Y\n7.123 step 1\n8.000 out 768 1\n9.000 mode graphics\n",
         30},
    };
    constexpr int w = 256, h = 480, x0 = 20, y0 = 10, iw = 300, ih = 500;
    for (const auto& c : cases) {
        const auto events = platform::readTrace(c.trace).events;
        LiveTimeline live = startLive({}, 10);
        size_t next = 0;
        platform::RgbImage again{iw, ih, std::vector<uint32_t>(size_t(iw) * ih, 0x123456)};
        std::any kept;
        uint32_t random = 12345;
        int steps = 0, small = 0;  // steps, and those that changed less than a quarter of the picture
        for (double now = 0; now < c.until; ++steps) {
            while (next < events.size() && events[next].time <= now) addLive(live, events[next++]);
            const platform::RgbImage before = again;
            const std::vector<platform::PixelRect> changed = drawLiveAgain(live, now, again, x0, y0, w, h, kept);
            platform::RgbImage fresh{iw, ih, std::vector<uint32_t>(size_t(iw) * ih, 0x123456)};
            drawLive(live, now, fresh, x0, y0, w, h);
            size_t wrong = 0, unsaid = 0;
            int firstX = -1, firstY = -1;
            for (int y = 0; y < ih; ++y)
                for (int x = 0; x < iw; ++x) {
                    const size_t i = size_t(y) * iw + size_t(x);
                    if (again.pixels[i] != fresh.pixels[i] && wrong++ == 0) firstX = x - x0, firstY = y - y0;
                    if (again.pixels[i] != before.pixels[i] &&
                        std::none_of(changed.begin(), changed.end(), [&](const auto& r) { return r.contains(x, y); }))
                        ++unsaid;
                }
            ASSERT_EQ(wrong, 0u) << c.what << " at " << now << " s: first at column " << firstX << ", row " << firstY;
            ASSERT_EQ(unsaid, 0u) << c.what << " at " << now << " s";
            int said = 0;
            for (const auto& r : changed) said += r.w * r.h;
            small += said < w * h / 4;
            // the clock moves on by a part of a column up to a few of the picture's steps,
            // now and then by more than the picture
            random = random * 1103515245u + 12345u;
            const uint32_t r = random >> 16;
            now += r % 40 == 0 ? 11.0 : r % 400 / 1000.0;
        }
        EXPECT_GT(steps, 50) << c.what;
        EXPECT_GT(small, steps / 2) << c.what << ": the picture moves over, not drawn whole";
    }
}
