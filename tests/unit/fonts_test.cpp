#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/screen/fonts.h"

namespace {

using platform::fonts::glyph;

struct Shape {
    int height;
    const uint8_t* rows;
    bool allRows(uint8_t mask, uint8_t want) const {
        for (int r = 0; r < height; ++r)
            if ((rows[r] & mask) != want) return false;
        return true;
    }
    uint8_t orOfRows() const {
        uint8_t v = 0;
        for (int r = 0; r < height; ++r) v |= rows[r];
        return v;
    }
    bool anyRowFull() const {
        for (int r = 0; r < height; ++r)
            if (rows[r] == 0xFF) return true;
        return false;
    }
};

class GlyphShapes : public testing::TestWithParam<int> {
protected:
    Shape shape(uint8_t ch) const { return {GetParam(), glyph(GetParam(), ch)}; }
};

TEST_P(GlyphShapes, BlanksAndBlocks) {
    EXPECT_TRUE(shape(' ').allRows(0xFF, 0x00));
    EXPECT_TRUE(shape(0x00).allRows(0xFF, 0x00));
    EXPECT_TRUE(shape(0xFF).allRows(0xFF, 0x00));  // the no-break space
    EXPECT_TRUE(shape(0xDB).allRows(0xFF, 0xFF));  // full block

    // Lower half block 220: blank on top, solid at the bottom.
    const Shape half = shape(0xDC);
    EXPECT_EQ(half.rows[0], 0x00);
    EXPECT_EQ(half.rows[half.height - 1], 0xFF);
    // Upper half block 223 is its mirror.
    const Shape upper = shape(0xDF);
    EXPECT_EQ(upper.rows[0], 0xFF);
    EXPECT_EQ(upper.rows[upper.height - 1], 0x00);
}

TEST_P(GlyphShapes, LinesReachTheCellEdgesTheyJoin) {
    // Horizontal lines (196 single, 205 double) run from edge to edge.
    EXPECT_TRUE(shape(0xC4).anyRowFull());
    EXPECT_TRUE(shape(0xCD).anyRowFull());
    // Vertical lines (179 single, 186 double) run from top to bottom, in the
    // same columns on every row.
    for (uint8_t ch : {uint8_t(0xB3), uint8_t(0xBA)}) {
        const Shape s = shape(ch);
        EXPECT_NE(s.rows[0], 0) << int(ch);
        EXPECT_TRUE(s.allRows(0xFF, s.rows[0])) << int(ch);
    }
    // The double top-left corner 201 joins right and down only.
    const Shape corner = shape(0xC9);
    EXPECT_EQ(corner.rows[0], 0x00);
    EXPECT_NE(corner.rows[corner.height - 1], 0x00);
    EXPECT_EQ(corner.orOfRows() & 0x80, 0x00);
    EXPECT_EQ(corner.orOfRows() & 0x01, 0x01);
    // The double bottom-right corner 188 joins left and up only.
    const Shape end = shape(0xBC);
    EXPECT_NE(end.rows[0], 0x00);
    EXPECT_EQ(end.rows[end.height - 1], 0x00);
    EXPECT_EQ(end.orOfRows() & 0x80, 0x80);
    EXPECT_EQ(end.orOfRows() & 0x01, 0x00);
    // The double cross 206 joins all four sides.
    const Shape cross = shape(0xCE);
    EXPECT_NE(cross.rows[0], 0x00);
    EXPECT_NE(cross.rows[cross.height - 1], 0x00);
    EXPECT_EQ(cross.orOfRows() & 0x81, 0x81);
}

TEST_P(GlyphShapes, LettersAreDistinctAndDrawn) {
    // Letters and the characters filled in from the fallback fonts all have
    // pixels, and neighbours in the table are not the same glyph.
    for (uint8_t ch : {uint8_t('A'), uint8_t('a'), uint8_t(0x10), uint8_t(0x11), uint8_t(0x9E), uint8_t(0xA9),
                       uint8_t(0xEC), uint8_t(0xEF), uint8_t(0xF0), uint8_t(0xFC)}) {
        EXPECT_NE(shape(ch).orOfRows(), 0) << int(ch);
        const Shape next = shape(uint8_t(ch + 1));
        bool same = true;
        for (int r = 0; r < GetParam(); ++r) same = same && shape(ch).rows[r] == next.rows[r];
        EXPECT_FALSE(same) << int(ch);
    }
    // 'I' is symmetric enough to have its stem in the middle columns.
    EXPECT_EQ(shape('I').orOfRows() & 0x18, 0x18);
}

TEST_P(GlyphShapes, EveryCharacterButTheBlanksHasPixelsOfItsOwn) {
    // Two characters with one glyph would show a double frame line as a
    // single one, or alpha as sharp s.
    std::map<std::string, int> seen;
    for (int ch = 0; ch < 256; ++ch) {
        if (ch == 0x00 || ch == 0x20 || ch == 0xFF) continue;
        EXPECT_NE(shape(uint8_t(ch)).orOfRows(), 0) << ch;
        const std::string pixels(reinterpret_cast<const char*>(glyph(GetParam(), uint8_t(ch))), size_t(GetParam()));
        const auto [it, added] = seen.emplace(pixels, ch);
        EXPECT_TRUE(added) << std::hex << ch << " looks like " << it->second;
    }
}

INSTANTIATE_TEST_SUITE_P(CellHeights, GlyphShapes, testing::Values(8, 14, 16));

TEST(Glyphs, HeightSelectsTheFont) {
    EXPECT_EQ(glyph(8, 'A'), platform::fonts::glyph8x8('A'));
    EXPECT_EQ(glyph(14, 'A'), platform::fonts::glyph8x14('A'));
    EXPECT_EQ(glyph(16, 'A'), platform::fonts::glyph8x16('A'));
}

}  // namespace
