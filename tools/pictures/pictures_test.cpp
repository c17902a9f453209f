#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "canvas.h"
#include "pictures.h"
#include "run/simulation_card.h"
#include "ui/image_slots.h"

namespace {

using pictures::Canvas;

const std::vector<pictures::Picture>& all() {
    static const std::vector<pictures::Picture> drawn = pictures::drawPictures();
    return drawn;
}

const display::Image& picture(ImageSlot slot) {
    for (const auto& p : all())
        if (p.slot == slot) return p.image;
    throw std::runtime_error("no picture for slot " + std::to_string(int(slot)));
}

// A fresh graphics screen with the picture put where the program puts it.
struct Screen {
    Canvas canvas;
    display::Display& d = canvas.d;
    explicit Screen(ImageSlot slot, int x, int y) {
        pictures::freshScreen(d);
        display::putImage(d, x, y, picture(slot));
    }
    int at(int x, int y) { return display::point(d, x, y); }
};

TEST(Pictures, AllSeventeenFitTheirSlotsAndReadBackFromTheirFiles) {
    ASSERT_EQ(all().size(), 17u);
    for (size_t i = 0; i < all().size(); ++i) {
        const auto& p = all()[i];
        SCOPED_TRACE(p.fileName);
        EXPECT_STREQ(p.fileName, pictureFiles[i].fileName);
        EXPECT_LE(display::storedSize(p.image), slotCapacity(p.slot));
        const display::Image back = display::readGrpFile(display::grpFile(p.image), slotCapacity(p.slot), p.fileName);
        EXPECT_EQ(back.width, p.image.width);
        EXPECT_EQ(back.height, p.image.height);
        EXPECT_EQ(back.pixels, p.image.pixels);
    }
}

TEST(Pictures, DrawingIsDeterministic) {
    const auto again = pictures::drawPictures();
    for (size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(again[i].image.pixels, all()[i].image.pixels) << again[i].fileName;
}

TEST(Pictures, SizesSuitTheScreensThatShowThem) {
    // Panels fill the editor's cleared panel areas: 130 x 59 at (103,23),
    // 130 x 58 at (103,111); the shared ones are 58 high so they keep the
    // action frame at y 169.
    for (ImageSlot slot : {ImageSlot::Voorw1, ImageSlot::Voorw3, ImageSlot::Voorw4}) {
        EXPECT_EQ(picture(slot).width, 130);
        EXPECT_EQ(picture(slot).height, 59);
    }
    for (ImageSlot slot : {ImageSlot::Analoog, ImageSlot::Uitvoer1, ImageSlot::Uitvoer2, ImageSlot::Uitvoer3}) {
        EXPECT_EQ(picture(slot).width, 130);
        EXPECT_EQ(picture(slot).height, 58);
    }
    // The title bar is the 16 rows above the menu area, full width.
    EXPECT_EQ(picture(ImageSlot::Wuxhoofm).width, 320);
    EXPECT_EQ(picture(ImageSlot::Wuxhoofm).height, 16);
    // Each drop-down covers its 151-pixel row bars and its rows.
    const struct {
        ImageSlot slot;
        int x, barX, lastBarY;
    } drops[] = {{ImageSlot::Wuxblto1, 0, 2, 73},
                 {ImageSlot::Wuxblto2, 85, 88, 55},
                 {ImageSlot::Wuxblto3, 140, 143, 73},
                 {ImageSlot::Wuxblto4, 160, 162, 73}};
    for (const auto& m : drops) {
        const display::Image& img = picture(m.slot);
        EXPECT_LT(m.x, m.barX);
        EXPECT_GT(m.x + img.width, m.barX + 151) << int(m.slot);
        EXPECT_GT(16 + img.height, m.lastBarY + 13) << int(m.slot);
        EXPECT_LE(m.x + img.width, 320);
    }
    // The bar meter is the box the simulation frames at (248,60)-(318,105).
    EXPECT_EQ(picture(ImageSlot::Anameter).width, 71);
    EXPECT_EQ(picture(ImageSlot::Anameter).height, 46);
    // The card stays left of the meters and above the text strip.
    EXPECT_LE(picture(ImageSlot::Intface).width, 248);
    EXPECT_LE(picture(ImageSlot::Intface).height, 140);
    // The input meter ends where the output meter starts; neither reaches the
    // output switches at x 190.
    EXPECT_LE(picture(ImageSlot::AnalogIn).height, 105);
    EXPECT_LE(105 + picture(ImageSlot::AnalogUit).height, 200);
    EXPECT_LT(picture(ImageSlot::AnalogIn).width, 190);
    EXPECT_LT(picture(ImageSlot::AnalogUit).width, 190);
}

TEST(Pictures, TitleLettersSitBetweenTheHotkeyMarkLines) {
    Screen s(ImageSlot::Wuxhoofm, 0, 0);
    for (int mark : {6, 95, 151, 279}) {
        SCOPED_TRACE(mark);
        // The mark's lines (y 2 and 12, x to x + 8) fall on plain bar colour,
        // so the xor draws them whole.
        const int bar = s.at(mark, 2);
        EXPECT_NE(bar, 3);
        for (int x = mark; x <= mark + 8; ++x) {
            EXPECT_EQ(s.at(x, 2), bar);
            EXPECT_EQ(s.at(x, 12), bar);
        }
        // The letter is inked between them, clear of both lines.
        int ink = 0;
        for (int y = 3; y <= 11; ++y)
            for (int x = mark; x <= mark + 8; ++x) ink += s.at(x, y) == 3;
        EXPECT_GT(ink, 8);
        for (int x = mark; x <= mark + 8; ++x) {
            EXPECT_NE(s.at(x, 3), 3);
            EXPECT_NE(s.at(x, 11), 3);
        }
    }
}

TEST(Pictures, DropDownRowsLieUnderTheirRowBars) {
    const struct {
        ImageSlot slot;
        int x, barX, rows;
    } drops[] = {{ImageSlot::Wuxblto1, 0, 2, 4},
                 {ImageSlot::Wuxblto2, 85, 88, 3},
                 {ImageSlot::Wuxblto3, 140, 143, 4},
                 {ImageSlot::Wuxblto4, 160, 162, 4}};
    const int barY[] = {19, 37, 55, 73};
    for (const auto& m : drops) {
        Screen s(m.slot, m.x, 16);
        for (int r = 0; r < 4; ++r) {
            int inside = 0;
            for (int y = barY[r]; y < barY[r] + 13; ++y)
                for (int x = m.barX; x < m.barX + 151; ++x) inside += s.at(x, y) == 3;
            EXPECT_EQ(inside > 0, r < m.rows) << "slot " << int(m.slot) << " row " << r + 1;
        }
    }
}

TEST(Pictures, ArrowTipIsItsTopLeftPixel) {
    Screen s(ImageSlot::Pijl, 0, 0);
    EXPECT_EQ(s.at(0, 0), 3);
    EXPECT_EQ(s.at(1, 0), 0);
}

// Centre of each button region of a panel, and points between two buttons
// that must not look like a button.
struct Probe {
    int x, y;
    bool button;
};

// A button probe finds button face (colour 1) next to the point (its label
// may be under the point itself); a gap probe finds none on the point.
void expectButtons(ImageSlot slot, int panelY, const std::vector<Probe>& probes) {
    Screen s(slot, 103, panelY);
    for (const Probe& p : probes) {
        int face = 0;
        for (int y = p.y - 1; y <= p.y + 1; ++y)
            for (int x = p.x - 2; x <= p.x + 2; ++x) face += s.at(x, y) == 1;
        EXPECT_EQ(p.button ? face > 0 : s.at(p.x, p.y) == 1, p.button)
            << "slot " << int(slot) << " at (" << p.x << "," << p.y << ")";
    }
}

TEST(Pictures, PanelButtonsLieInTheirClickRegions) {
    // TIJD: plus left of x 202, minus right; tenths y 46-58, seconds y 59-80.
    expectButtons(ImageSlot::Voorw1, 23,
                  {{186, 52, true},
                   {217, 52, true},
                   {186, 70, true},
                   {217, 70, true},
                   {202, 52, false},
                   {202, 70, false},
                   {150, 70, false}});
    // VERGELIJK: steps of 10 at y 34-41, of 1 at y 61-80; halves split at 135 and 202.
    expectButtons(ImageSlot::Voorw4, 23,
                  {{120, 38, true},
                   {152, 38, true},
                   {186, 38, true},
                   {217, 38, true},
                   {120, 70, true},
                   {152, 70, true},
                   {186, 70, true},
                   {217, 70, true},
                   {135, 38, false},
                   {135, 70, false},
                   {202, 38, false},
                   {202, 70, false},
                   {170, 70, false}});
    // The four value buttons of the analog panel, at both places, and of VERHOOG..
    for (int y : {23, 111}) {
        const int b = y + 43;
        expectButtons(ImageSlot::Analoog, y,
                      {{120, b, true},
                       {151, b, true},
                       {184, b, true},
                       {215, b, true},
                       {135, b, false},
                       {167, b, false},
                       {200, b, false}});
    }
    expectButtons(ImageSlot::Uitvoer3, 111,
                  {{120, 154, true},
                   {151, 154, true},
                   {184, 154, true},
                   {215, 154, true},
                   {135, 154, false},
                   {167, 154, false},
                   {200, 154, false}});
    // GA NAAR: plus and minus at y 145-165 either side of x 202.
    expectButtons(ImageSlot::Uitvoer1, 111, {{186, 155, true}, {217, 155, true}, {202, 155, false}});
}

// The editor writes its values into the panels opaquely, background and
// all: every cell a field covers must be black in the picture, or writing
// the field wipes part of a frame.
TEST(Pictures, EveryFieldFitsItsBox) {
    struct Field {
        ImageSlot slot;
        int panelY, row, col, cells;
    };
    const Field fields[] = {
        {ImageSlot::Voorw1, 23, 5, 24, 5},     {ImageSlot::Analoog, 23, 4, 15, 7},
        {ImageSlot::Analoog, 23, 4, 27, 2},    {ImageSlot::Analoog, 23, 6, 25, 3},
        {ImageSlot::Analoog, 111, 17, 25, 3},  {ImageSlot::Voorw4, 23, 7, 18, 3},
        {ImageSlot::Voorw4, 23, 7, 26, 3},     {ImageSlot::Uitvoer1, 111, 17, 25, 3},
        {ImageSlot::Uitvoer3, 111, 17, 15, 2}, {ImageSlot::Uitvoer3, 111, 17, 20, 3},
        {ImageSlot::Uitvoer3, 111, 17, 26, 3},
    };
    for (const Field& f : fields) {
        Screen s(f.slot, 103, f.panelY);
        const int x1 = 8 * (f.col - 1), y1 = 8 * (f.row - 1);
        for (int y = y1; y < y1 + 8; ++y)
            for (int x = x1; x < x1 + 8 * f.cells; ++x)
                ASSERT_EQ(s.at(x, y), 0) << "slot " << int(f.slot) << " row " << f.row << " col " << f.col << " at ("
                                         << x << "," << y << ")";
    }
}

// A button's label stands clear of the edges of its face: the face's
// outermost rows and columns are all face colour, so no stroke of a letter
// runs into the black around it.
TEST(Pictures, ButtonLabelsAreWhole) {
    struct Face {
        ImageSlot slot;
        int panelY;
        pictures::Rect r;
    };
    const Face faces[] = {
        {ImageSlot::Voorw4, 23, {107, 33, 133, 42}},      {ImageSlot::Voorw4, 23, {137, 33, 168, 42}},
        {ImageSlot::Voorw4, 23, {172, 33, 200, 42}},      {ImageSlot::Voorw4, 23, {204, 33, 231, 42}},
        {ImageSlot::Voorw4, 23, {107, 62, 133, 79}},      {ImageSlot::Voorw4, 23, {204, 62, 231, 79}},
        {ImageSlot::Voorw1, 23, {172, 47, 200, 57}},      {ImageSlot::Voorw1, 23, {204, 60, 231, 79}},
        {ImageSlot::Uitvoer1, 111, {172, 147, 200, 163}}, {ImageSlot::Uitvoer1, 111, {204, 147, 231, 163}},
        {ImageSlot::Analoog, 23, {106, 56, 134, 76}},     {ImageSlot::Uitvoer3, 111, {202, 144, 229, 164}},
        {ImageSlot::Voorw3, 23, {120, 51, 215, 71}},
    };
    for (const Face& f : faces) {
        SCOPED_TRACE("slot " + std::to_string(int(f.slot)) + " at x " + std::to_string(f.r.x1) + " y " +
                     std::to_string(f.r.y1));
        Screen s(f.slot, 103, f.panelY);
        for (int x = f.r.x1; x <= f.r.x2; ++x) {
            EXPECT_EQ(s.at(x, f.r.y1), 1) << x;
            EXPECT_EQ(s.at(x, f.r.y2), 1) << x;
        }
        for (int y = f.r.y1; y <= f.r.y2; ++y) {
            EXPECT_EQ(s.at(f.r.x1, y), 1) << y;
            EXPECT_EQ(s.at(f.r.x2, y), 1) << y;
        }
        int ink = 0;  // and there is a label
        for (int y = f.r.y1; y <= f.r.y2; ++y)
            for (int x = f.r.x1; x <= f.r.x2; ++x) ink += s.at(x, y) == 0;
        EXPECT_GT(ink, 4);
    }
}

// The space-bar panel's two lines of text stand apart: between them more
// black than the one empty row at the foot of a glyph, which is all that
// two lines on neighbouring text rows have.
TEST(Pictures, TheSpaceBarPanelsTwoLinesDoNotTouch) {
    Screen s(ImageSlot::Voorw3, 103, 23);
    std::vector<int> inkedRows;
    for (int y = 23; y < 49; ++y) {
        bool any = false;
        for (int x = 104; x < 232; ++x) any = any || s.at(x, y) == 3;
        if (any) inkedRows.push_back(y);
    }
    std::vector<int> gaps;
    for (size_t i = 1; i < inkedRows.size(); ++i)
        if (inkedRows[i] > inkedRows[i - 1] + 1) gaps.push_back(inkedRows[i] - inkedRows[i - 1] - 1);
    ASSERT_EQ(gaps.size(), 1u);  // two lines
    EXPECT_GE(gaps[0], 3);
}

TEST(Pictures, LampsAndChoiceSquaresStartDark) {
    // The editor reads the lamps back from the screen: every lamp must read
    // off until the editor lights it, at both places of the digital panel.
    for (int y : {23, 111}) {
        Screen s(ImageSlot::Uitvoer2, 103, y);
        for (int k = 0; k < 8; ++k) {
            const int x = 110 + 16 * k;
            for (int ly = y + 5; ly <= y + 13; ++ly)
                for (int lx = x; lx <= x + 6; ++lx) EXPECT_EQ(s.at(lx, ly), 0) << k;
        }
    }
    Screen s(ImageSlot::Uitvoer2, 103, 23);
    for (int x : {109, 189})
        for (int top : {64, 73}) {
            EXPECT_EQ(s.at(x + 3, top + 2), 0);
            EXPECT_NE(s.at(x - 1, top - 1), 0);  // the square's outline
        }
    // The VERHOOG.. selection mark is drawn and wiped at y 121-122.
    Screen r(ImageSlot::Uitvoer3, 103, 111);
    for (auto [a, b] : {std::pair{104, 138}, {142, 186}, {190, 231}})
        for (int x = a; x <= b; ++x)
            for (int y : {121, 122}) EXPECT_EQ(r.at(x, y), 0) << x;
}

TEST(Pictures, CardSwitchesStartOffInTheSlotsTheSimulationUses) {
    Screen s(ImageSlot::Intface, 0, 0);
    for (int k = 0; k < 8; ++k) {
        const int top = 10 + 11 * k;
        for (int y = top; y <= top + 4; ++y) {
            EXPECT_EQ(s.at(126, y), 0) << k;
            for (int x = 127; x <= 131; ++x) EXPECT_EQ(s.at(x, y), 1) << k;  // the knob, left: off
            for (int x = 132; x <= 138; ++x) EXPECT_EQ(s.at(x, y), 0) << k;
        }
    }
}

TEST(Pictures, CardLampsLightOnTheirOwnRowAndGoDarkAsDrawn) {
    Screen s(ImageSlot::Intface, 0, 0);
    const display::Image card = display::getImage(s.d, 0, 0, 247, 103);
    showLeds(s.d, 255);
    for (int k = 0; k < 8; ++k)
        for (int dx : {-2, 0, 2}) EXPECT_EQ(s.at(12 + 11 * k + dx, 68), 2) << k;
    // Lit, the lamps change nothing beyond the lamp row.
    const display::Image lit = display::getImage(s.d, 0, 0, 247, 103);
    for (int y = 0; y < 104; ++y) {
        for (int x = 0; x < 248; ++x) {
            if (y >= 64 && y <= 72 && x >= 7 && x <= 94) continue;
            ASSERT_EQ(lit.pixels[size_t(y * 248 + x)], card.pixels[size_t(y * 248 + x)]) << x << "," << y;
        }
    }
    showLeds(s.d, 0);
    EXPECT_EQ(display::getImage(s.d, 0, 0, 247, 103).pixels, card.pixels);
}

TEST(Pictures, MeterBarsRunInClearSlots) {
    Canvas c;
    display::Display& d = c.d;
    pictures::freshScreen(d);
    display::putImage(d, 248, 0, picture(ImageSlot::Anameter));
    display::fillBox(d, 248, 60, 318, 105, 3);
    display::fillBox(d, 250, 62, 316, 103, 0);
    display::putImage(d, 248, 60, picture(ImageSlot::Anameter), display::Put::Xor);
    for (int x = 258; x <= 310; ++x) {
        for (int y = 23; y <= 28; ++y) EXPECT_EQ(display::point(d, x, y), 0) << x;
        for (int y = 83; y <= 86; ++y) EXPECT_EQ(display::point(d, x, y), 0) << x;
    }
    // Both copies show a white ring around them.
    EXPECT_EQ(display::point(d, 248, 20), 3);
    EXPECT_EQ(display::point(d, 249, 80), 3);
}

std::string turned(double degrees, const char* commands) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "TA%g%sTA0", degrees, commands);
    return buf;
}

TEST(Pictures, DialScalesMatchTheNeedles) {
    Canvas c;
    display::Display& d = c.d;
    // Whether the scale is drawn within a pixel of the point `radius` out
    // along the needle turned `degrees`.
    auto lit = [&](int cx, int cy, double degrees, int radius) {
        const pictures::Point p = pictures::needlePoint(d, cx, cy, degrees, radius);
        const int px = int(std::lround(p.x)), py = int(std::lround(p.y));
        for (int y = py - 1; y <= py + 1; ++y)
            for (int x = px - 1; x <= px + 1; ++x)
                if (display::point(d, x, y) > 0) return true;
        return false;
    };
    // Input: a needle 50 pixels long at (126 - a) / 2.4 degrees; beyond its
    // tip the whole volts (a = 0, 100, 200) have the longest ticks.
    pictures::freshScreen(d);
    display::putImage(d, 0, 0, picture(ImageSlot::AnalogIn));
    for (int a : {0, 100, 200}) EXPECT_TRUE(lit(65, 75, (126 - a) / 2.4, 60)) << a;
    for (int a : {50, 150, 120}) EXPECT_FALSE(lit(65, 75, (126 - a) / 2.4, 60)) << a;
    // Output: an 18-pixel needle at 125 - v degrees.
    pictures::freshScreen(d);
    display::putImage(d, 0, 105, picture(ImageSlot::AnalogUit));
    for (int v : {0, 100, 200}) EXPECT_TRUE(lit(65, 150, 125 - v, 28)) << v;
    for (int v : {50, 150, 250, 120}) EXPECT_FALSE(lit(65, 150, 125 - v, 28)) << v;
}

TEST(Pictures, WipingANeedleLeavesTheDialAsItWas) {
    // The needles are wiped by drawing them again in black: the face under
    // them must be black everywhere they go.
    Canvas c;
    display::Display& d = c.d;
    for (double a = 0; a <= 255; a += 15) {
        pictures::freshScreen(d);
        display::putImage(d, 0, 0, picture(ImageSlot::AnalogIn));
        display::draw(d, "bm65,75");
        display::draw(d, turned((126 - a) / 2.4, "c1bu15u35C3M-3,+15R6M-3,-15"));
        display::draw(d, "bm65,75");
        display::draw(d, turned((126 - a) / 2.4, "c0bu15u35M-3,+15R6M-3,-15"));
        EXPECT_EQ(display::getImage(d, 0, 0, 131, 104).pixels, picture(ImageSlot::AnalogIn).pixels) << a;
    }
    for (int angle = -125; angle <= 125; angle += 10) {
        pictures::freshScreen(d);
        display::putImage(d, 0, 105, picture(ImageSlot::AnalogUit));
        display::draw(d, turned(angle, "C3bm65,150ND3u18Nm-3,+5NM+3,+5"));
        display::draw(d, turned(angle, "C0bm65,150ND3u18Nm-3,+5NM+3,+5"));
        EXPECT_EQ(display::getImage(d, 0, 105, 131, 199).pixels, picture(ImageSlot::AnalogUit).pixels) << angle;
    }
}

}  // namespace
