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
    Title,  // the card's name and the fault text
    Ports,  // the two port addresses
    OutputsLabel,
    OutputsValue,
    Lamp,
    InputsLabel,
    InputsValue,
    Switch,
    AnalogInLabel,
    AnalogInValue,
    AnalogInVolts,
    Slider,
    SliderScale,
    AnalogOutLabel,
    AnalogOutValue,
    AnalogOutVolts,
    Meter,
    LptLabel,
    LptButton,
    LptLines,
    Lower,  // room for another picture of the host (the robot arm)
};

struct PieceArea {
    Piece piece;
    int bit;  // lamp and switch: the bit of the byte; else 0
    PixelRect area;
    std::string_view name;  // the name a script clicks it by, "" for none
};

// Every section keeps this much room on the left and on the right.
constexpr int margin = 8;

// Lamps and switches stand from bit 7 on the left to bit 0 on the right, as
// the byte is written; under each its bit number and the bit's weight.
constexpr int bitColumnX(int bit) { return 23 + 30 * (7 - bit); }
constexpr PixelRect bitColumn(int bit, int top, int h) { return {bitColumnX(bit) - 12, top, 24, h}; }
constexpr int lampTop = 49, lampHeight = 40, switchTop = 109, switchHeight = 46;
// The two legend lines under a lamp or a switch, from the bottom of its area.
constexpr int legendHeight = 17;

inline constexpr PieceArea pieces[] = {
    {Piece::Title, 0, {0, 0, 256, 18}, ""},
    {Piece::Ports, 0, {0, 18, 256, 11}, ""},
    {Piece::OutputsLabel, 0, {margin, 32, 120, 16}, ""},
    {Piece::OutputsValue, 0, {128, 32, 120, 16}, ""},
    {Piece::Lamp, 7, bitColumn(7, lampTop, lampHeight), ""},
    {Piece::Lamp, 6, bitColumn(6, lampTop, lampHeight), ""},
    {Piece::Lamp, 5, bitColumn(5, lampTop, lampHeight), ""},
    {Piece::Lamp, 4, bitColumn(4, lampTop, lampHeight), ""},
    {Piece::Lamp, 3, bitColumn(3, lampTop, lampHeight), ""},
    {Piece::Lamp, 2, bitColumn(2, lampTop, lampHeight), ""},
    {Piece::Lamp, 1, bitColumn(1, lampTop, lampHeight), ""},
    {Piece::Lamp, 0, bitColumn(0, lampTop, lampHeight), ""},
    {Piece::InputsLabel, 0, {margin, 92, 120, 16}, ""},
    {Piece::InputsValue, 0, {128, 92, 120, 16}, ""},
    {Piece::Switch, 7, bitColumn(7, switchTop, switchHeight), "in7"},
    {Piece::Switch, 6, bitColumn(6, switchTop, switchHeight), "in6"},
    {Piece::Switch, 5, bitColumn(5, switchTop, switchHeight), "in5"},
    {Piece::Switch, 4, bitColumn(4, switchTop, switchHeight), "in4"},
    {Piece::Switch, 3, bitColumn(3, switchTop, switchHeight), "in3"},
    {Piece::Switch, 2, bitColumn(2, switchTop, switchHeight), "in2"},
    {Piece::Switch, 1, bitColumn(1, switchTop, switchHeight), "in1"},
    {Piece::Switch, 0, bitColumn(0, switchTop, switchHeight), "in0"},
    {Piece::AnalogInLabel, 0, {margin, 158, 96, 16}, ""},
    {Piece::AnalogInValue, 0, {128, 158, 120, 16}, ""},
    {Piece::AnalogInVolts, 0, {104, 175, 144, 8}, ""},
    {Piece::Slider, 0, {0, 184, 256, 18}, "analog"},
    {Piece::SliderScale, 0, {0, 203, 256, 19}, ""},
    {Piece::AnalogOutLabel, 0, {margin, 226, 96, 16}, ""},
    {Piece::AnalogOutValue, 0, {128, 226, 120, 16}, ""},
    {Piece::AnalogOutVolts, 0, {104, 243, 144, 8}, ""},
    {Piece::Meter, 0, {margin, 253, 240, 12}, ""},
    {Piece::LptLabel, 0, {margin, 271, 120, 16}, ""},
    {Piece::LptButton, 0, {168, 269, 80, 20}, "lpt"},
    {Piece::LptLines, 0, {margin, 292, 240, 27}, ""},
    {Piece::Lower, 0, {0, 326, 256, 154}, ""},
};

// The printer's last lines, in the 8 x 8 glyphs.
constexpr int lptLineHeight = 9;
constexpr size_t lptLinesShown = 3;

// The first piece at (x, y) that a click acts on: a switch, the slider or
// the printer button.
std::optional<PieceArea> controlAt(int x, int y);
// The piece a script names ("in0" to "in7", "analog", "lpt").
std::optional<PieceArea> controlNamed(std::string_view name);
// The area of a piece (for a lamp or a switch, of that bit).
PixelRect areaOf(Piece piece, int bit = 0);

// The slider: where its knob runs, and the value at an x in the panel.
// Its scale marks these values.
constexpr PixelRect sliderTrack{margin, 184, 240, 18};
constexpr int knobWidth = 8;
inline constexpr int scaleValues[] = {0, 64, 128, 192, 255};
int sliderValueAt(int x);
int knobX(int value);

}  // namespace platform::panel
