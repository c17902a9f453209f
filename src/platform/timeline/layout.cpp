/*
 * Turns a view of the run into coordinates and works out what the lanes show there. layoutFor
 * comes first: it settles the time span, the grid and the stacked lanes, and the functions that
 * take the resulting Layout only read it. gridFor picks the line distance that gridLines and
 * timeLabel then follow. Times stay in seconds until Layout::x converts them, so stepBlocks serves
 * a continuous picture and one in whole pixel columns alike. The binary searches need levels and
 * steps in order of time.
 */
#include "platform/timeline/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace timeline {

namespace {

constexpr double axisRow = 30, groupGap = 10;
constexpr double byteLane = 20, bitLane = 16, analogLane = 60, markLane = 22, numberRow = 12;

// Room around the time area in layout units: left for the lane labels, right, and above for the
// title. A 1200 wide paper picture has its time area from 110 to 1176.
struct Margins {
    double label, right, title;
};
constexpr Margins paper{110, 24, 44}, compact{72, 12, 22};

}  // namespace

// `input` counts only for byte, bit and analog lanes, `bit` only for bit lanes. The pointer goes
// into `lanes`, so it lasts no longer than that vector stays unchanged.
const Lane* Layout::find(Lane::Kind kind, bool input, int bit) const {
    for (const Lane& lane : lanes) {
        if (lane.kind != kind) continue;
        const bool port = kind == Lane::Kind::Byte || kind == Lane::Kind::Bit || kind == Lane::Kind::Analog;
        if (port && lane.input != input) continue;
        if (kind == Lane::Kind::Bit && lane.bit != bit) continue;
        return &lane;
    }
    return nullptr;
}

// Takes the smallest step that keeps the lines at least `pixelsPerLine` apart: 12 s over 900
// pixels at 90 each wants 1.2 s, which gives major 2, minor 0.5. Steps up to 5 s come from the
// decades, longer ones from the table. In each pair major is a whole multiple of minor, which
// gridLines relies on.
Grid gridFor(double seconds, double pixels, double pixelsPerLine) {
    static const Grid large[] = {{10, 2},      {15, 5},       {30, 10},      {60, 15},      {120, 30},
                                 {300, 60},    {600, 120},    {900, 300},    {1800, 300},   {3600, 600},
                                 {7200, 1200}, {18000, 3600}, {36000, 7200}, {86400, 14400}};
    const double wanted = seconds / std::max(1.0, pixels / pixelsPerLine);
    for (double decade = 0.001; decade < 10; decade *= 10) {
        for (auto [m, minor] : {std::pair{1.0, 0.2}, {2.0, 0.5}, {5.0, 1.0}})
            if (m * decade >= wanted) return {m * decade, minor * decade};
    }
    for (const Grid& g : large)
        if (g.major >= wanted) return g;
    // longer than any run: whole days (a trace's times can be anything)
    const double days = std::ceil(wanted / 86400);
    return {days * 86400, days * 86400 / 4};
}

bool hourLabels(const Grid& grid) { return grid.major >= 1200; }

std::string timeLabel(double seconds, const Grid& grid) {
    char buf[32];
    if (grid.major >= 60) {
        // every label of an axis in one form, the one its unit names
        const long s = std::lround(seconds);
        if (hourLabels(grid))
            std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
        else
            std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
        return buf;
    }
    // as many decimals as the grid step has
    int decimals = 0;
    // A step of 0.05 becomes 0.5, then 5: two decimals. The tolerance absorbs the rounding of
    // decimal fractions in binary.
    for (double step = grid.major; decimals < 3 && std::fabs(step - std::round(step)) > 1e-9; step *= 10) ++decimals;
    std::snprintf(buf, sizeof buf, "%.*f", decimals, seconds);
    return buf;
}

std::vector<GridLine> gridLines(const Layout& l) {
    std::vector<GridLine> lines;
    const long perMajor = std::lround(l.grid.major / l.grid.minor);
    // Lines are numbered from the origin, negative before it, so they keep their moments when the
    // window moves. With origin 10, from 12.3 and minor 0.5 the first is number 5, at 12.5. The
    // 1e-9 keeps a line that falls exactly on an edge.
    const long first = std::lround(std::ceil((l.from - l.origin) / l.grid.minor - 1e-9));
    for (long i = first; l.origin + double(i) * l.grid.minor <= l.to + 1e-9 && i - first < 1000; ++i) {
        const double t = l.origin + double(i) * l.grid.minor;
        const bool major = i % perMajor == 0;
        lines.push_back({t, major, major && i >= 0 ? timeLabel(t - l.origin, l.grid) : std::string()});
    }
    return lines;
}

std::vector<StepBlock> stepBlocks(const Layout& l, const std::vector<StepSpan>& steps) {
    // A negative end means the step is still current, so it reaches to `until`; the search below
    // likewise never skips such a step.
    auto end = [&](const StepSpan& s) { return s.end < 0 ? l.until : std::min(s.end, l.until); };
    auto first = std::lower_bound(steps.begin(), steps.end(), l.from,
                                  [](const StepSpan& s, double t) { return s.end >= 0 && s.end < t; });
    std::vector<StepBlock> blocks;
    for (auto it = first; it != steps.end() && it->time <= l.to; ++it) {
        const double x0 = l.x(std::max(it->time, l.from));
        auto last = it;
        while (std::next(last) != steps.end() && std::next(last)->time <= l.to &&
               l.x(end(*last)) - l.x(last->time) < 3 * l.unit)
            ++last;
        blocks.push_back({x0, l.x(end(*last)), last != it, size_t(it - steps.begin()), it->step});
        it = last;
    }
    return blocks;
}

std::vector<NumberSpot> placeStepNumbers(const std::vector<StepNumber>& numbers, double left, double right, int rows,
                                         double unit) {
    const double gap = 2 * unit, insideRoom = 6 * unit, narrowest = 14 * unit;
    auto inside = [&](const StepNumber& n) { return n.x1 - n.x0 >= narrowest && n.x1 - n.x0 >= n.width + insideRoom; };
    auto middle = [&](const StepNumber& n) {
        // The inner max keeps clamp's upper bound from falling below its lower one when the area
        // is narrower than the number.
        return std::clamp((n.x0 + n.x1) / 2, left + n.width / 2, std::max(left + n.width / 2, right - n.width / 2));
    };
    // what each row holds already, from left to right ends with room around
    std::vector<std::vector<std::pair<double, double>>> taken(size_t(std::max(rows, 1)));
    auto extent = [&](const StepNumber& n) {
        const double m = middle(n);
        return std::pair(m - n.width / 2 - gap, m + n.width / 2 + gap);
    };
    auto clear = [&](int row, std::pair<double, double> e) {
        return std::none_of(taken[size_t(row)].begin(), taken[size_t(row)].end(),
                            [&](const auto& t) { return e.first < t.second && t.first < e.second; });
    };
    std::vector<NumberSpot> spots(numbers.size(), {0, -1});
    // Wide blocks claim their places first, so that a narrow neighbour's number cannot take them.
    // With unit 1 a number 16 wide needs a block of 22, one 6 wide a block of 14.
    for (size_t i = 0; i < numbers.size(); ++i)
        if (inside(numbers[i])) {
            spots[i] = {middle(numbers[i]), 0};
            taken[0].push_back(extent(numbers[i]));
        }
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (spots[i].row == 0) continue;
        const auto e = extent(numbers[i]);
        for (int row = 0; row < rows; ++row)
            if (clear(row, e)) {
                spots[i] = {middle(numbers[i]), row};
                taken[size_t(row)].push_back(e);
                break;
            }
    }
    return spots;
}

// With unit 1, a mark from 100 to 110 and a text 40 wide would end at 153; if the limit is 140 and
// `free` is 50, it starts at 57, before the mark.
double placeMarkText(double start, double end, double width, double free, double limit, double unit) {
    const double gap = 3 * unit;
    if (end + gap + width <= limit) return end + gap;
    if (start - gap - width >= free) return start - gap - width;
    return -1;
}

// A change exactly at `from` counts as the starting value, and before the first level the value is
// 0. The result is never empty, so `out.back()` is valid. Levels that differ only outside the mask
// add nothing: 1, 5, 7, 3 under mask 4 give 0, 4, 0.
Changes changesIn(const std::vector<Level>& levels, const Layout& l, int mask) {
    auto it = std::upper_bound(levels.begin(), levels.end(), l.from,
                               [](double t, const Level& v) { return t < v.time; });
    Changes out{{l.from, (it == levels.begin() ? 0 : std::prev(it)->value) & mask}};
    for (; it != levels.end() && it->time < l.until; ++it)
        if ((it->value & mask) != out.back().second) out.push_back({it->time, it->value & mask});
    return out;
}

std::string headingSpan(const Layout& l, double runEnd) {
    char span[64];
    std::snprintf(span, sizeof span, "%.3f \u2013 %.3f s", l.from, std::clamp(runEnd, l.from, l.to));
    return span;
}

Layout layoutFor(const Timeline& timeline, const View& view) {
    Layout l;
    const Margins& m = view.compact ? compact : paper;
    l.compact = l.dark = view.compact;
    l.width = view.width;
    l.left = m.label;
    l.right = std::max(l.left + 50, view.width - m.right);
    l.from = std::clamp(view.from, 0.0, maxTime);
    if (view.to > l.from) {
        // The extra second keeps `to` after `from` even when `from` is clamped to maxTime;
        // Layout::x divides by their difference.
        l.to = std::min(view.to, maxTime + 1);
        l.grid = gridFor(l.to - l.from, l.right - l.left);
    } else {
        // up to the end of the run and a little room after it, to the next
        // line of the grid, so that its last changes stand clear of the edge
        const double end = std::max(timeline.end, l.from + 1.0);
        l.grid = gridFor(end - l.from, l.right - l.left);
        const double room = end + (end - l.from) * 0.02;
        // A run of 9.5 s on paper 1200 wide gets minor 0.2; the room reaches 9.69, so the view
        // ends at 9.8.
        l.to = l.from + std::ceil((room - l.from) / l.grid.minor - 1e-9) * l.grid.minor;
    }
    l.until = view.until > view.from ? std::min(view.until, l.to) : l.to;
    l.origin = std::clamp(view.origin, 0.0, maxTime);
    l.titleHeight = view.title ? m.title : 8;

    // `y` runs down the picture, so the order of the add calls is the order of the lanes. No
    // height may depend on the width: liveLayout measures the height at one width and uses its
    // scale for another. The compact picture with a title is 576 high.
    double y = l.titleHeight;
    auto add = [&](Lane::Kind kind, bool input, int bit, std::string label, double height) {
        l.lanes.push_back({kind, input, bit, std::move(label), y, height});
        y += height;
    };
    using K = Lane::Kind;
    for (bool input : {true, false}) {
        const std::string in = input ? "IN" : "UIT";
        add(K::Byte, input, 0, (view.compact ? "DIG " : "DIGITAAL ") + in, byteLane);
        for (int bit = 0; bit < 8; ++bit) add(K::Bit, input, bit, in + " " + std::to_string(bit), bitLane);
        add(K::Analog, input, 0, (view.compact ? "ANA " : "ANALOOG ") + in, analogLane);
        y += groupGap;
    }
    // On paper a row under the step blocks for the numbers of narrow steps.
    add(K::Steps, false, 0, "STAP", view.compact ? markLane : markLane + numberRow);
    add(K::Tones, false, 0, "TOON", markLane);
    add(K::Printer, false, 0, "PRINTER", markLane);
    add(K::Screen, false, 0, "SCHERM", markLane);
    l.axisTop = y;
    l.height = y + axisRow;
    return l;
}

}  // namespace timeline
