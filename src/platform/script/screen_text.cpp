#include "platform/script/screen_text.h"

#include <array>
#include <unordered_map>

#include "platform/screen/fonts.h"
#include "platform/text/encoding.h"

namespace platform {

namespace {

constexpr char32_t unreadable = 0xFFFD;

// Glyph bitmaps of one cell height, the rows as bytes, to their character.
// Where glyphs look alike, the printable ASCII one wins, then the upper half,
// then the control pictures.
using GlyphIndex = std::unordered_map<std::string, uint8_t>;

GlyphIndex makeIndex(int height) {
    GlyphIndex index;
    auto add = [&](int ch) {
        const uint8_t* g = fonts::glyph(height, uint8_t(ch));
        std::string rows(reinterpret_cast<const char*>(g), size_t(height));
        bool empty = true, full = true;
        for (unsigned char r : rows) {
            empty = empty && r == 0;
            full = full && r == 0xFF;
        }
        if (!empty && !full) index.emplace(rows, uint8_t(ch));  // the first one stays
    };
    for (int ch = 32; ch < 127; ++ch) add(ch);
    for (int ch = 128; ch < 256; ++ch) add(ch);
    for (int ch = 1; ch < 32; ++ch) add(ch);
    add(127);
    return index;
}

const GlyphIndex& glyphIndex(int height) {
    static const GlyphIndex h8 = makeIndex(8), h14 = makeIndex(14), h16 = makeIndex(16);
    return height == 8 ? h8 : height == 14 ? h14 : h16;
}

// The cell's pixels of colour `fg` as glyph rows.
std::string cellBits(const Framebuffer& fb, int x0, int y0, uint8_t fg) {
    std::string rows(size_t(fb.cellHeight), '\0');
    for (int y = 0; y < fb.cellHeight; ++y) {
        uint8_t bits = 0;
        for (int x = 0; x < fb.cellWidth; ++x)
            if (fb.pixel(x0 + x, y0 + y) == fg) bits |= uint8_t(0x80 >> x);
        rows[size_t(y)] = char(bits);
    }
    return rows;
}

char32_t graphicsCell(const Framebuffer& fb, int row, int col) {
    const int x0 = col * fb.cellWidth, y0 = row * fb.cellHeight;
    std::array<int, 256> counts{};
    int distinct = 0;
    uint8_t colours[3] = {};
    for (int y = 0; y < fb.cellHeight; ++y)
        for (int x = 0; x < fb.cellWidth; ++x) {
            const uint8_t c = fb.pixel(x0 + x, y0 + y);
            if (counts[c]++ == 0) {
                if (distinct == 2) return unreadable;
                colours[distinct++] = c;
            }
        }
    if (distinct == 1) return U' ';
    // Text the program writes stands on colour 0; in pictures the glyph is
    // usually the colour with fewer pixels.
    uint8_t fg = colours[0], bg = colours[1];
    if (fg == 0 || (bg != 0 && counts[fg] > counts[bg])) std::swap(fg, bg);
    const GlyphIndex& index = glyphIndex(fb.cellHeight);
    for (uint8_t candidate : {fg, bg}) {
        auto it = index.find(cellBits(fb, x0, y0, candidate));
        if (it != index.end()) return cp437ToUnicode(it->second);
    }
    return unreadable;
}

}  // namespace

char32_t cellCharacter(const Framebuffer& fb, int row, int col) {
    if (row < 0 || col < 0 || row >= fb.rows || col >= fb.columns) return unreadable;
    if (fb.mode == Mode::Text) return cp437ToUnicode(fb.cell(row, col).ch);
    return graphicsCell(fb, row, col);
}

std::string screenText(const Framebuffer& fb, int row, int col, int count) {
    std::string out;
    for (int c = col; c < col + count && c < fb.columns; ++c)
        if (row >= 0 && row < fb.rows && c >= 0) out += encodeUtf8(cellCharacter(fb, row, c));
    return out;
}

std::string screenDump(const Framebuffer& fb) {
    std::string out;
    for (int row = 0; row < fb.rows; ++row) out += screenText(fb, row, 0, fb.columns) + "\n";
    return out;
}

}  // namespace platform
