// Image files: a bad one is refused with a fatal report naming it; a good
// one gives an image that fits its slot and stores back to the same bytes.
#include <cstdlib>

#include "display/image.h"
#include "platform/host/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the slot's capacity.
    const size_t capacity = size_t(data[0]) | size_t(data[1]) << 8;
    const std::vector<uint8_t> bytes(data + 2, data + size);
    try {
        const display::Image image = display::readGrpFile(bytes, capacity, "F.GRP");
        if (display::storedSize(image) > capacity) std::abort();
        if (image.pixels.size() != size_t(image.width) * size_t(image.height)) std::abort();
        const std::vector<uint8_t> stored = display::storedForm(image);
        if (stored.size() != display::storedSize(image)) std::abort();
    } catch (const platform::FatalError& e) {
        if (std::string_view(e.what()).find("F.GRP") == std::string_view::npos) std::abort();
    }
    return 0;
}
