#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "platform/card/card_backends.h"
#include "platform/devices/lpt_log.h"
#include "platform/panel/arm_picture.h"
#include "platform/panel/panel_input.h"
#include "platform/panel/panel_layout.h"
#include "platform/panel/panel_render.h"
#include "platform/screen/fonts.h"

namespace {

using namespace platform::panel;
using platform::PixelRect;

// Pixels lie row after row. There is no range check, so x and y must lie inside the image.
uint32_t at(const platform::RgbImage& image, int x, int y) { return image.pixels[std::size_t(y) * image.width + x]; }

TEST(PanelLayout, PiecesStayInThePanelAndControlsDoNotOverlap) {
    std::vector<PieceArea> controls;
    for (const PieceArea& p : pieces) {
        // Clipping to the panel must leave the area as it is; a piece sticking out would come back
        // smaller.
        EXPECT_TRUE(PixelRect({0, 0, width, height}).meet(p.area) == p.area) << p.name;
        if (p.piece == Piece::Switch || p.piece == Piece::Slider || p.piece == Piece::LptButton) controls.push_back(p);
    }
    // Starting j after i compares each pair once and never a control with itself.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_TRUE(controls[i].area.meet(controls[j].area).empty()) << controls[i].name << " " << controls[j].name;
    // The room left for another picture lies below everything of the card's.
    const PixelRect lower = areaOf(Piece::Lower);
    for (const PieceArea& p : pieces)
        if (p.piece != Piece::Lower) {
            // Equality is allowed: a piece may end exactly where the lower area begins.
            EXPECT_LE(p.area.bottom(), lower.y) << int(p.piece);
        }
}

TEST(PanelLayout, ClicksFindTheirControl) {
    struct Case {
        int x, y;
        std::optional<Piece> piece;
        int bit;
    };
    const Case cases[] = {
        {bitColumnX(0), 120, Piece::Switch, 0},
        {bitColumnX(7), 120, Piece::Switch, 7},
        {bitColumnX(3) - 12, switchTop, Piece::Switch, 3},  // its top left pixel
        {bitColumnX(3) + 12, 120, std::nullopt, 0},         // the gap to the next one
        {bitColumnX(5), 64, std::nullopt, 0},               // a lamp is no control
        {100, sliderTrack.y + 9, Piece::Slider, 0},
        {200, areaOf(Piece::LptButton).y + 10, Piece::LptButton, 0},
        {100, 400, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto got = controlAt(c.x, c.y);
        ASSERT_EQ(got.has_value(), c.piece.has_value()) << c.x << "," << c.y;
        if (!got) continue;
        EXPECT_EQ(got->piece, *c.piece) << c.x << "," << c.y;
        EXPECT_EQ(got->bit, c.bit) << c.x << "," << c.y;
    }
    std::set<std::string_view> names;
    for (const PieceArea& p : pieces)
        if (!p.name.empty()) names.insert(p.name);
    EXPECT_EQ(names,
              (std::set<std::string_view>{"in0", "in1", "in2", "in3", "in4", "in5", "in6", "in7", "analog", "lpt"}));
    EXPECT_EQ(controlNamed("in4")->bit, 4);
    EXPECT_FALSE(controlNamed("out4"));
}

// The value belongs to the middle of the knob, so 0 and 255 lie half a knob inside the ends of the
// track, and positions further out are held at those limits.
TEST(PanelLayout, TheSliderRunsFrom0To255) {
    EXPECT_EQ(sliderValueAt(0), 0);
    EXPECT_EQ(sliderValueAt(sliderTrack.x + knobWidth / 2), 0);
    EXPECT_EQ(sliderValueAt(sliderTrack.right() - knobWidth / 2), 255);
    EXPECT_EQ(sliderValueAt(width), 255);
    for (int v : {0, 1, 127, 128, 254, 255}) {
        // The knob of a value, taken at its middle, gives the value back
        // within one: the track has fewer pixels than there are values (the
        // wheel and the keys set each one).
        EXPECT_NEAR(sliderValueAt(knobX(v) + knobWidth / 2), v, 1) << v;
        // The whole knob has to stay on the track, also at 0 and 255.
        EXPECT_GE(knobX(v), sliderTrack.x);
        EXPECT_LE(knobX(v) + knobWidth, sliderTrack.right());
    }
}

TEST(PanelInput, PressesChangeTheVirtualCardOnly) {
    PanelState s;
    s.card.digitalIn = 0b0000'0101;
    s.card.analogIn = 40;
    PanelChange c = pressAt(s, bitColumnX(2), 120);
    ASSERT_TRUE(c.inputs);
    EXPECT_EQ(*c.inputs, (CardInputs{0b0000'0001, 40}));
    c = pressAt(s, bitColumnX(7), 120);
    EXPECT_EQ(*c.inputs, (CardInputs{0b1000'0101, 40}));
    const int sliderY = sliderTrack.y + 9, lptY = areaOf(Piece::LptButton).y + 10;
    c = pressAt(s, sliderTrack.right() - 1, sliderY);
    EXPECT_EQ(*c.inputs, (CardInputs{0b0000'0101, 255}));
    EXPECT_TRUE(c.holdSlider);
    EXPECT_EQ(*slideTo(s, 0).inputs, (CardInputs{0b0000'0101, 0}));
    EXPECT_EQ(*wheelAt(s, 30, sliderY, 3).inputs, (CardInputs{0b0000'0101, 43}));
    EXPECT_EQ(*wheelAt(s, 30, 160, -50).inputs, (CardInputs{0b0000'0101, 0}));  // on its label, within 0
    EXPECT_EQ(wheelAt(s, 30, 60, 1), PanelChange{});                            // over the lamps
    EXPECT_TRUE(pressAt(s, 200, lptY).toggleLptBusy);
    EXPECT_EQ(pressAt(s, 100, 400), PanelChange{});
    EXPECT_EQ(*clickNamed(s, "in0")->inputs, (CardInputs{0b0000'0100, 40}));
    EXPECT_FALSE(clickNamed(s, "analog")->holdSlider);
    EXPECT_FALSE(clickNamed(s, "nothing"));

    // A real card's inputs are only shown; its printer port still switches.
    s.card.inputsEditable = false;
    EXPECT_EQ(pressAt(s, bitColumnX(2), 120), PanelChange{});
    EXPECT_EQ(pressAt(s, 100, sliderY), PanelChange{});
    EXPECT_EQ(slideTo(s, 100), PanelChange{});
    EXPECT_EQ(wheelAt(s, 30, sliderY, 1), PanelChange{});
    EXPECT_TRUE(pressAt(s, 200, lptY).toggleLptBusy);
}

// The glyph whose pixels the 8 x h cell at (x, y) holds in one colour over
// one other colour, or 0.
char glyphAt(const platform::RgbImage& image, int x, int y, int h) {
    if (x < 0 || y < 0 || x + 8 > image.width || y + h > image.height) return 0;
    std::set<uint32_t> colours;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < 8; ++c) colours.insert(at(image, x + c, y + r));
    if (colours.size() != 2) return 0;
    for (const uint32_t ink : colours)
        for (int ch = 33; ch < 127; ++ch) {
            const uint8_t* rows = platform::fonts::glyph(h, uint8_t(ch));
            bool same = true;
            for (int r = 0; r < h && same; ++r)
                for (int c = 0; c < 8 && same; ++c)
                    same = bool(rows[r] & (0x80 >> c)) == (at(image, x + c, y + r) == ink);
            if (same) return char(ch);
        }
    return 0;
}

// The text a row of the picture shows from x0 to x1, read by the glyphs; a
// gap of a glyph's width or more reads as one blank.
std::string readRow(const platform::RgbImage& image, int x0, int x1, int y, int h = 8) {
    std::string text;
    int gap = 0;
    for (int x = x0; x + 8 <= x1;) {
        if (const char ch = glyphAt(image, x, y, h)) {
            if (!text.empty() && gap >= 8) text += ' ';
            text += ch;
            x += 8;
            gap = 0;
        } else {
            ++x;
            ++gap;
        }
    }
    return text;
}
std::string readPiece(const platform::RgbImage& image, Piece piece, int h = 16) {
    const PixelRect a = areaOf(piece);
    return readRow(image, a.x, a.right(), a.y, h);
}
// Under a picture laid over the card (the timing diagram) the controls are
// hidden, and take no click, wheel or drag; beside it they still work.
TEST(PanelInput, ControlsUnderAPictureTakeNoClick) {
    PanelState s;
    s.card.analogIn = 40;
    const int sliderY = sliderTrack.y + 9, lptY = areaOf(Piece::LptButton).y + 10;
    s.covered = {PixelRect{0, 0, width, height}};
    EXPECT_EQ(pressAt(s, bitColumnX(2), switchTop + 5), PanelChange{});
    EXPECT_EQ(pressAt(s, 100, sliderY), PanelChange{});
    EXPECT_EQ(pressAt(s, 200, lptY), PanelChange{});
    EXPECT_EQ(slideTo(s, 100), PanelChange{});
    EXPECT_EQ(wheelAt(s, 30, sliderY, 3), PanelChange{});
    EXPECT_EQ(clickNamed(s, "in0"), PanelChange{});
    // only the switches covered
    s.covered = {areaOf(Piece::Switch, 7).join(areaOf(Piece::Switch, 0))};
    EXPECT_EQ(pressAt(s, bitColumnX(2), switchTop + 5), PanelChange{});
    EXPECT_EQ(pressAt(s, 100, sliderY).inputs->analog, sliderValueAt(100));
    EXPECT_TRUE(pressAt(s, 200, lptY).toggleLptBusy);
}

TEST(PanelRender, ATableOfStatesReadsBackInWordsAndMarks) {
    struct Case {
        uint8_t out, in, analogIn, analogOut;
        const char *outValue, *inValue, *analogInValue, *analogInVolts, *analogOutValue, *analogOutVolts;
    };
    const Case cases[] = {
        {10, 0b0000'0101, 128, 0, "waarde 10", "waarde 5", "waarde 128", "spanning 1.28 V", "waarde 0",
         "spanning 0.00 V"},
        {0, 0, 0, 255, "waarde 0", "waarde 0", "waarde 0", "spanning 0.00 V", "waarde 255", "spanning 2.55 V"},
        {255, 255, 255, 64, "waarde 255", "waarde 255", "waarde 255", "spanning 2.55 V", "waarde 64",
         "spanning 0.64 V"},
        {0b1000'0001, 0b0111'1110, 7, 199, "waarde 129", "waarde 126", "waarde 7", "spanning 0.07 V", "waarde 199",
         "spanning 1.99 V"},
    };
    for (const Case& c : cases) {
        PanelState s;
        s.card.digitalOut = c.out;
        s.card.digitalIn = c.in;
        s.card.analogIn = c.analogIn;
        s.card.analogOut = c.analogOut;
        const platform::RgbImage image = renderPanel(s);
        const std::string what = "out " + std::to_string(c.out) + " in " + std::to_string(c.in);
        EXPECT_EQ(readPiece(image, Piece::OutputsValue), c.outValue) << what;
        EXPECT_EQ(readPiece(image, Piece::InputsValue), c.inValue) << what;
        EXPECT_EQ(readPiece(image, Piece::AnalogInValue), c.analogInValue) << what;
        EXPECT_EQ(readPiece(image, Piece::AnalogInVolts, 8), c.analogInVolts) << what;
        EXPECT_EQ(readPiece(image, Piece::AnalogOutValue), c.analogOutValue) << what;
        EXPECT_EQ(readPiece(image, Piece::AnalogOutVolts, 8), c.analogOutVolts) << what;
        for (int bit = 0; bit < 8; ++bit) {
            // An on switch has its knob up, marked 1; an off one down, marked 0.
            const PixelRect sw = areaOf(Piece::Switch, bit);
            const bool on = c.in >> bit & 1;
            EXPECT_EQ(readRow(image, sw.x, sw.right(), sw.y + 3), on ? "1" : "") << what << " bit " << bit;
            EXPECT_EQ(readRow(image, sw.x, sw.right(), sw.y + 15), on ? "" : "0") << what << " bit " << bit;
            // Under lamps and switches alike: the bit number, then its weight.
            for (const PixelRect& a : {areaOf(Piece::Lamp, bit), sw}) {
                const int legend = a.bottom() - legendHeight;
                EXPECT_EQ(readRow(image, a.x - 3, a.right() + 3, legend), std::to_string(bit)) << what;
                EXPECT_EQ(readRow(image, a.x - 3, a.right() + 3, legend + 9), std::to_string(1 << bit)) << what;
            }
        }
    }
    // The slider's scale: the values and the volts they give.
    const platform::RgbImage image = renderPanel({});
    const PixelRect scale = areaOf(Piece::SliderScale);
    EXPECT_EQ(readRow(image, 0, width, scale.y + 1), "0 64 128 192 255");
    EXPECT_EQ(readRow(image, 0, width, scale.y + 10), "0 V 0.64 1.28 1.92 2.55");
}

TEST(PanelRender, LampsShowTheirBitsByBrightness) {
    PanelState s;
    s.card.digitalOut = 0b0000'1010;
    const platform::RgbImage image = renderPanel(s);
    const uint32_t lit = at(image, bitColumnX(1) + 4, lampTop + 14);
    const uint32_t dark = at(image, bitColumnX(0) + 4, lampTop + 14);
    EXPECT_NE(lit, dark);
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(at(image, bitColumnX(bit) + 4, lampTop + 14), (s.card.digitalOut >> bit & 1) ? lit : dark) << bit;
}

// Relative luminance (0 to 1) of a colour as eyes with a colour-vision
// deficiency see it: the deficiency's matrix on the linear colour (Machado,
// Oliveira and Fernandes 2009, full strength), or none.
double seenLuminance(uint32_t rgb, const double (*matrix)[3]) {
    auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double in[3] = {linear(rgb >> 16 & 255), linear(rgb >> 8 & 255), linear(rgb & 255)};
    double out[3] = {in[0], in[1], in[2]};
    if (matrix)
        for (int i = 0; i < 3; ++i)
            out[i] = std::clamp(matrix[i][0] * in[0] + matrix[i][1] * in[1] + matrix[i][2] * in[2], 0.0, 1.0);
    return 0.2126 * out[0] + 0.7152 * out[1] + 0.0722 * out[2];
}

TEST(PanelRender, OnAndOffDifferInBrightnessForEveryKindOfColourVision) {
    static const double protanopia[3][3] = {
        {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
    static const double deuteranopia[3][3] = {
        {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
    static const double tritanopia[3][3] = {
        {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};
    static const double achromatopsia[3][3] = {
        {0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}};
    const struct {
        const char* name;
        const double (*matrix)[3];
    } visions[] = {{"normal", nullptr},
                   {"protanopia", protanopia},
                   {"deuteranopia", deuteranopia},
                   {"tritanopia", tritanopia},
                   {"achromatopsia", achromatopsia}};
    // Where a lamp and a switch show their state, for a card that is switched
    // on and one that is only shown.
    for (const bool editable : {true, false}) {
        PanelState on, off;
        on.card.digitalOut = on.card.digitalIn = 0xFF;
        on.card.inputsEditable = off.card.inputsEditable = editable;
        const platform::RgbImage a = renderPanel(on), b = renderPanel(off);
        const PixelRect sw = areaOf(Piece::Switch, 4);
        const struct {
            const char* what;
            int x, y;
        } places[] = {
            {"lamp", bitColumnX(4) + 4, lampTop + 14},
            {"switch", editable ? sw.x + 7 : bitColumnX(4) + 4, editable ? sw.y + 2 : sw.y + 14},
        };
        for (const auto& v : visions)
            for (const auto& p : places) {
                const double l1 = seenLuminance(at(a, p.x, p.y), v.matrix),
                             l2 = seenLuminance(at(b, p.x, p.y), v.matrix);
                // at least the contrast asked of the parts of a control (3 : 1)
                EXPECT_GE((std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05), 3.0)
                    << v.name << " " << p.what << (editable ? "" : " of a real card");
            }
    }
}

// Every section keeps the same margins left and right: nothing but the title
// bar, the port line and the edge towards the screen reaches into them, with
// everything shown at its widest.
TEST(PanelRender, EverySectionKeepsItsMarginsAndLinesStayApart) {
    PanelState s;
    s.card.digitalOut = s.card.digitalIn = 0xFF;
    s.card.analogIn = s.card.analogOut = 255;
    s.lpt.ready = false;
    s.lpt.lines = {std::string(60, 'M'), std::string(60, 'W'), std::string(60, 'g')};
    platform::arm::ArmState arm;
    arm.pose.motors = {-99999, -99999, -99999, -99999, -99999};
    arm.moving = true;
    arm.unreadCount = 1;
    arm.unread = std::string(40, 'X');
    arm.unreadReason = std::string(40, 'Y');
    const PixelRect lower = areaOf(Piece::Lower);
    const platform::PanelPicture armPicture{
        lower, {}, {}, [&](platform::RgbImage& image, const PixelRect& area) {
            platform::arm::drawArm(image, area.x + (area.w - platform::arm::pictureWidth) / 2, area.y, arm);
        }};
    const platform::RgbImage image = renderPanel(s, {armPicture});
    const int below = areaOf(Piece::Ports).bottom();
    for (int y = below; y < height; ++y)
        for (int x = 1; x < width; ++x)
            if (x < margin || x >= width - margin) {
                ASSERT_EQ(at(image, x, y), 0u) << x << "," << y;
            }
    auto inked = [&](int y) {
        for (int x = 1; x < width; ++x)
            if (at(image, x, y) != 0) return true;
        return false;
    };
    // Between the printer's last line and the arm's heading, and between the
    // rows of the arm's readout, at least three blank pixel rows.
    std::vector<int> gaps;
    int blank = 0;
    // (from the last glyph row of the last line, whose descenders are inked)
    for (int y = areaOf(Piece::LptLines).y + int(lptLinesShown) * lptLineHeight - 2; y < height; ++y) {
        if (!inked(y)) {
            ++blank;
            continue;
        }
        if (blank > 0) gaps.push_back(blank);
        blank = 0;
    }
    ASSERT_GE(gaps.size(), 4u);  // under the last line, the heading, ..., the four readout rows
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_GE(gaps[i], 3) << "gap " << i;
    EXPECT_GE(gaps.front(), 4) << "the printer's lines run into the arm's heading";
}

TEST(PanelRender, EachShownValueChangesOnlyItsOwnPieces) {
    const PanelState base;
    const platform::RgbImage before = renderPanel(base);
    struct Case {
        const char* what;
        PanelState state;
        std::vector<PixelRect> where;
    };
    PanelState out = base, in = base, analogIn = base, analogOut = base, lpt = base, lines = base, ports = base;
    out.card.digitalOut = 4;
    in.card.digitalIn = 64;
    analogIn.card.analogIn = 200;
    analogOut.card.analogOut = 100;
    lpt.lpt.ready = false;
    lines.lpt.lines = {"S 3"};
    ports.card.digitalPort = 768;
    ports.card.analogPort = 769;
    const Case cases[] = {
        {"output 2", out, {areaOf(Piece::Lamp, 2), areaOf(Piece::OutputsValue)}},
        {"input 6", in, {areaOf(Piece::Switch, 6), areaOf(Piece::InputsValue)}},
        {"analog in", analogIn, {sliderTrack, areaOf(Piece::AnalogInValue), areaOf(Piece::AnalogInVolts)}},
        {"analog out", analogOut, {areaOf(Piece::Meter), areaOf(Piece::AnalogOutValue), areaOf(Piece::AnalogOutVolts)}},
        {"printer busy", lpt, {areaOf(Piece::LptButton)}},
        {"printer line", lines, {areaOf(Piece::LptLines)}},
        {"ports", ports, {areaOf(Piece::Ports)}},
    };
    for (const Case& c : cases) {
        const platform::RgbImage after = renderPanel(c.state);
        bool changed = false;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (at(before, x, y) == at(after, x, y)) continue;
                changed = true;
                bool inside = false;
                for (const PixelRect& r : c.where) inside = inside || r.contains(x, y);
                ASSERT_TRUE(inside) << c.what << ": pixel " << x << "," << y;
            }
        EXPECT_TRUE(changed) << c.what;
    }
}

TEST(PanelRender, PicturesDrawInTheirAreaWhenShown) {
    bool shown = true;
    uint64_t version = 7;
    platform::PanelPicture picture{areaOf(Piece::Lower), [&] { return shown; }, [&] { return version; },
                                   [](platform::RgbImage& image, const PixelRect& area) {
                                       image.pixels[std::size_t(area.y + 1) * image.width + area.x + 1] = 0xABCDEF;
                                   }};
    const PixelRect lower = areaOf(Piece::Lower);
    EXPECT_EQ(at(renderPanel({}, {picture}), lower.x + 1, lower.y + 1), 0xABCDEFu);
    const std::vector<uint64_t> versionsShown = pictureVersions({picture});
    shown = false;
    EXPECT_NE(at(renderPanel({}, {picture}), lower.x + 1, lower.y + 1), 0xABCDEFu);
    const std::vector<uint64_t> versionsHidden = pictureVersions({picture});
    EXPECT_NE(versionsHidden, versionsShown);
    // Hidden, a picture that moves with the clock does not make the panel
    // be drawn again.
    ++version;
    EXPECT_EQ(pictureVersions({picture}), versionsHidden);
}

TEST(PanelRender, ChangedPicturesAloneAreDrawnAgainAsTheWholePanelWouldBe) {
    // A picture of the room below the card, one over the whole panel (shown
    // or not) and one over a part of the room; each draws its version.
    struct Picture {
        PixelRect area;
        bool shown;
        uint64_t version;
    };
    struct Case {
        const char* what;
        std::vector<Picture> before;
        std::vector<Picture> after;
        std::optional<std::vector<PixelRect>> drawn;
    };
    const PixelRect lower = areaOf(Piece::Lower), whole{0, 0, width, height}, part{lower.x, lower.y, 64, 64};
    const std::vector<Case> cases = {
        {"the room",
         {{lower, true, 1}, {whole, false, 1}},
         {{lower, true, 2}, {whole, false, 1}},
         std::vector<PixelRect>{lower}},
        {"the room under the cover",
         {{lower, true, 1}, {whole, true, 1}},
         {{lower, true, 2}, {whole, true, 1}},
         std::vector<PixelRect>{}},
        {"the cover",
         {{lower, true, 1}, {whole, true, 1}},
         {{lower, true, 1}, {whole, true, 2}},
         std::vector<PixelRect>{whole}},
        {"the cover shown", {{lower, true, 1}, {whole, false, 1}}, {{lower, true, 1}, {whole, true, 1}}, std::nullopt},
        {"the room under a part",
         {{lower, true, 1}, {part, true, 1}},
         {{lower, true, 2}, {part, true, 1}},
         std::nullopt},
        {"the part over the room",
         {{lower, true, 1}, {part, true, 1}},
         {{lower, true, 1}, {part, true, 2}},
         std::vector<PixelRect>{part}},
    };
    for (const Case& c : cases) {
        std::vector<Picture> now = c.before;
        std::vector<platform::PanelPicture> pictures;
        for (size_t i = 0; i < now.size(); ++i)
            pictures.push_back({now[i].area, [&now, i] { return now[i].shown; }, [&now, i] { return now[i].version; },
                                [&now, i](platform::RgbImage& image, const PixelRect& area) {
                                    const int x = area.x + 3 + int(now[i].version) * 5, y = area.y + 7 + int(i) * 3;
                                    image.pixels[std::size_t(y) * image.width + x] = 0x123456 * uint32_t(i + 1);
                                }});
        platform::RgbImage image = renderPanel({}, pictures);
        const std::vector<uint64_t> versions = pictureVersions(pictures);
        now = c.after;
        const std::optional<std::vector<PixelRect>> drawn = redrawPictures(image, pictures, versions);
        EXPECT_EQ(drawn, c.drawn) << c.what;
        if (drawn) {
            EXPECT_EQ(image.pixels, renderPanel({}, pictures).pixels) << c.what;
        }
    }
}

// The panel shows its printer lines as far as they are wide: a queue's
// reason for a failed printout comes under the notice, broken between words,
// and what the panel shows of it reads whole.
TEST(LptLog, AFailedPrintoutsReasonFitsThePanelsLines) {
    const size_t columns = size_t(platform::panel::areaOf(platform::panel::Piece::LptLines).w / 8);
    const std::string why = "lp: Error - The printer or class does not exist.";
    platform::LptLog log;
    log.write("S 3 \r\n", 1.0);
    log.printoutFailed(why);
    const auto shown = log.last(platform::panel::lptLinesShown);
    std::string read;
    for (const std::string& line : shown) {
        EXPECT_LE(line.size(), columns) << line;
        read += (read.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(read, "AFDRUK MISLUKT: " + why);
    // One too long for the lines the panel has is cut, the notice kept.
    log.printoutFailed(std::string(100, 'x'));
    const auto cut = log.last(platform::panel::lptLinesShown);
    EXPECT_EQ(cut.front(), "AFDRUK MISLUKT:");
    for (const std::string& line : cut) EXPECT_LE(line.size(), columns) << line;
}

TEST(LptLog, ArmLinesOneByOneAndAPrintoutAsOneLine) {
    platform::LptLog log;
    log.write("S 3 \r\n", 1.0);
    log.write("M 100 , 0 ,-50 , 0 , 0 ,0\r\nO", 1.01);
    EXPECT_EQ(log.last(3), (std::vector<std::string>{"S 3", "M 100 , 0 ,-50 , 0 , 0 ,0", "O"}));
    log.write("\r\n", 1.02);
    // Seconds later a printout: framed lines, then the end of the printout.
    const uint64_t before = log.version();
    log.write("\r\n", 5.0);
    log.write("\xC9\xCD\xCD\xBB\r\n", 5.0);
    log.write("\xBA Wuxbmuis.exe overzicht.     Programmanaam : LIJST  \xBA\r\n", 5.0);
    for (int i = 0; i < 20; ++i) log.write("\xBA 1  \xBA TIJD \xBA\r\n", 5.0);
    log.endPrintout("printer KLAS");
    EXPECT_NE(log.version(), before);
    EXPECT_EQ(log.last(3), (std::vector<std::string>{"M 100 , 0 ,-50 , 0 , 0 ,0", "O", "AFDRUK \x1A printer KLAS"}));
    // An arm line after it is a line of its own again.
    log.write("C\r\n", 9.0);
    EXPECT_EQ(log.last(2), (std::vector<std::string>{"AFDRUK \x1A printer KLAS", "C"}));
    // A queue that failed says why.
    log.printoutFailed("lp: The printer or class does not exist.");
    EXPECT_EQ(log.last(3),
              (std::vector<std::string>{"AFDRUK MISLUKT:", "lp: The printer or class does", "not exist."}));
    log.write("C\r\n", 9.5);
    EXPECT_EQ(log.last(20).size(), 9u);
    for (int i = 0; i < 20; ++i) log.write("S 1 \r\n", 10.0 + i);
    // The log forgets: at most `kept` lines before the burst coming in, and
    // `kept` of that burst.
    EXPECT_EQ(log.last(20).size(), platform::LptLog::kept + 1);
}

}  // namespace
