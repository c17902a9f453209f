#include "platform/timeline/layout.h"

#include <cmath>
#include <cstdio>

namespace timeline {

namespace {

constexpr double labelWidth = 110, rightMargin = 24;
constexpr double titleRow = 44, axisRow = 30, groupGap = 10;
constexpr double byteLane = 20, bitLane = 16, analogLane = 60, markLane = 22;

}  // namespace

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

Grid gridFor(double seconds, double pixels, double pixelsPerLine) {
    static const Grid large[] = {{10, 2},     {15, 5},     {30, 10},     {60, 15},     {120, 30},
                                 {300, 60},   {600, 120},  {900, 300},   {1800, 300},  {3600, 600},
                                 {7200, 1200}, {18000, 3600}, {36000, 7200}, {86400, 14400}};
    const double wanted = seconds / std::max(1.0, pixels / pixelsPerLine);
    for (double decade = 0.001; decade < 10; decade *= 10) {
        for (auto [m, minor] : {std::pair{1.0, 0.2}, {2.0, 0.5}, {5.0, 1.0}})
            if (m * decade >= wanted) return {m * decade, minor * decade};
    }
    for (const Grid& g : large)
        if (g.major >= wanted) return g;
    return large[std::size(large) - 1];
}

std::string timeLabel(double seconds, const Grid& grid) {
    char buf[32];
    if (grid.major >= 60) {
        const long s = std::lround(seconds);
        if (s >= 3600)
            std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
        else
            std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
        return buf;
    }
    // as many decimals as the grid step has
    int decimals = 0;
    for (double step = grid.major; decimals < 3 && std::fabs(step - std::round(step)) > 1e-9; step *= 10) ++decimals;
    std::snprintf(buf, sizeof buf, "%.*f", decimals, seconds);
    return buf;
}

Layout layoutFor(const Timeline& timeline, const View& view) {
    Layout l;
    l.width = view.width;
    l.left = labelWidth;
    l.right = std::max(l.left + 50, view.width - rightMargin);
    l.from = view.from;
    l.to = view.to > view.from ? view.to : std::max(timeline.end, view.from + 1.0);
    l.grid = gridFor(l.to - l.from, l.right - l.left);
    l.titleHeight = view.title ? titleRow : 8;

    double y = l.titleHeight;
    auto add = [&](Lane::Kind kind, bool input, int bit, std::string label, double height) {
        l.lanes.push_back({kind, input, bit, std::move(label), y, height});
        y += height;
    };
    using K = Lane::Kind;
    for (bool input : {true, false}) {
        const std::string in = input ? "IN" : "UIT";
        add(K::Byte, input, 0, "DIGITAAL " + in, byteLane);
        for (int bit = 0; bit < 8; ++bit) add(K::Bit, input, bit, in + " " + std::to_string(bit), bitLane);
        add(K::Analog, input, 0, "ANALOOG " + in, analogLane);
        y += groupGap;
    }
    add(K::Steps, false, 0, "STAP", markLane);
    add(K::Tones, false, 0, "TOON", markLane);
    add(K::Printer, false, 0, "PRINTER", markLane);
    add(K::Screen, false, 0, "SCHERM", markLane);
    l.axisTop = y;
    l.height = y + axisRow;
    return l;
}

}  // namespace timeline
