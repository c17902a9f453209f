#pragma once
// What the pupil's hand does on the panel: a press on a switch toggles that
// input, a press on the slider sets the analog input there and holds the
// slider until the button is let go, the wheel over it turns it by one, a
// press on the printer button makes the port busy or ready again. A real
// card's inputs are only shown: its switches and slider do nothing. A
// control under another picture (the timing diagram) takes no click.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/panel/panel_state.h"

namespace platform::panel {

struct CardInputs {
    uint8_t digital = 0, analog = 0;
    bool operator==(const CardInputs&) const = default;
};

struct PanelChange {
    std::optional<CardInputs> inputs;  // the card's new inputs
    bool toggleLptBusy = false;
    bool holdSlider = false;  // motion drags the slider until release
    bool operator==(const PanelChange&) const = default;
};

// A press of the left button at (x, y) in panel pixels.
PanelChange pressAt(const PanelState& state, int x, int y);
// The held slider follows the pointer to x.
PanelChange slideTo(const PanelState& state, int x);
// The wheel turned by `steps` (up positive) with the pointer at (x, y).
PanelChange wheelAt(const PanelState& state, int x, int y, int steps);
// A script's "panel click NAME": as a press in the middle of the named
// control; nothing for a name no control has.
std::optional<PanelChange> clickNamed(const PanelState& state, std::string_view name);

}  // namespace platform::panel
