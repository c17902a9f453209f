/*
 * Checks how render turns a Framebuffer into packed RGB pixels, and how writePng stores such an
 * image on disk. The first two tests draw into a fresh Framebuffer, render it and compare single
 * pixels: one covers the palettes of the graphics modes, the other text cells with blinking text
 * shown and hidden. Both set the mode before drawing, because the size and the meaning of the
 * colours depend on it. The PNG test does without render: it writes a small image made by hand and
 * reads it back with libpng.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>

#include "platform/screen/render.h"

namespace {

using platform::Cell;
using platform::Framebuffer;
using platform::Mode;
using platform::render;

// Pixels lie row after row, so (2, 1) in an image 3 wide is index 1 * 3 + 2 = 5. There is no
// bounds check; callers must stay inside the image.
uint32_t at(const platform::RgbImage& img, int x, int y) { return img.pixels[std::size_t(y) * img.width + x]; }

TEST(Render, GraphicsModesUseTheirPalettes) {
    struct Case {
        Mode mode;
        uint8_t colour;
        uint32_t rgb;
    };
    const Case cases[] = {
        {Mode::Graphics, 0, 0x000000}, {Mode::Graphics, 1, 0x55FFFF}, {Mode::Graphics, 2, 0xFF55FF},
        {Mode::Graphics, 3, 0xFFFFFF}, {Mode::Wide, 1, 0x0000AA},     {Mode::Wide, 6, 0xAA5500},
        {Mode::Wide, 8, 0x555555},     {Mode::Wide, 14, 0xFFFF55},    {Mode::Mono, 1, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        Framebuffer fb;
        fb.setMode(c.mode);
        // The far corner is the last pixel of the buffer, so a wrong width or row order would put
        // the colour elsewhere.
        fb.setPixel(fb.width - 1, fb.height - 1, c.colour);
        const auto img = render(fb);
        // These two stop the test on a wrong size, since at would then read outside the pixels.
        ASSERT_EQ(img.width, fb.width);
        ASSERT_EQ(img.height, fb.height);
        EXPECT_EQ(at(img, fb.width - 1, fb.height - 1), c.rgb) << int(c.mode) << " " << int(c.colour);
        EXPECT_EQ(at(img, 0, 0), 0x000000u);
    }
}

TEST(Render, TextCellsWithTheVgaFont) {
    Framebuffer fb;
    fb.setMode(Mode::Text);
    ASSERT_EQ(fb.width, 640);
    fb.setCell(0, 0, Cell{0xDC, 14, 1});        // lower half block, yellow on blue
    // Adding 16 to colour 4 makes the text blink. Cells are 8 by 16 pixels, so row 24, column 79
    // starts at x 632, y 384 and ends at 639, 399.
    fb.setCell(24, 79, Cell{0xDB, 16 + 4, 2});  // full block, blinking red on green
    const auto shown = render(fb, true);
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 400);
    EXPECT_EQ(at(shown, 0, 0), 0x0000AAu);
    EXPECT_EQ(at(shown, 7, 15), 0xFFFF55u);
    EXPECT_EQ(at(shown, 639, 399), 0xAA0000u);
    EXPECT_EQ(at(shown, 632, 384), 0xAA0000u);
    EXPECT_EQ(at(shown, 8, 0), 0x000000u);  // a blank cell

    const auto hidden = render(fb, false);
    EXPECT_EQ(at(hidden, 639, 399), 0x00AA00u);  // blinking text shows as its background
    EXPECT_EQ(at(hidden, 7, 15), 0xFFFF55u);     // steady text does not blink
}

TEST(Render, PngHoldsTheImage) {
    platform::RgbImage img{3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFFFFFF, 0x123456}};
    const auto path = std::filesystem::temp_directory_path() / "varmolt_render_test.png";
    std::string error;
    ASSERT_TRUE(platform::writePng(img, path.c_str(), &error)) << error;

    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&read, path.c_str()));
    // The format is chosen after the header is read and before PNG_IMAGE_SIZE, which works out the
    // buffer size from it.
    read.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(read));
    ASSERT_TRUE(png_image_finish_read(&read, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(read.width, 3u);
    EXPECT_EQ(read.height, 2u);
    // Three bytes a pixel: the last one, index 5, starts at byte 15. Byte 4 below is the green of
    // pixel 1.
    EXPECT_EQ(rgb[3 * 5], 0x12);
    EXPECT_EQ(rgb[3 * 5 + 1], 0x34);
    EXPECT_EQ(rgb[3 * 5 + 2], 0x56);
    EXPECT_EQ(rgb[1 * 3 + 1], 0xFF);
    std::filesystem::remove(path);

    EXPECT_FALSE(platform::writePng(img, "/nonexistent-folder/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
