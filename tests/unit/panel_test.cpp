#include <gtest/gtest.h>

#include <set>

#include "platform/card/card_backends.h"
#include "platform/devices/lpt_log.h"
#include "platform/panel/panel_input.h"
#include "platform/panel/panel_layout.h"
#include "platform/panel/panel_render.h"

namespace {

using namespace platform::panel;
using platform::PixelRect;

uint32_t at(const platform::RgbImage& image, int x, int y) { return image.pixels[std::size_t(y) * image.width + x]; }

TEST(PanelLayout, PiecesStayInThePanelAndControlsDoNotOverlap) {
    std::vector<PieceArea> controls;
    for (const PieceArea& p : pieces) {
        EXPECT_TRUE(PixelRect({0, 0, width, height}).meet(p.area) == p.area) << p.name;
        if (p.piece == Piece::Switch || p.piece == Piece::Slider || p.piece == Piece::LptButton) controls.push_back(p);
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_TRUE(controls[i].area.meet(controls[j].area).empty()) << controls[i].name << " " << controls[j].name;
    // The room left for another picture lies below everything of the card's.
    const PixelRect lower = areaOf(Piece::Lower);
    for (const PieceArea& p : pieces)
        if (p.piece != Piece::Lower) {
            EXPECT_LE(p.area.bottom(), lower.y) << int(p.piece);
        }
}

TEST(PanelLayout, ClicksFindTheirControl) {
    struct Case { int x, y; std::optional<Piece> piece; int bit; };
    const Case cases[] = {
        {bitColumnX(0), 120, Piece::Switch, 0},
        {bitColumnX(7), 120, Piece::Switch, 7},
        {bitColumnX(3) - 12, 108, Piece::Switch, 3},   // its top left pixel
        {bitColumnX(3) + 12, 120, std::nullopt, 0},    // the gap to the next one
        {bitColumnX(5), 64, std::nullopt, 0},          // a lamp is no control
        {100, 180, Piece::Slider, 0},
        {200, 240, Piece::LptButton, 0},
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
    EXPECT_EQ(names, (std::set<std::string_view>{"in0", "in1", "in2", "in3", "in4", "in5", "in6", "in7", "analog", "lpt"}));
    EXPECT_EQ(controlNamed("in4")->bit, 4);
    EXPECT_FALSE(controlNamed("out4"));
}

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
    c = pressAt(s, sliderTrack.right() - 1, 180);
    EXPECT_EQ(*c.inputs, (CardInputs{0b0000'0101, 255}));
    EXPECT_TRUE(c.holdSlider);
    EXPECT_EQ(*slideTo(s, 0).inputs, (CardInputs{0b0000'0101, 0}));
    EXPECT_EQ(*wheelAt(s, 30, 180, 3).inputs, (CardInputs{0b0000'0101, 43}));
    EXPECT_EQ(*wheelAt(s, 30, 160, -50).inputs, (CardInputs{0b0000'0101, 0}));  // on its label, within 0
    EXPECT_EQ(wheelAt(s, 30, 60, 1), PanelChange{});                            // over the lamps
    EXPECT_TRUE(pressAt(s, 200, 240).toggleLptBusy);
    EXPECT_EQ(pressAt(s, 100, 400), PanelChange{});
    EXPECT_EQ(*clickNamed(s, "in0")->inputs, (CardInputs{0b0000'0100, 40}));
    EXPECT_FALSE(clickNamed(s, "analog")->holdSlider);
    EXPECT_FALSE(clickNamed(s, "nothing"));

    // A real card's inputs are only shown; its printer port still switches.
    s.card.inputsEditable = false;
    EXPECT_EQ(pressAt(s, bitColumnX(2), 120), PanelChange{});
    EXPECT_EQ(pressAt(s, 100, 180), PanelChange{});
    EXPECT_EQ(slideTo(s, 100), PanelChange{});
    EXPECT_EQ(wheelAt(s, 30, 180, 1), PanelChange{});
    EXPECT_TRUE(pressAt(s, 200, 240).toggleLptBusy);
}

TEST(PanelRender, LampsAndSwitchesShowTheirBits) {
    PanelState s;
    s.card.digitalOut = 0b0000'1010;
    s.card.digitalIn = 0b1000'0001;
    const platform::RgbImage image = renderPanel(s);
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    const uint32_t lit = at(image, bitColumnX(1) + 4, areaOf(Piece::Lamp, 1).y + 16);
    const uint32_t dark = at(image, bitColumnX(0) + 4, areaOf(Piece::Lamp, 0).y + 16);
    EXPECT_NE(lit, dark);
    for (int bit = 0; bit < 8; ++bit) {
        const PixelRect lamp = areaOf(Piece::Lamp, bit);
        EXPECT_EQ(at(image, bitColumnX(bit) + 4, lamp.y + 16), (s.card.digitalOut >> bit & 1) ? lit : dark) << bit;
    }
    // A switch's knob is up when it is on, down when off, in a slot that is
    // black where the knob is not; on and off knobs differ in colour too.
    auto upper = [&](int bit) { return at(image, bitColumnX(bit), areaOf(Piece::Switch, bit).y + 8); };
    auto lower = [&](int bit) { return at(image, bitColumnX(bit), areaOf(Piece::Switch, bit).y + 22); };
    const uint32_t black = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const bool on = s.card.digitalIn >> bit & 1;
        EXPECT_EQ(upper(bit) == black, !on) << bit;
        EXPECT_EQ(lower(bit) == black, on) << bit;
    }
    EXPECT_NE(upper(0), lower(1));
}

TEST(PanelRender, EachShownValueChangesOnlyItsOwnPieces) {
    const PanelState base;
    const platform::RgbImage before = renderPanel(base);
    struct Case { const char* what; PanelState state; std::vector<PixelRect> where; };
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
        {"analog in", analogIn, {sliderTrack, areaOf(Piece::AnalogInValue)}},
        {"analog out", analogOut, {areaOf(Piece::Meter), areaOf(Piece::AnalogOutValue)}},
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
    platform::PanelPicture picture{areaOf(Piece::Lower), [&] { return shown; }, [] { return uint64_t(7); },
                         [](platform::RgbImage& image, const PixelRect& area) {
                             image.pixels[std::size_t(area.y + 1) * image.width + area.x + 1] = 0xABCDEF;
                         }};
    const PixelRect lower = areaOf(Piece::Lower);
    EXPECT_EQ(at(renderPanel({}, {picture}), lower.x + 1, lower.y + 1), 0xABCDEFu);
    const std::vector<uint64_t> versionsShown = pictureVersions({picture});
    shown = false;
    EXPECT_NE(at(renderPanel({}, {picture}), lower.x + 1, lower.y + 1), 0xABCDEFu);
    EXPECT_NE(pictureVersions({picture}), versionsShown);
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
    log.endPrintout();
    EXPECT_NE(log.version(), before);
    EXPECT_EQ(log.last(3), (std::vector<std::string>{"M 100 , 0 ,-50 , 0 , 0 ,0", "O",
                                                     "AFDRUK: Wuxbmuis.exe overzicht. Programmanaam : LIJST"}));
    // An arm line after it is a line of its own again.
    log.write("C\r\n", 9.0);
    EXPECT_EQ(log.last(2), (std::vector<std::string>{"AFDRUK: Wuxbmuis.exe overzicht. Programmanaam : LIJST", "C"}));
    EXPECT_EQ(log.last(20).size(), 5u);
    for (int i = 0; i < 20; ++i) log.write("S 1 \r\n", 10.0 + i);
    // The log forgets: at most `kept` lines before the burst coming in, and
    // `kept` of that burst.
    EXPECT_EQ(log.last(20).size(), platform::LptLog::kept + 1);
}

}  // namespace
