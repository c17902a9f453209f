// Compares two PNG files by their pixels (the web build writes its PNGs
// uncompressed, so their bytes differ from the desktop's): exit status 0 when
// they are as large and every pixel is the same, else 1 with what differs.

#include <png.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Image {
    png_uint_32 width = 0, height = 0;
    std::vector<png_byte> rgba;
};

std::optional<Image> read(const char* path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    Image out{image.width, image.height, std::vector<png_byte>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return std::nullopt;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: same_pixels A.png B.png\n", stderr);
        return 2;
    }
    const auto a = read(argv[1]), b = read(argv[2]);
    if (!a || !b) {
        std::fprintf(stderr, "%s is not a PNG file that can be read\n", !a ? argv[1] : argv[2]);
        return 1;
    }
    if (a->width != b->width || a->height != b->height) {
        std::fprintf(stderr, "%ux%u against %ux%u\n", a->width, a->height, b->width, b->height);
        return 1;
    }
    size_t differ = 0;
    for (size_t i = 0; i < a->rgba.size(); i += 4)
        if (a->rgba[i] != b->rgba[i] || a->rgba[i + 1] != b->rgba[i + 1] || a->rgba[i + 2] != b->rgba[i + 2]) ++differ;
    if (differ) std::fprintf(stderr, "%zu of %u pixels differ\n", differ, a->width * a->height);
    return differ ? 1 : 0;
}
