#pragma once
// Where everything of the card panel is: one table of rectangles in the
// panel's own pixels (the pixels of a 640 x 480 monitor, so that the panel
// scales with the screen beside it), and the hit test over it.

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/screen/pixel_rect.h"

namespace platform::panel {

constexpr int width = 256, height = 480;

enum class Piece {
    Title,       // the card's name and the fault text
    Ports,       // the two port addresses
    OutputsLabel, OutputsValue, Lamp,
    InputsLabel, InputsValue, Switch,
    AnalogInLabel, AnalogInValue, Slider,
    AnalogOutLabel, AnalogOutValue, Meter,
    LptLabel, LptButton, LptLines,
    Lower,       // room for another picture of the host (the robot arm)
};

struct PieceArea {
    Piece piece;
    int bit;            // lamp and switch: the bit of the byte; else 0
    PixelRect area;
    std::string_view name;  // the name a script clicks it by, "" for none
};

// Lamps and switches stand from bit 7 on the left to bit 0 on the right, as
// the byte is written and as the simulation's lamps stand.
constexpr int bitColumnX(int bit) { return 23 + 30 * (7 - bit); }

inline constexpr PieceArea pieces[] = {
    {Piece::Title, 0, {0, 0, 256, 20}, ""},
    {Piece::Ports, 0, {0, 20, 256, 12}, ""},
    {Piece::OutputsLabel, 0, {8, 36, 120, 16}, ""},
    {Piece::OutputsValue, 0, {200, 36, 48, 16}, ""},
    {Piece::Lamp, 7, {bitColumnX(7) - 12, 52, 24, 36}, ""},
    {Piece::Lamp, 6, {bitColumnX(6) - 12, 52, 24, 36}, ""},
    {Piece::Lamp, 5, {bitColumnX(5) - 12, 52, 24, 36}, ""},
    {Piece::Lamp, 4, {bitColumnX(4) - 12, 52, 24, 36}, ""},
    {Piece::Lamp, 3, {bitColumnX(3) - 12, 52, 24, 36}, ""},
    {Piece::Lamp, 2, {bitColumnX(2) - 12, 52, 24, 36}, ""},
    {Piece::Lamp, 1, {bitColumnX(1) - 12, 52, 24, 36}, ""},
    {Piece::Lamp, 0, {bitColumnX(0) - 12, 52, 24, 36}, ""},
    {Piece::InputsLabel, 0, {8, 92, 120, 16}, ""},
    {Piece::InputsValue, 0, {200, 92, 48, 16}, ""},
    {Piece::Switch, 7, {bitColumnX(7) - 12, 108, 24, 42}, "in7"},
    {Piece::Switch, 6, {bitColumnX(6) - 12, 108, 24, 42}, "in6"},
    {Piece::Switch, 5, {bitColumnX(5) - 12, 108, 24, 42}, "in5"},
    {Piece::Switch, 4, {bitColumnX(4) - 12, 108, 24, 42}, "in4"},
    {Piece::Switch, 3, {bitColumnX(3) - 12, 108, 24, 42}, "in3"},
    {Piece::Switch, 2, {bitColumnX(2) - 12, 108, 24, 42}, "in2"},
    {Piece::Switch, 1, {bitColumnX(1) - 12, 108, 24, 42}, "in1"},
    {Piece::Switch, 0, {bitColumnX(0) - 12, 108, 24, 42}, "in0"},
    {Piece::AnalogInLabel, 0, {8, 154, 96, 16}, ""},
    {Piece::AnalogInValue, 0, {152, 154, 96, 16}, ""},
    {Piece::Slider, 0, {0, 170, 256, 24}, "analog"},
    {Piece::AnalogOutLabel, 0, {8, 196, 96, 16}, ""},
    {Piece::AnalogOutValue, 0, {152, 196, 96, 16}, ""},
    {Piece::Meter, 0, {8, 214, 240, 12}, ""},
    {Piece::LptLabel, 0, {8, 236, 120, 16}, ""},
    {Piece::LptButton, 0, {168, 232, 80, 22}, "lpt"},
    {Piece::LptLines, 0, {8, 258, 240, 30}, ""},
    {Piece::Lower, 0, {0, 290, 256, 190}, ""},
};

// The printer's last lines, in the 8 x 8 glyphs.
constexpr int lptLineHeight = 10;
constexpr size_t lptLinesShown = 3;

// The first piece at (x, y) that a click acts on: a switch, the slider or
// the printer button.
std::optional<PieceArea> controlAt(int x, int y);
// The piece a script names ("in0" to "in7", "analog", "lpt").
std::optional<PieceArea> controlNamed(std::string_view name);
// The area of a piece (for a lamp or a switch, of that bit).
PixelRect areaOf(Piece piece, int bit = 0);

// The slider: where its knob runs, and the value at an x in the panel.
constexpr PixelRect sliderTrack{8, 170, 240, 24};
constexpr int knobWidth = 8;
int sliderValueAt(int x);
int knobX(int value);

}  // namespace platform::panel
