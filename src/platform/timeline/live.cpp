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
    return std::max(live.seconds, std::min(now, tl.end + live.seconds / 2));
}

Layout liveLayout(const LiveTimeline& live, double now, int w, int h, double& scale) {
    const double end = liveEnd(live, now);
    View view{.from = end - live.seconds,
              .to = end,
              .until = now,
              .width = 300,
              .origin = live.origin,
              .title = true,
              .compact = true};
    // the lanes' height is the same at every width: the scale fits it to h
    scale = std::min(1.0, h / layoutFor(live.timeline, view).height);
    view.width = w / scale;
    return layoutFor(live.timeline, view);
}

uint64_t liveVersion(const LiveTimeline& live, double now, double timePixels) {
    const double end = std::min(now, liveEnd(live, now));
    // the picture moves on in steps of three pixels: smooth enough to follow,
    // at a third of the drawing
    const double step = 3 * live.seconds / std::max(1.0, timePixels);
    return live.events * 1000003u + uint64_t(std::max(0.0, std::floor(end / step)));
}

platform::PanelPicture livePicture(const LivePanel& panel, int width, int height, std::function<double()> now) {
    const platform::PixelRect area{0, 0, width, height};
    double scale = 1;
    const Layout layout = liveLayout(panel.live, 0, width, height, scale);
    const double timePixels = (layout.right - layout.left) * scale;
    return {area, [&panel] { return panel.shown; },
            [&panel, now, timePixels] { return liveVersion(panel.live, now(), timePixels); },
            [&panel, now](platform::RgbImage& image, const platform::PixelRect& a) {
                drawLive(panel.live, now(), image, a.x, a.y, a.w, a.h);
            }};
}

}  // namespace timeline
