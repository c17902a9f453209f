/*
 * Turns a framebuffer into RGB pixels by looking each pixel or character up in the palette of its
 * mode. render() makes an image of the mode's size and has renderArea() fill all of it; a caller
 * that keeps the image can have parts redrawn by renderArea() alone. Text goes through
 * renderText() in whole cells, the other modes pixel by pixel. No state is kept, so the blink
 * phase comes in with each call.
 */
#include "platform/screen/render.h"

#include <cstdio>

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
            // Foregrounds from 16 on blink: 20 is colour 4 while visible, and takes the background
            // colour, which makes the glyph vanish, while hidden.
            const bool hidden = c.fg >= 16 && !blinkVisible;
            const uint32_t fg = hidden ? bg : ega[c.fg & 15];
            const uint8_t* glyph = fonts::glyph(fb.cellHeight, c.ch);
            // A glyph row is one byte, eight pixels: a fixed, branch-free
            // loop, so that a whole screen takes a fraction of a millisecond.
            const uint32_t flip = fg ^ bg;
            for (int y = 0; y < fb.cellHeight; ++y) {
                uint32_t* out = &image.pixels[std::size_t(row * fb.cellHeight + y) * image.width + col * 8];
                const uint32_t bits = glyph[y];
                // Bit 7 is the leftmost pixel. A set bit makes 0 - 1, all ones, and bg ^ flip is
                // fg; a clear bit makes 0 and leaves bg.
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
        // The first cell is rounded down and the end rounded up: with cells 16 high, pixel rows 20
        // to 39 give text rows 1 and 2.
        renderText(fb, blinkVisible, image, a.y / fb.cellHeight, (a.bottom() + fb.cellHeight - 1) / fb.cellHeight,
                   a.x / fb.cellWidth, (a.right() + fb.cellWidth - 1) / fb.cellWidth);
        return;
    }
    const uint32_t* palette = fb.mode == Mode::Graphics ? graphics : fb.mode == Mode::Mono ? mono : ega;
    // The mask keeps a stray pixel value inside the palette; it relies on the colour count being a
    // power of two, as 4 gives mask 3.
    const uint8_t mask = uint8_t(fb.colourCount() - 1);
    for (int y = a.y; y < a.bottom(); ++y) {
        const std::size_t row = std::size_t(y) * fb.width;
        // One index serves both buffers, so the image has to be exactly as wide as the
        // framebuffer.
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

}  // namespace platform
