// The timing diagram: the lanes a trace gives, and the picture drawn of them
// checked where the transitions must be (PNG pixel columns, SVG paths).

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "platform/timeline/draw.h"

namespace {

using namespace timeline;

// A run of the typical program's kind: after 2.5 s outputs 1 and 3 go on
// (byte 10), inputs 0..2 come on at 4 s, the analog output goes to 128 at
// 5 s, then the card is switched off at 8.114 s.
const char* const runTrace = "0.000 mode text\n"
                             "0.002 step 1\n"
                             "2.509 out 768 10\n"
                             "2.509 tone 500 1\n"
                             "2.564 tone 2000 1\n"
                             "2.619 step 2\n"
                             "4.001 in 768 7\n"
                             "5.004 out 769 128\n"
                             "5.114 step 3\n"
                             "6.000 out 768 10\n"
                             "8.114 out 768 0\n"
                             "8.114 out 769 0\n"
                             "8.114 mode graphics\n"
                             "8.200 lpt 53 33 0D 0A\n";

std::vector<platform::TraceEvent> events(const char* text) {
    const auto reading = platform::readTrace(text);
    EXPECT_TRUE(reading.problems.empty()) << reading.problems.front();
    return reading.events;
}

TEST(TimelineModel, LevelsStepsAndMarks) {
    const Timeline tl = buildTimeline(events(runTrace), {}, "PROEF1");
    // Writing 10 again at 6.000 is no change of the pins.
    const std::vector<std::pair<double, int>> digitalOut = {{0, 0}, {2.509, 10}, {8.114, 0}};
    ASSERT_EQ(tl.digitalOut.size(), digitalOut.size());
    for (size_t i = 0; i < digitalOut.size(); ++i) {
        EXPECT_DOUBLE_EQ(tl.digitalOut[i].time, digitalOut[i].first);
        EXPECT_EQ(tl.digitalOut[i].value, digitalOut[i].second);
    }
    EXPECT_EQ(valueAt(tl.analogOut, 5.003), 0);
    EXPECT_EQ(valueAt(tl.analogOut, 5.004), 128);
    EXPECT_EQ(valueAt(tl.digitalIn, 9), 7);
    // The last step lasts until the run's screen goes.
    ASSERT_EQ(tl.steps.size(), 3u);
    EXPECT_DOUBLE_EQ(tl.steps[0].end, 2.619);
    EXPECT_EQ(tl.steps[2].step, 3);
    EXPECT_DOUBLE_EQ(tl.steps[2].end, 8.114);
    ASSERT_EQ(tl.tones.size(), 2u);
    EXPECT_NEAR(tl.tones[0].length, 1 / 18.2065, 1e-4);
    ASSERT_EQ(tl.printer.size(), 1u);
    EXPECT_EQ(tl.printer[0].text, "S3");
    EXPECT_DOUBLE_EQ(tl.end, 8.2);
}

TEST(TimelineModel, WritesInOneMillisecondShowTheLast) {
    const Timeline tl = buildTimeline(events("1.000 out 768 5\n1.000 out 768 0\n2.000 out 768 3\n2.000 out 768 9\n"),
                                      {}, "");
    ASSERT_EQ(tl.digitalOut.size(), 2u);
    EXPECT_DOUBLE_EQ(tl.digitalOut[1].time, 2.0);
    EXPECT_EQ(tl.digitalOut[1].value, 9);
}

TEST(TimelineModel, PortsFromTheTrace) {
    struct Case {
        const char* trace;
        int digital, analog;
    } cases[] = {
        {"0.1 out 768 1\n0.2 out 769 0\n", 768, 769},
        {"0.1 out 816 1\n0.2 out 817 3\n", 816, 817},  // other addresses in the settings
        {"0.1 out 817 1\n0.2 in 816 3\n", 816, 817},
        {"0.1 out 900 1\n", 768, 769},  // one port alone: the usual pair
    };
    for (const Case& c : cases) {
        const Ports p = guessPorts(events(c.trace));
        EXPECT_EQ(p.digital, c.digital) << c.trace;
        EXPECT_EQ(p.analog, c.analog) << c.trace;
    }
}

TEST(TimelineModel, TitledByTheProgramsRun) {
    EXPECT_EQ(
        defaultTitle(buildTimeline(events("0.1 run PROEF1\n1.0 run\n2.0 run LAMP\n3.0 run PROEF1\n"), {}, ""), "jan"),
        "PROEF1, LAMP");
    EXPECT_EQ(defaultTitle(buildTimeline(events("0.1 run\n0.2 step 1\n"), {}, ""), "jan"), "jan");
}

TEST(TimelineModel, PrinterText) {
    EXPECT_EQ(printerText("M 1\r\n"), "M 1");
    EXPECT_EQ(printerText("\xC9\xCD\x0C"
                          "a"),
              "\u2554\u2550\u00B7a");
}

// A trace the program did not write: times out of order, far beyond any run,
// numbers beyond any port. Found by fuzzing: the grid of such a picture had
// no end. It is drawn, finite, with the times held in order.
TEST(TimelineModel, ATraceOfAnyTimesAndNumbersIsDrawn) {
    const Timeline tl = buildTimeline(events("0.000 mode text\n250.9 out 768 10\n2.511 out 768 3\n"
                                             "6.0E25 tone 500 1e300\n7.0 out 1e300 -1e300\n"),
                                      {}, "");
    EXPECT_DOUBLE_EQ(tl.end, maxTime);
    // 2.511 came after 250.9: at 250.9 too, the last write of that moment
    ASSERT_EQ(tl.digitalOut.size(), 2u);
    EXPECT_DOUBLE_EQ(tl.digitalOut[1].time, 250.9);
    EXPECT_EQ(tl.digitalOut[1].value, 3);
    for (const View& view : {View{}, View{.from = 1e20, .to = 1e30}, View{.from = 5, .to = 5.001}}) {
        const Layout l = layoutFor(tl, view);
        EXPECT_GT(l.to, l.from);
        EXPECT_TRUE(std::isfinite(l.x(l.to)));
        std::string error;
        EXPECT_TRUE(renderDiagram(tl, l, Format::Png, error)) << error;
    }
}

TEST(TimelineCsv, RowsWithTheStateAfterEach) {
    const std::string csv = csvRows(events("0.002 step 1\n2.509 out 768 10\n4.001 in 769 200\n"
                                           "5.000 lpt 4D 20 31 2C 32 0D 0A\n5.500 arm 10 0 -50 20 -2.5 1\n"
                                           "5.600 kind of the future\n6.000 mode graphics\n"),
                                    {});
    EXPECT_EQ(csv, "time,event,port,value,detail,digital_in,digital_out,analog_in,analog_out,step\n"
                   "0.002,step,,1,,0,0,0,0,1\n"
                   "2.509,out,768,10,,0,10,0,0,1\n"
                   "4.001,in,769,200,,0,10,200,0,1\n"
                   "5.000,lpt,,,\"M 1,2\",0,10,200,0,1\n"
                   "5.500,arm,,,10 0 -50 20 -2.5 1,0,10,200,0,1\n"
                   "5.600,kind,,,of the future,0,10,200,0,1\n"
                   "6.000,mode,,,graphics,0,10,200,0,\n");
}

// Every step that is not merged into its neighbours keeps its number: in its
// block, over a neighbour, or in the row under the blocks; at the edges of
// the view too, and nowhere only when neither row has room.
TEST(TimelineLabels, EveryStepNumberFindsARow) {
    struct Case {
        const char* what;
        std::vector<StepNumber> numbers;
        int rows;
        std::vector<int> want;  // each number's row
    };
    const Case cases[] = {
        {"wide blocks", {{100, 300, 7}, {300, 500, 7}}, 2, {0, 0}},
        {"a narrow step over a free neighbour", {{100, 104, 7}, {104, 110, 7}, {110, 400, 7}}, 2, {0, 1, 0}},
        {"narrow between numbered neighbours: under the blocks",
         {{280, 300, 7}, {300, 303, 7}, {303, 320, 7}},
         2,
         {0, 1, 0}},
        {"at the left edge of a later view", {{110, 113, 7}, {113, 400, 7}}, 2, {0, 0}},
        {"at the left edge, its neighbour's number near", {{110, 113, 7}, {113, 128, 7}}, 2, {1, 0}},
        {"no row under the blocks (the live diagram)", {{280, 300, 7}, {300, 303, 7}, {303, 320, 7}}, 1, {0, -1, 0}},
        {"three narrow in a row", {{300, 303, 7}, {303, 306, 7}, {306, 309, 7}}, 2, {0, 1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto spots = placeStepNumbers(c.numbers, 110, 1176, c.rows);
        ASSERT_EQ(spots.size(), c.want.size());
        for (size_t i = 0; i < spots.size(); ++i) {
            EXPECT_EQ(spots[i].row, c.want[i]) << i;
            if (spots[i].row >= 0) {
                EXPECT_GE(spots[i].x - c.numbers[i].width / 2, 110) << i;
                EXPECT_LE(spots[i].x + c.numbers[i].width / 2, 1176) << i;
            }
        }
    }
}

// A mark's text stands whole after the mark, else before it, else nowhere:
// never cut short as "200" of "2000 Hz" at the right edge.
TEST(TimelineLabels, AMarksTextIsWholeOrNotThere) {
    struct Case {
        double start, end, width, free, limit, want;
    };
    const Case cases[] = {
        {500, 502, 40, 110, 700, 505},      // after the mark
        {1150, 1152, 40, 110, 1180, 1107},  // the right edge near: before it
        {1150, 1152, 40, 1120, 1180, -1},   // no room either side
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(placeMarkText(c.start, c.end, c.width, c.free, c.limit), c.want) << c.start;
}

// The heading gives the run's end, not the end of the axis, which lies on the
// next line of the grid after it.
TEST(TimelineLabels, TheHeadingSpansTheRun) {
    Timeline tl;
    tl.end = 3085.042;
    const Layout whole = layoutFor(tl, {});
    EXPECT_GT(whole.to, tl.end);
    EXPECT_EQ(headingSpan(whole, tl.end), "0.000 \u2013 3085.042 s");
    View part;
    part.from = 2;
    part.to = 8;
    EXPECT_EQ(headingSpan(layoutFor(tl, part), tl.end), "2.000 \u2013 8.000 s");
}

TEST(TimelineGrid, RoundStepsAndLabels) {
    struct Case {
        double seconds, pixels, major;
        double at;
        const char* label;
    } cases[] = {
        {9.114, 1066, 1, 3, "3"},
        {3.5, 1066, 0.5, 2.5, "2.5"},
        {0.3, 1066, 0.05, 0.15, "0.15"},
        {120, 1066, 15, 45, "45"},
        {3600, 1066, 600, 1800, "30:00"},
        {5400, 1066, 600, 4200, "70:00"},
        {36000, 1066, 3600, 1800, "0:30:00"},
        {36000, 1066, 3600, 7200, "2:00:00"},
    };
    for (const Case& c : cases) {
        const Grid g = gridFor(c.seconds, c.pixels);
        EXPECT_DOUBLE_EQ(g.major, c.major) << c.seconds;
        EXPECT_EQ(timeLabel(c.at, g), c.label) << c.seconds;
        EXPECT_LE(c.seconds / g.major, c.pixels / 90 + 1) << "too many lines for " << c.seconds;
    }
}

// --- the picture ------------------------------------------------------------

struct Image {
    int width = 0, height = 0, stride = 0;
    std::vector<unsigned char> data;
    // 0 white .. 255 black
    int darkness(int x, int y) const {
        const unsigned char* p = &data[size_t(y) * stride + size_t(x) * 4];
        return 255 - (p[0] + p[1] + p[2]) / 3;
    }
};

Image decodePng(const std::string& png) {
    struct Reader {
        const std::string& bytes;
        size_t at = 0;
    } reader{png};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            if (r->at + length > r->bytes.size()) return CAIRO_STATUS_READ_ERROR;
            std::copy_n(r->bytes.data() + r->at, length, data);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    Image img;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        img.width = cairo_image_surface_get_width(s);
        img.height = cairo_image_surface_get_height(s);
        img.stride = cairo_image_surface_get_stride(s);
        const unsigned char* d = cairo_image_surface_get_data(s);
        img.data.assign(d, d + size_t(img.stride) * img.height);
    }
    cairo_surface_destroy(s);
    return img;
}

// Where the line of a signal lane is drawn in a pixel column: the darkest
// row of the lane (its high or its low line).
int lineRow(const Image& img, int x, const Lane& lane) {
    int best = -1, darkest = -1;
    for (int y = int(lane.top) + 1; y < int(lane.bottom()) - 1; ++y) {
        if (img.darkness(x, y) > darkest) {
            darkest = img.darkness(x, y);
            best = y;
        }
    }
    return best;
}

class TimelinePicture : public ::testing::Test {
protected:
    Timeline tl = buildTimeline(events(runTrace), {}, "PROEF1");
    Layout layout = layoutFor(tl, View{});
};

TEST_F(TimelinePicture, PngColumnsShowTheTransitions) {
    std::string error;
    const auto png = renderDiagram(tl, layout, Format::Png, error);
    ASSERT_TRUE(png) << error;
    const Image img = decodePng(*png);
    ASSERT_EQ(img.width, int(layout.width));
    ASSERT_EQ(img.height, int(std::ceil(layout.height)));

    auto column = [&](double t) { return int(std::lround(layout.x(t))); };
    // Outputs 1 and 3 go high at 2.509 and low at 8.114; output 0 never.
    for (int bit : {0, 1, 2, 3}) {
        const Lane* lane = layout.find(Lane::Kind::Bit, false, bit);
        ASSERT_TRUE(lane);
        const bool on = bit == 1 || bit == 3;
        const int low = lineRow(img, column(1.0), *lane);
        const int during = lineRow(img, column(2.509) + 3, *lane);
        const int before = lineRow(img, column(2.509) - 3, *lane);
        const int after = lineRow(img, column(8.114) + 3, *lane);
        EXPECT_EQ(before, low) << "output " << bit;
        EXPECT_EQ(after, low) << "output " << bit;
        if (on)
            EXPECT_LT(during, low - 6) << "output " << bit << " should be high after 2.509";
        else
            EXPECT_EQ(during, low) << "output " << bit;
    }
    // Input 2 comes on at 4.001, input 3 never.
    const Lane* in2 = layout.find(Lane::Kind::Bit, true, 2);
    const Lane* in3 = layout.find(Lane::Kind::Bit, true, 3);
    EXPECT_LT(lineRow(img, column(4.001) + 3, *in2), lineRow(img, column(4.001) - 3, *in2) - 6);
    EXPECT_EQ(lineRow(img, column(4.001) + 3, *in3), lineRow(img, column(4.001) - 3, *in3));
    // The analog output's plot stands at half height from 5.004 to 8.114.
    const Lane* aOut = layout.find(Lane::Kind::Analog, false);
    const int zero = lineRow(img, column(4.5), *aOut);
    const int half = lineRow(img, column(6.5), *aOut);
    EXPECT_NEAR(zero - half, (aOut->height - 10) * 128 / 255.0, 2);
}

// The points of the stroked signal paths of one colour in the SVG.
std::vector<std::vector<std::pair<double, double>>> svgSignalPaths(const std::string& svg, const std::string& stroke) {
    std::vector<std::vector<std::pair<double, double>>> paths;
    const std::regex path("<path style=\"fill:none;stroke-width:2;[^\"]*stroke:" + stroke + ";[^\"]*\" d=\"([^\"]*)\"");
    const std::regex point("[ML] ([-0-9.]+) ([-0-9.]+)");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path); it != std::sregex_iterator(); ++it) {
        const std::string d = (*it)[1];
        std::vector<std::pair<double, double>> points;
        for (auto p = std::sregex_iterator(d.begin(), d.end(), point); p != std::sregex_iterator(); ++p)
            points.push_back({std::stod((*p)[1]), std::stod((*p)[2])});
        paths.push_back(points);
    }
    return paths;
}

TEST_F(TimelinePicture, SvgPathsStepAtTheKnownTimes) {
    std::string error;
    const auto svg = renderDiagram(tl, layout, Format::Svg, error);
    ASSERT_TRUE(svg) << error;
    ASSERT_EQ(svg->rfind("<?xml", 0), 0u);
    // The output lanes' signals, in the output colour, top to bottom.
    const auto paths = svgSignalPaths(*svg, "rgb\\(80%,25%,8%\\)");
    ASSERT_EQ(paths.size(), 8u);
    for (int bit = 0; bit < 8; ++bit) {
        const Lane* lane = layout.find(Lane::Kind::Bit, false, bit);
        const auto& p = paths[size_t(bit)];
        std::vector<double> stepsAt;  // x of the vertical pieces
        for (size_t i = 1; i < p.size(); ++i) {
            EXPECT_GE(p[i].second, lane->top) << "bit " << bit;
            EXPECT_LE(p[i].second, lane->bottom()) << "bit " << bit;
            if (p[i].first == p[i - 1].first) stepsAt.push_back(p[i].first);
        }
        if (bit == 1 || bit == 3) {
            ASSERT_EQ(stepsAt.size(), 2u) << "bit " << bit;
            EXPECT_NEAR(stepsAt[0], layout.x(2.509), 0.01);
            EXPECT_NEAR(stepsAt[1], layout.x(8.114), 0.01);
        } else {
            EXPECT_TRUE(stepsAt.empty()) << "bit " << bit;
        }
    }
}

TEST_F(TimelinePicture, PdfAndAPartOfTheRun) {
    std::string error;
    const auto pdf = renderDiagram(tl, layout, Format::Pdf, error);
    ASSERT_TRUE(pdf) << error;
    EXPECT_EQ(pdf->rfind("%PDF-", 0), 0u);
    // From 5 s to 7 s: output 1 is high over the whole width.
    const Layout part = layoutFor(tl, View{.from = 5, .to = 7});
    const auto svg = renderDiagram(tl, part, Format::Svg, error);
    ASSERT_TRUE(svg) << error;
    const auto paths = svgSignalPaths(*svg, "rgb\\(80%,25%,8%\\)");
    ASSERT_EQ(paths.size(), 8u);
    const Lane* lane = part.find(Lane::Kind::Bit, false, 1);
    ASSERT_EQ(paths[1].size(), 2u);
    EXPECT_DOUBLE_EQ(paths[1][0].first, part.left);
    EXPECT_DOUBLE_EQ(paths[1][1].first, part.right);
    EXPECT_LT(paths[1][0].second, lane->top + lane->height / 2);
}

}  // namespace
