#include <gtest/gtest.h>
#include <malloc.h>

#include "platform/screen/framebuffer.h"
#include "platform/screen/render.h"
#include "platform/screen/screen_changes.h"

namespace {

using platform::Cell;
using platform::Framebuffer;
using platform::Mode;
using platform::PixelRect;
using platform::ScreenChanges;

// A rectangle is x, y, width, height, counted in cells here. Runs join downwards only when the
// next row has a run with the same start and width. In the last case four single cells exceed the
// limit of 3, so one 4 by 3 rectangle around them all takes their place.
TEST(ScreenChanges, MarkedCellsBecomeFewRectangles) {
    struct Case {
        const char* name;
        std::vector<const char*> grid;  // '#' marked
        size_t limit;
        std::vector<PixelRect> want;
    };
    const Case cases[] = {
        {"nothing", {"....", "...."}, 16, {}},
        {"one run", {".##.", "...."}, 16, {{1, 0, 2, 1}}},
        {"a run grown down", {".##.", ".##.", "...."}, 16, {{1, 0, 2, 2}}},
        {"runs of other widths stay apart", {".##.", ".###"}, 16, {{1, 0, 2, 1}, {1, 1, 3, 1}}},
        {"two runs in a row", {"#..#", "#..#"}, 16, {{0, 0, 1, 2}, {3, 0, 1, 2}}},
        {"a gap row ends a rectangle", {"#...", "....", "#..."}, 16, {{0, 0, 1, 1}, {0, 2, 1, 1}}},
        {"past the limit, one around all", {"#.#.", "....", ".#.#"}, 3, {{0, 0, 4, 3}}},
    };
    for (const Case& c : cases) {
        const int columns = int(std::string(c.grid[0]).size()), rows = int(c.grid.size());
        std::vector<uint8_t> marked;
        // The grid is flattened row by row, so the cell at x, y lands at y * columns + x.
        for (const char* row : c.grid)
            for (int x = 0; x < columns; ++x) marked.push_back(row[x] == '#');
        EXPECT_EQ(platform::coverMarked(marked, columns, rows, c.limit), c.want) << c.name;
    }
}

// What a window keeps on screen: the last picture, with only the changed
// parts drawn again. It must always equal the whole picture drawn anew.
struct Shown {
    ScreenChanges changes;
    platform::RgbImage image;
    std::vector<PixelRect> last;
    // Each call to take compares with the picture of the call before, so every take must be
    // followed by drawing what it reported; a skipped one would leave the image behind for good.
    void show(const Framebuffer& fb, bool blink) {
        last = changes.take(fb, blink);
        // The kept image must have the framebuffer's size before parts are drawn into it. That
        // covers the first call, when it is still empty, and a change of mode.
        if (image.width != fb.width || image.height != fb.height) image = platform::render(fb, blink);
        for (const PixelRect& r : last) platform::renderArea(fb, blink, image, r);
    }
    void check(const Framebuffer& fb, bool blink, const char* what) {
        show(fb, blink);
        const platform::RgbImage whole = platform::render(fb, blink);
        EXPECT_EQ(image.pixels, whole.pixels) << what;
    }
};

TEST(ScreenChanges, FourChangedCharactersAreOneSmallRectangle) {
    Framebuffer fb;
    fb.setMode(Mode::Text);
    Shown shown;
    shown.check(fb, true, "first");
    ASSERT_EQ(shown.last, (std::vector<PixelRect>{{0, 0, 640, 400}}));
    // Text cells are 8 by 16 pixels: columns 10 to 13 in row 6 start at x 80 and y 96 and are 32
    // wide. The four neighbours must come out as one rectangle.
    for (int i = 0; i < 4; ++i) fb.setCell(6, 10 + i, Cell{uint8_t('0' + i), 14, 1});
    shown.check(fb, true, "four characters");
    EXPECT_EQ(shown.last, (std::vector<PixelRect>{{80, 96, 32, 16}}));
    // The same again is no change.
    shown.show(fb, true);
    EXPECT_TRUE(shown.last.empty());
}

TEST(ScreenChanges, TheBlinkPhaseRedrawsOnlyTheBlinkingCells) {
    Framebuffer fb;
    fb.setMode(Mode::Text);
    // A foreground of 16 or more blinks. The Z with plain colour 7 is there to stay out of the
    // change list when the phase turns.
    fb.setCell(3, 5, Cell{'X', 16 + 12, 0});
    fb.setCell(20, 70, Cell{'Y', 16 + 10, 1});
    fb.setCell(10, 10, Cell{'Z', 7, 0});
    Shown shown;
    shown.check(fb, true, "visible");
    shown.check(fb, false, "hidden");
    EXPECT_EQ(shown.last, (std::vector<PixelRect>{{40, 48, 8, 16}, {560, 320, 8, 16}}));
    shown.check(fb, false, "still hidden");
    EXPECT_TRUE(shown.last.empty());
}

TEST(ScreenChanges, GraphicsChangesInBlocksAndAModeChangeIsWhole) {
    Framebuffer fb;
    fb.setMode(Mode::Graphics);
    Shown shown;
    shown.check(fb, true, "first");
    fb.setPixel(100, 50, 3);
    fb.setPixel(319, 199, 2);
    shown.check(fb, true, "two pixels");
    // Graphics are compared in blocks of 8 by 8. Pixel (100, 50) lies in the block at 12 * 8 = 96
    // and 6 * 8 = 48; (319, 199) is the last pixel and gives the corner block.
    EXPECT_EQ(shown.last, (std::vector<PixelRect>{{96, 48, 8, 8}, {312, 192, 8, 8}}));
    // The wide mode's last row of blocks is cut at 350.
    fb.setMode(Mode::Wide);
    shown.check(fb, true, "wide");
    EXPECT_EQ(shown.last, (std::vector<PixelRect>{{0, 0, 640, 350}}));
    fb.setPixel(5, 349, 9);
    shown.check(fb, true, "bottom pixel");
    // Row 349 is in the block that starts at 43 * 8 = 344, and 350 - 344 leaves 6 rows of it.
    EXPECT_EQ(shown.last, (std::vector<PixelRect>{{0, 344, 8, 6}}));
    // A screen drawn all over becomes one rectangle.
    for (int y = 0; y < 350; y += 9)
        for (int x = 0; x < 640; x += 13) fb.setPixel(x, y, uint8_t((x + y) % 16));
    shown.check(fb, true, "all over");
    EXPECT_EQ(shown.last.size(), 1u);
    // After forget the next take reports the whole screen, although nothing was drawn in between.
    shown.changes.forget();
    shown.check(fb, true, "forgotten");
    EXPECT_EQ(shown.last, (std::vector<PixelRect>{{0, 0, 640, 350}}));
}

// Back in the text mode nothing is kept of the wide mode's pixels, neither by
// the screen nor by what remembers it as shown (the bytes the allocator has
// handed out and not got back fall by both copies).
TEST(ScreenChanges, AModeChangeKeepsNoRoomOfTheOtherMode) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer's allocator keeps no count for mallinfo2";
#endif
    auto inUse = [] {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    Framebuffer fb;
    ScreenChanges changes;
    fb.setMode(Mode::Wide);
    changes.take(fb, true);
    const size_t wide = inUse();
    fb.setMode(Mode::Text);
    changes.take(fb, true);
    EXPECT_GE(double(wide) - double(inUse()), 2 * 640 * 350 - 2 * 80 * 25 * double(sizeof(Cell)));
}

TEST(ScreenChanges, PicturesDifferInTheirBlocks) {
    platform::RgbImage a{40, 20, std::vector<uint32_t>(800, 0)};
    platform::RgbImage b = a;
    EXPECT_TRUE(platform::imageChanges(a, b, 16, 16).empty());
    b.pixels[std::size_t(17) * 40 + 39] = 5;
    EXPECT_EQ(platform::imageChanges(a, b, 16, 16), (std::vector<PixelRect>{{32, 16, 8, 4}}));
    platform::RgbImage small{8, 8, std::vector<uint32_t>(64, 0)};
    EXPECT_EQ(platform::imageChanges(small, b, 16, 16), (std::vector<PixelRect>{{0, 0, 40, 20}}));
    // Within an area, from a copy of that part alone: blocks from its corner,
    // in the whole picture's pixels; a change outside it is not its own.
    const PixelRect area{10, 4, 30, 16};
    platform::RgbImage part{30, 16, std::vector<uint32_t>(480, 0)};
    EXPECT_EQ(platform::imageChanges(part, b, area, 16, 16), (std::vector<PixelRect>{{26, 4, 14, 16}}));
    b.pixels[std::size_t(17) * 40 + 39] = 0;
    b.pixels[std::size_t(2) * 40 + 5] = 7;
    EXPECT_TRUE(platform::imageChanges(part, b, area, 16, 16).empty());
}

}  // namespace
