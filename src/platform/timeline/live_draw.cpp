// The live picture drawn with cairo, as the diagram's files are.

#include <algorithm>
#include <span>

#include "platform/timeline/draw.h"
#include "platform/timeline/live.h"

namespace timeline {

void drawLive(const LiveTimeline& live, double now, platform::RgbImage& image, int x, int y, int w, int h) {
    w = std::min(w, image.width - x);
    h = std::min(h, image.height - y);
    if (w <= 0 || h <= 0 || x < 0 || y < 0) return;
    double scale = 1;
    const Layout layout = liveLayout(live, now, w, h, scale);
    // Straight into the image: its pixels are cairo's RGB24.
    uint32_t* origin = &image.pixels[size_t(y) * image.width + x];
    const int stride = image.width * int(sizeof(uint32_t));
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(origin),
                                                                   CAIRO_FORMAT_RGB24, w, h, stride);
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

}  // namespace timeline
