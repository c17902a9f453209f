#include <algorithm>
#include <cstring>

#include "display/display.h"
#include "display/plotting.h"
#include "numbers/numbers.h"
#include "platform/screen/fonts.h"

namespace display {

namespace {

constexpr int zoneWidth = 14;

platform::Cell blank(const Display& d) { return {' ', uint8_t(d.fg & 31), uint8_t(d.bg & 7)}; }

// Moves the whole screen up one text row; the freed row is blank.
void scrollUp(Display& d) {
    platform::Framebuffer& fb = d.fb();
    if (fb.mode == Mode::Text) {
        std::copy(fb.cells.begin() + fb.columns, fb.cells.end(), fb.cells.begin());
        std::fill(fb.cells.end() - fb.columns, fb.cells.end(), blank(d));
    } else {
        const size_t band = size_t(fb.width) * size_t(fb.cellHeight);
        std::copy(fb.pixels.begin() + std::ptrdiff_t(band), fb.pixels.end(), fb.pixels.begin());
        std::fill(fb.pixels.end() - std::ptrdiff_t(band), fb.pixels.end(), 0);
    }
    ++fb.version;
}

void newLine(Display& d) {
    d.col = 1;
    if (d.row >= d.fb().rows)
        scrollUp(d);
    else
        ++d.row;
}

void putCharacter(Display& d, uint8_t ch) {
    platform::Framebuffer& fb = d.fb();
    if (fb.mode == Mode::Text) {
        platform::Cell c = blank(d);
        c.ch = ch;
        fb.setCell(d.row - 1, d.col - 1, c);
        return;
    }
    // Opaque: set bits in the text colour, the rest of the cell in colour 0.
    const uint8_t* rows = platform::fonts::glyph(fb.cellHeight, ch);
    const uint8_t colour = modeColour(fb.mode, d.fg);
    const int x0 = (d.col - 1) * fb.cellWidth, y0 = (d.row - 1) * fb.cellHeight;
    for (int y = 0; y < fb.cellHeight; ++y)
        for (int x = 0; x < fb.cellWidth; ++x) fb.setPixel(x0 + x, y0 + y, (rows[y] & (0x80 >> x)) ? colour : 0);
}

}  // namespace

void setMode(Display& d, Mode m) {
    d.host->setMode(m);
    const platform::Framebuffer& fb = d.fb();
    d.fg = defaultColour(m);
    d.bg = 0;
    d.row = d.col = 1;
    d.windowOn = false;
    d.penX = fb.width / 2;
    d.penY = fb.height / 2;
    d.drawColour = defaultColour(m);
    d.drawScale = 4;
    d.drawAngle = 0;
}

void clearScreen(Display& d) {
    platform::Framebuffer& fb = d.fb();
    // Clearing a clear screen is no change a user could see.
    const platform::Cell c = blank(d);
    if (fb.mode == Mode::Text) {
        if (std::any_of(fb.cells.begin(), fb.cells.end(), [&](const platform::Cell& x) { return !(x == c); })) {
            std::fill(fb.cells.begin(), fb.cells.end(), c);
            ++fb.version;
        }
    } else if (std::any_of(fb.pixels.begin(), fb.pixels.end(), [](uint8_t p) { return p != 0; })) {
        std::fill(fb.pixels.begin(), fb.pixels.end(), 0);
        ++fb.version;
    }
    d.row = d.col = 1;
    // A new screen's draw strings are not turned or scaled by the last ones of
    // another screen (the needle angle of direct control, the scale of the mono
    // hand pointer).
    d.drawScale = 4;
    d.drawAngle = 0;
}

void color(Display& d, int fg) { d.fg = fg; }

void color(Display& d, int fg, int bg) {
    d.fg = fg;
    d.bg = bg;
}

void window(Display& d, double x1, double y1, double x2, double y2) {
    d.windowOn = true;
    d.windowX1 = x1;
    d.windowY1 = y1;
    d.windowX2 = x2;
    d.windowY2 = y2;
    d.penX = (x1 + x2) / 2;
    d.penY = (y1 + y2) / 2;
}

void locate(Display& d, int row, int col) {
    locateRow(d, row);
    locateCol(d, col);
}

void locateRow(Display& d, int row) { d.row = std::clamp(row, 1, d.fb().rows); }

void locateCol(Display& d, int col) { d.col = std::clamp(col, 1, d.fb().columns); }

// A cursor one past the last column is waiting: the next character goes to
// the start of the next row, so a full last row does not scroll by itself.
void print(Display& d, std::string_view text, End end) {
    const int columns = d.fb().columns;
    d.row = std::clamp(d.row, 1, d.fb().rows);
    d.col = std::clamp(d.col, 1, columns + 1);
    for (char ch : text) {
        if (d.col > columns) newLine(d);
        putCharacter(d, static_cast<uint8_t>(ch));
        ++d.col;
    }
    switch (end) {
    case End::Line: newLine(d); break;
    case End::Stay: break;
    case End::Zone: {
        const int next = ((d.col - 1) / zoneWidth + 1) * zoneWidth + 1;
        if (next > columns)
            newLine(d);
        else
            d.col = next;
        break;
    }
    }
}

void printNumber(Display& d, float v, End end) { print(d, numbers::numberText(v), end); }

void printUsing(Display& d, std::string_view pattern, float v, End end) {
    print(d, numbers::formatNumber(pattern, v), end);
}

void printUsing(Display& d, std::string_view pattern, std::string_view s, End end) {
    print(d, numbers::formatString(pattern, s), end);
}

void printAt(Display& d, int row, int col, std::string_view text, End end) {
    locate(d, row, col);
    print(d, text, end);
}

void printUsingAt(Display& d, int row, int col, std::string_view pattern, float v, End end) {
    locate(d, row, col);
    printUsing(d, pattern, v, end);
}

void printUsingAt(Display& d, int row, int col, std::string_view pattern, std::string_view s, End end) {
    locate(d, row, col);
    printUsing(d, pattern, s, end);
}

}  // namespace display
