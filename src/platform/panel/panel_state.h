#pragma once
// What the card panel shows: a small record the window fills from its
// read-only view of the card and the printer port at every turn, and from
// which the panel is drawn. Two equal records draw the same picture.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen/pixel_rect.h"

namespace platform::panel {

struct CardPanel {
    // The virtual card's inputs are set on the panel; a real card's are
    // only shown.
    bool inputsEditable = true;
    uint8_t digitalIn = 0, digitalOut = 0;
    uint8_t analogIn = 0, analogOut = 0;
    // The addresses the program last used; 0 before it used the card.
    int digitalPort = 0, analogPort = 0;
    // A short text about a card that stopped answering ("" when all is well).
    std::string fault;
    bool operator==(const CardPanel&) const = default;
};

struct LptPanel {
    bool ready = true;        // the status the program reads is 223
    bool forcedBusy = false;  // set busy by a click or a script
    // The last lines sent (code page 437, oldest first); a printout is one
    // line of its own.
    std::vector<std::string> lines;
    bool operator==(const LptPanel&) const = default;
};

struct PanelState {
    CardPanel card;
    LptPanel lpt;
    // Where another picture lies over the card now (the timing diagram):
    // the controls there take no click, as they cannot be seen.
    std::vector<PixelRect> covered;
    bool operator==(const PanelState&) const = default;
};

}  // namespace platform::panel
