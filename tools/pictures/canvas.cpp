/*
 * Centred, grid-placed and button text all reduce to a pixel position and go through one glyph
 * loop, while needle points are read back from the display's pen after a draw string.
 */
#include "canvas.h"

#include <cmath>
#include <cstdio>

#include "platform/screen/fonts.h"

namespace pictures {

Canvas::Canvas() { display::setMode(d, platform::Mode::Graphics); }

void freshScreen(display::Display& d) {
    display::setMode(d, platform::Mode::Graphics);
    display::clearScreen(d);
}

void letters(display::Display& d, int x, int y, std::string_view text, int colour) {
    for (unsigned char ch : text) {
        const uint8_t* g = platform::fonts::glyph8x8(ch);
        // Bit 7 is the leftmost pixel of a row.
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if (g[row] & (0x80 >> col)) display::pset(d, x + col, y + row, colour);
        x += 8;
    }
}

void lettersCentred(display::Display& d, int cx, int y, std::string_view text, int colour) {
    // The last cell's blank column is left out: three letters ink 23 pixels, from cx - 11 to cx +
    // 11.
    const int inked = 8 * int(text.size()) - 1;
    letters(d, cx - inked / 2, y, text, colour);
}

void lettersAt(display::Display& d, int row, int col, std::string_view text, int colour) {
    letters(d, 8 * (col - 1), 8 * (row - 1), text, colour);
}

void button(display::Display& d, Rect r, std::string_view label) {
    display::fillBox(d, r.x1, r.y1, r.x2, r.y2, 1);
    // Corners are inclusive: for y 0 to 9, cy is 5 and the letters fill rows 1 to 8.
    const int cx = (r.x1 + r.x2 + 1) / 2;
    const int cy = (r.y1 + r.y2 + 1) / 2;
    lettersCentred(d, cx, cy - 4, label, 0);
}

Point needlePoint(display::Display& d, int cx, int cy, double degrees, double radius) {
    char commands[96];
    std::snprintf(commands, sizeof commands, "BM%d,%dTA%gBU%g", cx, cy, degrees, radius);
    display::draw(d, commands);
    // Undoes the turn, so later draw strings start upright.
    display::draw(d, "TA0");
    return {d.penX, d.penY};
}

}  // namespace pictures
