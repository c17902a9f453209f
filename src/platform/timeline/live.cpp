#include "platform/timeline/live.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace timeline {

namespace {

// How often to forget: every so many events, what lies more than a picture's
// time before the last one.
constexpr uint64_t forgetEvery = 4096;

// The picture moves on by this many columns at a time: smooth enough to
// follow, at a third of the drawing.
constexpr int moveBy = 3;

// Where the picture stands at `now` on a time axis of `columns` pixel
// columns: the column its time starts in (counted from the run's time 0),
// the one its signals end in, and the moment of its last step.
struct Columns {
    long first, until;
    double at;
};
Columns columnsAt(const LiveTimeline& live, double now, int columns) {
    const double column = live.seconds / columns, step = moveBy * column;
    const double at = std::max(0.0, std::floor(now / step + 1e-7)) * step;
    const long last = std::max(long(columns), long(std::floor(liveEnd(live, at) / column + 1e-6)));
    return {last - columns, std::min(last, long(std::floor(at / column + 1e-6))), at};
}

}  // namespace

LiveTimeline startLive(const Ports& ports, double seconds) {
    char title[48];
    std::snprintf(title, sizeof title, "LAATSTE %g SECONDEN", seconds);
    return {startTimeline(ports, title), seconds, 0};
}

void addLive(LiveTimeline& live, const platform::TraceEvent& event) {
    if (event.kind == platform::TraceKind::Run) live.origin = event.time;
    addEvent(live.timeline, event);
    if (++live.events % forgetEvery == 0) forgetBefore(live.timeline, event.time - 2 * live.seconds);
}

void seeInputs(LiveTimeline& live, double now, int digital, int analog) {
    const Timeline& tl = live.timeline;
    // in the trace's whole milliseconds, so that the program's own reads fall in order
    const double at = std::round(now * 1000.0) / 1000.0;
    for (const auto& [port, value, levels] :
         {std::tuple{tl.ports.digital, digital, &tl.digitalIn}, std::tuple{tl.ports.analog, analog, &tl.analogIn}}) {
        if (levels->back().value == value) continue;
        platform::TraceEvent e = platform::TraceEvent::in(port, value);
        e.time = at;
        addLive(live, e);
    }
}

double liveEnd(const LiveTimeline& live, double now) {
    const Timeline& tl = live.timeline;
    const bool stepCurrent = !tl.steps.empty() && tl.steps.back().end < 0;
    if (stepCurrent || live.events == 0) return std::max(now, live.seconds);
    // With 10 seconds shown and the last event at 42, the picture comes to rest at 47. The lower
    // bound keeps its start from falling before 0.
    return std::max(live.seconds, std::min(now, tl.end + live.seconds / 2));
}

Layout liveLayout(const LiveTimeline& live, double now, int w, int h, double& scale) {
    View view{.from = 0, .to = live.seconds, .width = 300, .origin = live.origin, .title = true, .compact = true};
    // the lanes' height is the same at every width: the scale fits it to h
    scale = std::min(1.0, h / layoutFor(live.timeline, view).height);
    view.width = w / scale;
    const Layout whole = layoutFor(live.timeline, view);
    const int columns = std::max(1, int(std::lround(whole.right * scale) - std::lround(whole.left * scale)));
    const Columns c = columnsAt(live, now, columns);
    view.from = double(c.first) * (live.seconds / columns);
    view.to = view.from + live.seconds;
    Layout l = layoutFor(live.timeline, view);
    l.until = std::clamp(c.at, l.from, l.to);
    return l;
}

Layout liveColumns(const LiveTimeline& live, double now, int w, int h, double& scale) {
    Layout l = liveLayout(live, now, w, h, scale);
    l.left = double(std::lround(l.left * scale));
    l.right = double(std::lround(l.right * scale));
    l.width = w;
    l.column = live.seconds / std::max(1.0, l.right - l.left);
    l.firstColumn = std::round(l.from / l.column);
    l.unit = scale;
    return l;
}

uint64_t liveVersion(const LiveTimeline& live, double now, double timePixels) {
    const Columns c = columnsAt(live, now, std::max(1, int(std::lround(timePixels))));
    return live.events * 1000003u + uint64_t(c.first) * 7919u + uint64_t(c.until);
}

platform::PanelPicture livePicture(const LivePanel& panel, int width, int height, std::function<double()> now) {
    const platform::PixelRect area{0, 0, width, height};
    double scale = 1;
    const Layout layout = liveColumns(panel.live, 0, width, height, scale);
    const double timePixels = layout.right - layout.left;
    return {area, [&panel] { return panel.shown; },
            [&panel, now, timePixels] { return liveVersion(panel.live, now(), timePixels); },
            [&panel, now](platform::RgbImage& image, const platform::PixelRect& a) {
                drawLive(panel.live, now(), image, a.x, a.y, a.w, a.h);
            },
            [&panel, now](platform::RgbImage& image, const platform::PixelRect& a, std::any& kept) {
                return drawLiveAgain(panel.live, now(), image, a.x, a.y, a.w, a.h, kept);
            }};
}

}  // namespace timeline
