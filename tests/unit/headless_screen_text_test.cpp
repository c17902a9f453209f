#include <gtest/gtest.h>

#include "platform/screen/fonts.h"
#include "platform/script/screen_text.h"

using platform::Framebuffer;
using platform::Mode;

namespace {

// Draws glyph `ch` into a cell the way text is drawn in the graphics modes.
void drawGlyph(Framebuffer& fb, int row, int col, uint8_t ch, uint8_t fg, uint8_t bg) {
    const uint8_t* g = platform::fonts::glyph(fb.cellHeight, ch);
    // Bit 7 of a glyph row is its leftmost pixel: a row of 0x18 gives fg at x = 3 and 4 and bg at
    // the other x.
    for (int y = 0; y < fb.cellHeight; ++y)
        for (int x = 0; x < fb.cellWidth; ++x)
            fb.setPixel(col * fb.cellWidth + x, row * fb.cellHeight + y, (g[y] & (0x80 >> x)) ? fg : bg);
}

}  // namespace

TEST(ScreenText, TextModeCellsAreCodePage437) {
    Framebuffer fb;
    fb.setMode(Mode::Text);
    const uint8_t bytes[] = {'A', 0xC9, 0xCD, 0x81, 0x00, 0x01};
    for (int i = 0; i < 6; ++i) fb.setCell(3, 10 + i, {bytes[i], 14, 1});
    EXPECT_EQ(platform::screenText(fb, 3, 10, 6), "A╔═ü ☺");
    // Cells past the last column are left out.
    EXPECT_EQ(platform::screenText(fb, 3, 78, 5), "  ");
}

TEST(ScreenText, GraphicsCellsAreReadAsTheirGlyphs) {
    struct Case {
        Mode mode;
        uint8_t ch, fg, bg;
        const char* text;
    };
    const Case cases[] = {
        {Mode::Graphics, 'A', 3, 0, "A"},  // text as the program writes it
        {Mode::Graphics, 'g', 0, 1, "g"},  // dark letters on a coloured picture
        {Mode::Graphics, 0xC9, 2, 0, "╔"},
        // the half blocks are each other's inverse
        {Mode::Graphics, 0xDC, 3, 0, "▄"},
        {Mode::Graphics, 0xDF, 3, 0, "▀"},
        {Mode::Wide, 'W', 14, 0, "W"},
        {Mode::Mono, 'm', 1, 0, "m"},
    };
    for (const Case& c : cases) {
        Framebuffer fb;
        fb.setMode(c.mode);
        drawGlyph(fb, 24, fb.columns - 1, c.ch, c.fg, c.bg);
        EXPECT_EQ(platform::screenText(fb, 24, fb.columns - 1, 1), c.text) << int(c.ch);
    }
}

TEST(ScreenText, EmptyCellsAreBlankAndOthersUnreadable) {
    Framebuffer fb;
    fb.setMode(Mode::Graphics);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) fb.setPixel(8 + x, y, 1);  // a filled cell
    fb.setPixel(16, 0, 3);                                     // a lone dot, no glyph
    drawGlyph(fb, 0, 3, 'A', 3, 0);
    fb.setPixel(24 + 7, 7, 2);  // a third colour
    EXPECT_EQ(platform::screenText(fb, 0, 0, 4), "  \uFFFD\uFFFD");
}

TEST(ScreenText, DumpIsEveryRowOfTheMode) {
    Framebuffer fb;
    fb.setMode(Mode::Graphics);
    drawGlyph(fb, 0, 0, 'O', 3, 0);
    drawGlyph(fb, 0, 1, 'K', 3, 0);
    const std::string dump = platform::screenDump(fb);
    // 40 columns and a newline make 41 bytes a row, as every character here is plain ASCII.
    ASSERT_EQ(dump.size(), 25u * 41);
    EXPECT_EQ(dump.substr(0, 41), "OK" + std::string(38, ' ') + "\n");
    fb.setMode(Mode::Text);
    EXPECT_EQ(platform::screenDump(fb).size(), 25u * 81);
}
