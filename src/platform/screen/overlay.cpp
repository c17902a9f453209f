/*
 * Works out a framed box in text cells from the overlay's text and the mode's grid, then turns it
 * into pixels. Drawing, layout and hit test all take their geometry from cellBox and
 * choiceColumns, so a click finds the answer where it was drawn. Nothing is kept between calls;
 * overlayKey alone changes the Overlay, and only its selection, leaving it to the caller to act on
 * an answer.
 */
#include "platform/screen/overlay.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/screen/fonts.h"
#include "platform/text/encoding.h"

namespace platform {

namespace {

// The box's colours in each mode's own palette: a text screen's blue box with
// white text, the 320 x 200 mode's magenta one; the selected answer inverted.
struct Colours {
    uint32_t box, text, frame;
};

Colours coloursOf(Mode mode) {
    switch (mode) {
    case Mode::Graphics: return {graphicsColour(2), graphicsColour(3), graphicsColour(1)};
    case Mode::Mono: return {0x000000, 0xFFFFFF, 0xFFFFFF};
    case Mode::Text:
    case Mode::Wide: break;
    }
    return {egaColour(1), egaColour(15), egaColour(14)};
}

// One byte for each decoded character, so the size of the result is the text's width in cells. The
// loop has no step of its own: decodeUtf8 moves `i` on. A character outside the code page becomes
// '?'.
std::vector<uint8_t> cp437(const std::string& text) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size();) {
        out.push_back(unicodeToCp437(decodeUtf8(text, i)).value_or('?'));
    }
    return out;
}

// Answers stand as "[ Terug ]", two cells apart.
std::vector<uint8_t> choiceText(const std::string& choice) { return cp437("[ " + choice + " ]"); }
constexpr int choiceGap = 2;

// Each answer is counted with a gap after it and the last gap is taken off again: "Verder" and
// "Terug" give 10 + 2 + 9 = 21 cells.
int choicesWidth(const Overlay& o) {
    int w = 0;
    for (const std::string& c : o.choices) w += int(choiceText(c).size()) + choiceGap;
    return o.choices.empty() ? 0 : w - choiceGap;
}

// The box in text cells: a frame, a blank column either side of the text, a
// blank row above the answers.
struct CellBox {
    int col, row, cols, rows;
    int textCols;
};

// In text mode a line of 25 characters with the single answer "Verder" gives 25 text columns, a
// box of 29 x 5 cells, and its corner at column (80 - 29) / 2 = 25, row (25 - 5) / 2 = 10.
CellBox cellBox(const Framebuffer& fb, const Overlay& o) {
    const int screenRows = fb.height / fb.cellHeight;
    int textCols = choicesWidth(o);
    for (const std::string& line : o.lines) textCols = std::max(textCols, int(cp437(line).size()));
    textCols = std::min(textCols, fb.columns - 4);
    const int cols = textCols + 4;
    // Lines that do not fit are dropped from the end, so that the frame and the answers keep their
    // rows: at 25 rows, 21 lines remain with answers and 23 without.
    const int textRows = std::min(int(o.lines.size()), screenRows - 2 - (o.choices.empty() ? 0 : 2));
    const int rows = textRows + 2 + (o.choices.empty() ? 0 : 2);
    return {(fb.columns - cols) / 2, (screenRows - rows) / 2, cols, rows, textCols};
}

void putGlyph(RgbImage& picture, const Framebuffer& fb, int row, int col, uint8_t ch, uint32_t fg, uint32_t bg) {
    const uint8_t* glyph = fonts::glyph(fb.cellHeight, ch);
    for (int y = 0; y < fb.cellHeight; ++y) {
        const int py = row * fb.cellHeight + y;
        // Clipped pixel by pixel, so a glyph partly or wholly outside the picture writes nothing
        // out of bounds.
        if (py < 0 || py >= picture.height) continue;
        for (int x = 0; x < 8; ++x) {
            const int px = col * 8 + x;
            if (px < 0 || px >= picture.width) continue;
            picture.pixels[size_t(py) * size_t(picture.width) + size_t(px)] = (glyph[y] & (0x80 >> x)) ? fg : bg;
        }
    }
}

void putText(RgbImage& picture, const Framebuffer& fb, int row, int col, const std::vector<uint8_t>& text, int most,
             uint32_t fg, uint32_t bg) {
    for (int i = 0; i < int(text.size()) && i < most; ++i) putGlyph(picture, fb, row, col + i, text[size_t(i)], fg, bg);
}

// The first column of each answer, centred under the text.
std::vector<int> choiceColumns(const CellBox& b, const Overlay& o) {
    std::vector<int> cols;
    int col = b.col + 2 + (b.textCols - choicesWidth(o)) / 2;
    for (const std::string& c : o.choices) {
        cols.push_back(col);
        col += int(choiceText(c).size()) + choiceGap;
    }
    return cols;
}

}  // namespace

OverlayLayout overlayLayout(const Framebuffer& fb, const Overlay& o) {
    if (!o.shown()) return {};
    const CellBox b = cellBox(fb, o);
    OverlayLayout layout;
    layout.box = {b.col * 8, b.row * fb.cellHeight, b.cols * 8, b.rows * fb.cellHeight};
    const std::vector<int> cols = choiceColumns(b, o);
    // The last row inside the frame; drawOverlay puts the answers on the same one.
    const int row = b.row + b.rows - 2;
    for (size_t i = 0; i < o.choices.size(); ++i)
        layout.choices.push_back(
            {cols[i] * 8, row * fb.cellHeight, int(choiceText(o.choices[i]).size()) * 8, fb.cellHeight});
    return layout;
}

void drawOverlay(RgbImage& picture, const Framebuffer& fb, const Overlay& o) {
    if (!o.shown()) return;
    const Colours c = coloursOf(fb.mode);
    const CellBox b = cellBox(fb, o);
    const int last = b.cols - 1, bottom = b.rows - 1;
    // The double frame of the program's own boxes.
    for (int r = 0; r < b.rows; ++r) {
        for (int col = 0; col < b.cols; ++col) {
            // Later tests override earlier ones, so the corners must come last.
            uint8_t ch = ' ';
            if (r == 0 || r == bottom) ch = 0xCD;
            if (col == 0 || col == last) ch = 0xBA;
            if (r == 0 && col == 0) ch = 0xC9;
            if (r == 0 && col == last) ch = 0xBB;
            if (r == bottom && col == 0) ch = 0xC8;
            if (r == bottom && col == last) ch = 0xBC;
            putGlyph(picture, fb, b.row + r, b.col + col, ch, c.frame, c.box);
        }
    }
    // Takes back what cellBox added, so the count never exceeds the number of lines and the index
    // below stays in range.
    const int textRows = b.rows - 2 - (o.choices.empty() ? 0 : 2);
    for (int i = 0; i < textRows; ++i)
        putText(picture, fb, b.row + 1 + i, b.col + 2, cp437(o.lines[size_t(i)]), b.textCols, c.text, c.box);
    const std::vector<int> cols = choiceColumns(b, o);
    for (size_t i = 0; i < o.choices.size(); ++i) {
        const bool selected = int(i) == o.selected;
        putText(picture, fb, b.row + b.rows - 2, cols[i], choiceText(o.choices[i]), b.textCols,
                selected ? c.box : c.text, selected ? c.text : c.box);
    }
}

int overlayChoiceAt(const Framebuffer& fb, const Overlay& o, int x, int y) {
    const OverlayLayout layout = overlayLayout(fb, o);
    for (size_t i = 0; i < layout.choices.size(); ++i)
        if (layout.choices[i].contains(x, y)) return int(i);
    return -1;
}

int overlayKey(Overlay& o, OverlayKey key, char letter) {
    const int n = int(o.choices.size());
    if (n == 0) return -1;
    switch (key) {
    // `n` is added first because % keeps the sign in C++: from answer 0 of 3, (0 + 3 - 1) % 3 = 2,
    // the last one.
    case OverlayKey::Left: o.selected = (o.selected + n - 1) % n; return -1;
    case OverlayKey::Right: o.selected = (o.selected + 1) % n; return -1;
    // `selected` is a plain field that a caller can set to anything, so it is brought into range
    // here.
    case OverlayKey::Enter: return std::clamp(o.selected, 0, n - 1);
    case OverlayKey::Escape: return n - 1;
    case OverlayKey::Letter:
        // The first answer that matches wins. The casts matter, as tolower is undefined for
        // negative char values, which UTF-8 bytes can be.
        for (int i = 0; i < n; ++i)
            if (!o.choices[size_t(i)].empty() && std::tolower(static_cast<unsigned char>(o.choices[size_t(i)][0])) ==
                                                     std::tolower(static_cast<unsigned char>(letter)))
                return i;
        return -1;
    }
    return -1;
}

}  // namespace platform
