#include "platform/screen/render.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/screen/fonts.h"

namespace platform {

namespace {

// The sixteen colours of the colour text and wide modes.
constexpr uint32_t ega[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// The bright palette of the 320 x 200 mode.
constexpr uint32_t graphics[4] = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
constexpr uint32_t mono[2] = {0x000000, 0xFFFFFF};

void renderText(const Framebuffer& fb, bool blinkVisible, RgbImage& image, int row0, int row1, int col0, int col1) {
    for (int row = row0; row < row1; ++row) {
        for (int col = col0; col < col1; ++col) {
            const Cell& c = fb.cell(row, col);
            const uint32_t bg = ega[c.bg & 7];
            const bool hidden = c.fg >= 16 && !blinkVisible;
            const uint32_t fg = hidden ? bg : ega[c.fg & 15];
            const uint8_t* glyph = fonts::glyph(fb.cellHeight, c.ch);
            // A glyph row is one byte, eight pixels: a fixed, branch-free
            // loop, so that a whole screen takes a fraction of a millisecond.
            const uint32_t flip = fg ^ bg;
            for (int y = 0; y < fb.cellHeight; ++y) {
                uint32_t* out = &image.pixels[std::size_t(row * fb.cellHeight + y) * image.width + col * 8];
                const uint32_t bits = glyph[y];
                for (int x = 0; x < 8; ++x) out[x] = bg ^ (flip & (0u - ((bits >> (7 - x)) & 1u)));
            }
        }
    }
}

}  // namespace

void renderArea(const Framebuffer& fb, bool blinkVisible, RgbImage& image, const PixelRect& area) {
    const PixelRect a = area.meet({0, 0, fb.width, fb.height});
    if (a.empty()) return;
    if (fb.mode == Mode::Text) {
        renderText(fb, blinkVisible, image, a.y / fb.cellHeight, (a.bottom() + fb.cellHeight - 1) / fb.cellHeight,
                   a.x / fb.cellWidth, (a.right() + fb.cellWidth - 1) / fb.cellWidth);
        return;
    }
    const uint32_t* palette = fb.mode == Mode::Graphics ? graphics : fb.mode == Mode::Mono ? mono : ega;
    const uint8_t mask = uint8_t(fb.colourCount() - 1);
    for (int y = a.y; y < a.bottom(); ++y) {
        const std::size_t row = std::size_t(y) * fb.width;
        for (int x = a.x; x < a.right(); ++x) image.pixels[row + x] = palette[fb.pixels[row + x] & mask];
    }
}

uint32_t egaColour(int index) { return ega[index & 15]; }

RgbImage render(const Framebuffer& fb, bool blinkVisible) {
    RgbImage image;
    image.width = fb.width;
    image.height = fb.height;
    image.pixels.resize(std::size_t(fb.width) * fb.height);
    renderArea(fb, blinkVisible, image, {0, 0, fb.width, fb.height});
    return image;
}

uint32_t graphicsColour(int index) { return graphics[index & 3]; }

bool writePng(const RgbImage& image, const char* path, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), &std::fclose);
    if (!file) return fail(std::string("cannot write ") + path + ": " + std::strerror(errno));

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return fail("out of memory writing a PNG");
    }
    std::vector<png_byte> row(std::size_t(image.width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail(std::string("cannot write ") + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* in = &image.pixels[std::size_t(y) * image.width];
        for (int x = 0; x < image.width; ++x) {
            row[x * 3] = png_byte(in[x] >> 16);
            row[x * 3 + 1] = png_byte(in[x] >> 8);
            row[x * 3 + 2] = png_byte(in[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.get()) != 0) return fail(std::string("cannot write ") + path + ": " + std::strerror(errno));
    return true;
}

}  // namespace platform
