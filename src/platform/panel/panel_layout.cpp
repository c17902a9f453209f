/*
 * Searches the pieces table from the top, the first match winning, and converts between slider
 * values and pixels.
 */
#include "platform/panel/panel_layout.h"

#include <algorithm>

namespace platform::panel {

namespace {
bool isControl(Piece p) { return p == Piece::Switch || p == Piece::Slider || p == Piece::LptButton; }
}  // namespace

std::optional<PieceArea> controlAt(int x, int y) {
    for (const PieceArea& p : pieces)
        if (isControl(p.piece) && p.area.contains(x, y)) return p;
    return std::nullopt;
}

std::optional<PieceArea> controlNamed(std::string_view name) {
    // Pieces without a name hold "", so an empty request must not match them.
    for (const PieceArea& p : pieces)
        if (!p.name.empty() && p.name == name) return p;
    return std::nullopt;
}

PixelRect areaOf(Piece piece, int bit) {
    for (const PieceArea& p : pieces)
        if (p.piece == piece && p.bit == bit) return p.area;
    return {};
}

// The knob's left edge runs from the track's left end (0) to its right end
// minus the knob (255).
int knobX(int value) { return sliderTrack.x + (std::clamp(value, 0, 255) * (sliderTrack.w - knobWidth) + 127) / 255; }

// Half the knob is taken off so that it centres on the pointer: x = 12 gives 0 and x = 244 gives
// 255. The 232-pixel span is shorter than the value range, so a pointer skips some values.
int sliderValueAt(int x) {
    const int span = sliderTrack.w - knobWidth;
    const int from = x - sliderTrack.x - knobWidth / 2;
    return std::clamp((from * 255 + span / 2) / span, 0, 255);
}

}  // namespace platform::panel
