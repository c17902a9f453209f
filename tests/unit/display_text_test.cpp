/*
 * Runs text output calls on a TestDisplay and reads the result back from the framebuffer, from the
 * cursor and colours in t.d, and from the trace. Each call starts from the state the last one
 * left, so the order within a test matters. Rows and columns given to locate and text count from
 * 1, those given to cell and pixel from 0.
 */
#include <gtest/gtest.h>

#include "display_host.h"
#include "platform/screen/fonts.h"

using namespace display;

TEST(Text, WritesWrapAtTheLastColumnAndALineEndFollowsAFullRowOnce) {
    TestDisplay t;
    locate(t.d, 1, 78);
    // A, B and C fill columns 78 to 80, D and E wrap to columns 1 and 2 of row 2, and the cursor
    // rests at column 3.
    print(t.d, "ABCDE", End::Stay);
    EXPECT_EQ(t.text(1, 78, 3), "ABC");
    EXPECT_EQ(t.text(2, 1, 2), "DE");
    EXPECT_EQ(t.d.row, 2);
    EXPECT_EQ(t.d.col, 3);

    locate(t.d, 3, 75);
    print(t.d, "12345");  // ends exactly at column 80
    EXPECT_EQ(t.d.row, 4);
    EXPECT_EQ(t.d.col, 1);
    print(t.d, "next", End::Stay);
    EXPECT_EQ(t.text(4, 1, 4), "next");
}

TEST(Text, LastRowScrollsOnlyWhenTheNextCharacterOrLineEndComes) {
    TestDisplay t;
    locate(t.d, 1, 1);
    print(t.d, "TOP", End::Stay);
    locate(t.d, 2, 1);
    print(t.d, "SECOND", End::Stay);
    locate(t.d, 25, 80);
    print(t.d, "Q", End::Stay);
    EXPECT_EQ(t.text(1, 1, 3), "TOP");  // the corner is written without a scroll
    EXPECT_EQ(t.text(25, 80, 1), "Q");

    // The scroll that Q held back happens now: row 2 moves to row 1, Q to row 24, and R opens a
    // blank last row.
    print(t.d, "R", End::Stay);
    EXPECT_EQ(t.text(1, 1, 6), "SECOND");
    EXPECT_EQ(t.text(24, 80, 1), "Q");
    EXPECT_EQ(t.text(25, 1, 1), "R");
    EXPECT_EQ(t.text(25, 2, 79), std::string(79, ' '));

    print(t.d, "S");  // a line end on the last row scrolls too
    EXPECT_EQ(t.text(24, 1, 2), "RS");
    EXPECT_EQ(t.d.row, 25);
    EXPECT_EQ(t.d.col, 1);
}

TEST(Text, ZonesAreFourteenColumnsWide) {
    TestDisplay t;
    // Zones start at columns 1, 15, 29, 43, 57 and 71. Fourteen characters from column 2 leave the
    // cursor at 16, so 29 is next; past 71 no zone is left and the next row begins.
    const struct {
        int col;
        const char* text;
        int row, nextCol;
    } cases[] = {
        {1, "A", 1, 15}, {15, "B", 1, 29}, {2, "12345678901234", 1, 29}, {69, "C", 1, 71}, {72, "D", 2, 1},
    };
    for (const auto& c : cases) {
        locate(t.d, 1, c.col);
        print(t.d, c.text, End::Zone);
        EXPECT_EQ(t.d.row, c.row) << c.text;
        EXPECT_EQ(t.d.col, c.nextCol) << c.text;
    }
}

TEST(Text, CellsTakeTheCurrentColoursAndPositionsAreClamped) {
    TestDisplay t;
    color(t.d, 14, 1);
    clearScreen(t.d);
    EXPECT_EQ(t.fb().cell(24, 79), (platform::Cell{' ', 14, 1}));
    color(t.d, 26);
    locate(t.d, 0, 100);
    printNumber(t.d, -2.5f, End::Stay);
    EXPECT_EQ(t.fb().cell(0, 79), (platform::Cell{'-', 26, 1}));  // blinking yellow on blue
    EXPECT_EQ(t.text(2, 1, 4), "2.5 ");
    locate(t.d, 99, -5);
    EXPECT_EQ(t.d.row, 25);
    EXPECT_EQ(t.d.col, 1);
    locateCol(t.d, 40);
    // 3.25 is exact in binary, so this is a true tie, and it rounds up to 3.3, not to the even
    // 3.2.
    printUsing(t.d, "##.#", 3.25f, End::Stay);
    EXPECT_EQ(t.text(25, 40, 4), " 3.3");
}

TEST(Text, ModesStartWithTheirColoursAndAreTraced) {
    const struct {
        Mode mode;
        int fg;
        const char* trace;
    } cases[] = {
        {Mode::Graphics, 3, "mode graphics"},
        {Mode::Wide, 15, "mode wide"},
        {Mode::Mono, 1, "mode mono"},
        {Mode::Text, 7, "mode text"},
    };
    for (const auto& c : cases) {
        TestDisplay t(Mode::Text);
        // Neither colour is an expected start value, so one that setMode left alone would show.
        color(t.d, 12, 4);
        setMode(t.d, c.mode);
        EXPECT_EQ(t.d.fg, c.fg);
        EXPECT_EQ(t.d.bg, 0);
        EXPECT_EQ(t.d.drawColour, c.fg);
        ASSERT_FALSE(t.trace.empty());
        EXPECT_NE(t.trace.back().find(c.trace), std::string::npos) << t.trace.back();
    }
}

TEST(Text, GraphicsGlyphIsDrawnOpaqueInItsCell) {
    TestDisplay t(Mode::Graphics);
    // With colour 2 underneath, a glyph drawn without its background would leave 2 where 0 is
    // expected.
    fillBox(t.d, 0, 0, 319, 199, 2);
    color(t.d, 1);
    locate(t.d, 2, 3);
    print(t.d, "A", End::Stay);
    const uint8_t* rows = platform::fonts::glyph(8, 'A');
    int set = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool on = rows[y] & (0x80 >> x);
            set += on;
            EXPECT_EQ(t.fb().pixel(16 + x, 8 + y), on ? 1 : 0) << x << "," << y;
        }
    EXPECT_GT(set, 0);
    EXPECT_EQ(t.fb().pixel(24, 8), 2);  // the next cell is untouched
    EXPECT_EQ(t.fb().pixel(16, 7), 2);
}

TEST(Text, GraphicsScrollMovesPixelsUpOneTextRow) {
    TestDisplay t(Mode::Graphics);
    pset(t.d, 5, 10, 2);   // in text row 2
    pset(t.d, 5, 199, 1);  // in the last text row
    locate(t.d, 25, 1);
    // Empty text still ends the line, which on row 25 scrolls by 8 pixels: 10 goes to 2 and 199 to
    // 191.
    print(t.d, "");
    EXPECT_EQ(t.fb().pixel(5, 2), 2);
    EXPECT_EQ(t.fb().pixel(5, 191), 1);
    EXPECT_EQ(t.fb().pixel(5, 199), 0);
}
