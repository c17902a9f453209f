#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen/fonts.h"
#include "platform/screen/overlay.h"
#include "platform/screen/render.h"

namespace {

using platform::Framebuffer;
using platform::Mode;
using platform::Overlay;
using platform::OverlayKey;

const Overlay question{{"Niet bewaard:", "  het robotprogramma", "", "Toch afsluiten?"}, {"Afsluiten", "Terug"}, 1};

Framebuffer screenOf(Mode m) {
    Framebuffer fb;
    fb.setMode(m);
    return fb;
}

// In every mode the box lies in the middle of the screen, whole, its answers
// on its last row but one, each found by a click on it and nothing beside
// them; a line longer than the screen is cut to it.
TEST(Overlay, ABoxInTheMiddleWhoseAnswersTakeClicks) {
    for (Mode m : {Mode::Text, Mode::Graphics, Mode::Wide, Mode::Mono}) {
        SCOPED_TRACE(int(m));
        const Framebuffer fb = screenOf(m);
        const platform::OverlayLayout l = platform::overlayLayout(fb, question);
        EXPECT_LE(std::abs(l.box.x - (fb.width - l.box.right())), 8);
        EXPECT_LE(std::abs(l.box.y - (fb.height - l.box.bottom())), fb.cellHeight);
        ASSERT_EQ(l.choices.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const platform::PixelRect& c = l.choices[size_t(i)];
            EXPECT_EQ(c.bottom(), l.box.bottom() - fb.cellHeight);
            EXPECT_EQ(platform::overlayChoiceAt(fb, question, c.x + c.w / 2, c.y + c.h / 2), i);
            EXPECT_EQ(platform::overlayChoiceAt(fb, question, c.x - 1, c.y), -1);
        }
        const Overlay wide{{std::string(200, 'x')}, {}, 0};
        const platform::PixelRect box = platform::overlayLayout(fb, wide).box;
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.right(), fb.width);
    }
    EXPECT_TRUE(platform::overlayLayout(screenOf(Mode::Text), {}).box.empty());
}

// Drawn with the mode's own glyphs in its own palette: outside the box the
// screen stays as it was, the text is the font's, the selected answer is
// inverted.
TEST(Overlay, DrawnInTheModesFontAndColours) {
    struct Case {
        Mode mode;
        uint32_t box, text;
    };
    const Case cases[] = {
        {Mode::Text, platform::egaColour(1), platform::egaColour(15)},
        {Mode::Graphics, platform::graphicsColour(2), platform::graphicsColour(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        const Framebuffer fb = screenOf(c.mode);
        const platform::RgbImage before = platform::render(fb);
        platform::RgbImage picture = before;
        platform::drawOverlay(picture, fb, question);
        const platform::OverlayLayout l = platform::overlayLayout(fb, question);
        auto at = [&](int x, int y) { return picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)]; };
        for (int y = 0; y < fb.height; ++y)
            for (int x = 0; x < fb.width; ++x)
                if (!l.box.contains(x, y)) {
                    ASSERT_EQ(at(x, y), before.pixels[size_t(y) * size_t(fb.width) + size_t(x)]);
                }
        // "N" of the first line, two cells into the box below its frame.
        const uint8_t* n = platform::fonts::glyph(fb.cellHeight, 'N');
        const int x0 = l.box.x + 16, y0 = l.box.y + fb.cellHeight;
        for (int y = 0; y < fb.cellHeight; ++y)
            for (int x = 0; x < 8; ++x) ASSERT_EQ(at(x0 + x, y0 + y), (n[y] & (0x80 >> x)) ? c.text : c.box);
        // "[" begins each answer: its blank right column shows the background.
        EXPECT_EQ(at(l.choices[0].x + 7, l.choices[0].y), c.box);
        EXPECT_EQ(at(l.choices[1].x + 7, l.choices[1].y), c.text);
    }
}

TEST(Overlay, KeysMoveTheSelectionOrAnswer) {
    struct Case {
        OverlayKey key;
        char letter;
        int answer, selected;
    };
    const Case cases[] = {
        {OverlayKey::Left, 0, -1, 0},     {OverlayKey::Right, 0, -1, 0},   {OverlayKey::Enter, 0, 1, 1},
        {OverlayKey::Escape, 0, 1, 1},    {OverlayKey::Letter, 'a', 0, 1}, {OverlayKey::Letter, 'T', 1, 1},
        {OverlayKey::Letter, 'x', -1, 1},
    };
    for (const Case& c : cases) {
        Overlay o = question;
        EXPECT_EQ(platform::overlayKey(o, c.key, c.letter), c.answer) << int(c.key) << c.letter;
        EXPECT_EQ(o.selected, c.selected) << int(c.key) << c.letter;
    }
    Overlay notice{{"Bewaard als HERSTEL1.ROB"}, {}, 0};
    EXPECT_EQ(platform::overlayKey(notice, OverlayKey::Enter), -1);
}

}  // namespace
