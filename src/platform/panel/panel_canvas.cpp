/*
 * Rectangles, discs and glyphs eight pixels wide are stored straight into the image's row-by-row
 * pixel array. A rectangle is clipped once as a whole, while discs and text pass each pixel
 * through a bounds test, so a shape that is partly outside loses just that part. Nothing is kept
 * between calls, and later drawing covers earlier drawing.
 */
#include "platform/panel/panel_canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/screen/fonts.h"

namespace platform::panel {

namespace {
void put(RgbImage& image, int x, int y, uint32_t colour) {
    if (x >= 0 && y >= 0 && x < image.width && y < image.height)
        image.pixels[std::size_t(y) * image.width + x] = colour;
}
}  // namespace

void fillRect(RgbImage& image, const PixelRect& r, uint32_t colour) {
    const PixelRect a = r.meet({0, 0, image.width, image.height});
    // Must come before the address below is taken: the index is valid only for a pixel inside the
    // image.
    if (a.empty()) return;
    // The first row pixel by pixel, the others copied from it: the C
    // library's copy is many times faster than a loop of stores.
    const uint32_t* first = &image.pixels[std::size_t(a.y) * image.width + a.x];
    std::fill_n(&image.pixels[std::size_t(a.y) * image.width + a.x], a.w, colour);
    for (int y = a.y + 1; y < a.bottom(); ++y)
        std::memcpy(&image.pixels[std::size_t(y) * image.width + a.x], first, std::size_t(a.w) * 4);
}

// The sides come from r itself, not from its clipped part, so a frame running off the picture gets
// no false edge at the border.
void frameRect(RgbImage& image, const PixelRect& r, uint32_t colour) {
    if (r.empty()) return;
    fillRect(image, {r.x, r.y, r.w, 1}, colour);
    fillRect(image, {r.x, r.bottom() - 1, r.w, 1}, colour);
    fillRect(image, {r.x, r.y, 1, r.h}, colour);
    fillRect(image, {r.right() - 1, r.y, 1, r.h}, colour);
}

void fillDisc(RgbImage& image, int cx, int cy, int radius, uint32_t colour) {
    // Pixel centres within radius + a half: a round disc at small sizes.
    const int limit = radius * radius + radius;
    // For radius 2 the limit is 6: offset (1, 2) gives 5 and is painted, (2, 2) gives 8 and is
    // not.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= limit) put(image, cx + dx, cy + dy, colour);
}

void drawText(RgbImage& image, int x, int y, std::string_view text, uint32_t colour, int glyphHeight) {
    for (const char ch : text) {
        // Without the cast, codes above 127 would be negative where char is signed.
        const uint8_t* glyph = fonts::glyph(glyphHeight, uint8_t(ch));
        for (int row = 0; row < glyphHeight; ++row)
            for (int col = 0; col < 8; ++col)
                if (glyph[row] & (0x80 >> col)) put(image, x + col, y + row, colour);
        x += 8;
    }
}

void drawTextRight(RgbImage& image, int right, int y, std::string_view text, uint32_t colour, int glyphHeight) {
    drawText(image, right - 8 * int(text.size()), y, text, colour, glyphHeight);
}

}  // namespace platform::panel
