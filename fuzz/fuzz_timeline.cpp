// The timeline of any trace: read, built, written as CSV and drawn (small, so
// that each input costs little), the live picture too; nothing may crash,
// hang or read out of bounds, whatever the numbers.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/timeline/draw.h"
#include "platform/timeline/live.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto reading = platform::readTrace(std::string_view(reinterpret_cast<const char*>(data), size));
    const timeline::Ports ports = timeline::guessPorts(reading.events);
    timeline::csvRows(reading.events, ports);
    const timeline::Timeline tl = timeline::buildTimeline(reading.events, ports, "FUZZ");
    const timeline::Layout layout = timeline::layoutFor(tl, timeline::View{.width = 300});
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, int(layout.height));
    cairo_t* cr = cairo_create(surface);
    timeline::drawTimeline(cr, tl, layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    timeline::LiveTimeline live = timeline::startLive(ports, 10);
    for (const auto& e : reading.events) timeline::addLive(live, e);
    platform::RgbImage image{64, 120, std::vector<uint32_t>(64 * 120)};
    timeline::drawLive(live, tl.end, image, 0, 0, 64, 120);
    return 0;
}
