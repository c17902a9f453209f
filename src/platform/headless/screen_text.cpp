/*
 * Reads the characters on a screen back as Unicode, in text mode from the cell's character code
 * and in graphics mode by recognising its pixels. For graphics, graphicsCell splits a cell into
 * two colours, cellBits turns one of them into glyph rows, and the index from makeIndex gives the
 * character for those rows. Both ways end in the same code page table. screenDump builds on
 * screenText, which calls cellCharacter for each cell and joins the results as UTF-8.
 */
#include "platform/headless/screen_text.h"

#include <array>
#include <map>
#include <unordered_map>

#include "platform/fonts.h"

namespace platform {

namespace {

// Code page 437 as Unicode; character 0 shows as a blank.
constexpr uint16_t cp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,};

// The Unicode replacement character, returned for cells that match no glyph, positions off the
// screen and broken UTF-8.
constexpr char32_t unreadable = 0xFFFD;

// Glyph bitmaps of one cell height, the rows as bytes, to their character.
// Where glyphs look alike, the printable ASCII one wins, then the upper half,
// then the control pictures.
using GlyphIndex = std::unordered_map<std::string, uint8_t>;

// The key is the glyph's raw rows, built with an explicit length because rows of zero are common
// and must not end the string.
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
        // Blank and solid glyphs are left out: a cell in a single colour is reported as a space
        // before the index is asked.
        if (!empty && !full) index.emplace(rows, uint8_t(ch));  // the first one stays
    };
    // The order of these loops sets which character wins when two share a bitmap, since the first
    // entry stays.
    for (int ch = 32; ch < 127; ++ch) add(ch);
    for (int ch = 128; ch < 256; ++ch) add(ch);
    for (int ch = 1; ch < 32; ++ch) add(ch);
    add(127);
    return index;
}

const GlyphIndex& glyphIndex(int height) {
    // Built once, at the first call, and then reused. Any height other than 8 or 14 gets the index
    // for 16; its keys are 16 bytes long, so rows of another height simply find no match.
    static const GlyphIndex h8 = makeIndex(8), h14 = makeIndex(14), h16 = makeIndex(16);
    return height == 8 ? h8 : height == 14 ? h14 : h16;
}

// The cell's pixels of colour `fg` as glyph rows.
std::string cellBits(const Framebuffer& fb, int x0, int y0, uint8_t fg) {
    std::string rows(size_t(fb.cellHeight), '\0');
    for (int y = 0; y < fb.cellHeight; ++y) {
        uint8_t bits = 0;
        // The leftmost pixel goes into the highest bit, so a row with only its first two pixels
        // set gives 0xC0. One byte per row leaves room for cells up to 8 pixels wide.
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
            // The count is still 0 the first time a colour turns up. A third colour means the cell
            // is no plain glyph, and the search stops there.
            if (counts[c]++ == 0) {
                if (distinct == 2) return unreadable;
                colours[distinct++] = c;
            }
        }
    if (distinct == 1) return U' ';
    // Text the program writes stands on colour 0; in pictures the glyph is
    // usually the colour with fewer pixels.
    uint8_t fg = colours[0], bg = colours[1];
    // Puts colour 0 in the background whenever it is present. Otherwise the rarer colour becomes
    // the glyph: with 40 pixels of colour 14 and 24 of colour 1, colour 1 is tried first.
    if (fg == 0 || (bg != 0 && counts[fg] > counts[bg])) std::swap(fg, bg);
    const GlyphIndex& index = glyphIndex(fb.cellHeight);
    // The second try catches glyphs where that guess was the wrong way round, such as a heavy
    // character covering more than half its cell. The order matters for shapes whose inverse is a
    // glyph too, like the upper and lower half blocks.
    for (uint8_t candidate : {fg, bg}) {
        auto it = index.find(cellBits(fb, x0, y0, candidate));
        if (it != index.end()) return cp437[it->second];
    }
    return unreadable;
}

}  // namespace

char32_t cp437ToUnicode(uint8_t byte) { return cp437[byte]; }

std::optional<uint8_t> unicodeToCp437(char32_t c) {
    // The reverse table is made from cp437 on first use, so the two directions cannot drift apart.
    static const std::map<char32_t, uint8_t> reverse = [] {
        std::map<char32_t, uint8_t> m;
        for (int i = 0; i < 256; ++i) m[cp437[i]] = uint8_t(i);  // the blank maps to 32, not 0
        return m;
    }();
    auto it = reverse.find(c);
    if (it == reverse.end()) return std::nullopt;
    return it->second;
}

// Picks one to four bytes by the size of the code point and spreads its bits over them, six to
// each following byte. The full block U+2588 falls in the third range and becomes E2 96 88.
std::string encodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

// `pos` must lie inside the text on entry. It moves on by at least one byte, so a caller looping
// to the end of the text always gets there.
char32_t decodeUtf8(std::string_view text, size_t& pos) {
    const unsigned char lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // A following byte without a lead is used up alone.
    if (more < 0) return unreadable;
    // The mask keeps the lead's own bits: 0x1F with one byte to follow, 0x0F with two, 0x07 with
    // three.
    char32_t c = lead & (0x3F >> more);
    for (; more > 0; --more) {
        // `pos` stays on the byte that does not fit, so the next call can read it as the start of
        // a new character.
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) return unreadable;
        c = (c << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return c;
}

char32_t cellCharacter(const Framebuffer& fb, int row, int col) {
    if (row < 0 || col < 0 || row >= fb.rows || col >= fb.columns) return unreadable;
    if (fb.mode == Mode::Text) return cp437[fb.cell(row, col).ch];
    return graphicsCell(fb, row, col);
}

// Cells off the screen are skipped, not padded, so the text can hold fewer than `count`
// characters, and a row off the screen gives an empty string. The length in bytes is not the
// number of cells, as many characters take two or three bytes.
std::string screenText(const Framebuffer& fb, int row, int col, int count) {
    std::string out;
    for (int c = col; c < col + count && c < fb.columns; ++c)
        if (row >= 0 && row < fb.rows && c >= 0) out += encodeUtf8(cellCharacter(fb, row, c));
    return out;
}

std::string screenDump(const Framebuffer& fb) {
    std::string out;
    // Every row ends in a newline, the last one too, and blanks at the end of a row are kept.
    for (int row = 0; row < fb.rows; ++row) out += screenText(fb, row, 0, fb.columns) + "\n";
    return out;
}

}  // namespace platform
