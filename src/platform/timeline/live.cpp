#include "platform/timeline/live.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "platform/timeline/draw.h"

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
    addEvent(live.timeline, event);
    if (++live.events % forgetEvery == 0) forgetBefore(live.timeline, event.time - 2 * live.seconds);
}

double liveEnd(const LiveTimeline& live, double now) {
    const Timeline& tl = live.timeline;
    const bool stepCurrent = !tl.steps.empty() && tl.steps.back().end < 0;
    if (stepCurrent || live.events == 0) return std::max(now, live.seconds);
    return std::max(live.seconds, std::min(now, tl.end + live.seconds / 2));
}

Layout liveLayout(const LiveTimeline& live, double now, int w, int h, double& scale) {
    const double end = liveEnd(live, now);
    View view{.from = end - live.seconds, .to = end, .until = now, .width = 300, .title = true, .compact = true};
    // the lanes' height is the same at every width: the scale fits it to h
    scale = std::min(1.0, h / layoutFor(live.timeline, view).height);
    view.width = w / scale;
    return layoutFor(live.timeline, view);
}

void drawLive(const LiveTimeline& live, double now, platform::RgbImage& image, int x, int y, int w, int h) {
    w = std::min(w, image.width - x);
    h = std::min(h, image.height - y);
    if (w <= 0 || h <= 0 || x < 0 || y < 0) return;
    double scale = 1;
    const Layout layout = liveLayout(live, now, w, h, scale);
    // Straight into the image: its pixels are cairo's RGB24.
    uint32_t* origin = &image.pixels[size_t(y) * image.width + x];
    const int stride = image.width * int(sizeof(uint32_t));
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(origin), CAIRO_FORMAT_RGB24, w, h, stride);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    drawTimeline(cr, live.timeline, layout);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    // cairo leaves the unused top byte as it likes.
    for (int row = 0; row < h; ++row)
        for (uint32_t& p : std::span(origin + size_t(row) * image.width, size_t(w))) p &= 0xFFFFFF;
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
