// The live picture drawn with cairo, as the diagram's files are.

#include <algorithm>

#include "platform/timeline/draw.h"
#include "platform/timeline/live.h"

namespace timeline {

void drawLive(const LiveTimeline& live, double now, platform::RgbImage& image, int x, int y, int w, int h) {
    w = std::min(w, image.width - x);
    h = std::min(h, image.height - y);
    if (w <= 0 || h <= 0 || x < 0 || y < 0) return;
    double scale = 1;
    const Layout layout = liveLayout(live, now, w, h, scale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    drawTimeline(cr, live.timeline, layout);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < h; ++row) {
        const auto* from = reinterpret_cast<const uint32_t*>(data + size_t(row) * stride);
        uint32_t* to = &image.pixels[size_t(y + row) * image.width + x];
        for (int col = 0; col < w; ++col) to[col] = from[col] & 0xFFFFFF;
    }
    cairo_surface_destroy(surface);
}

}  // namespace timeline
