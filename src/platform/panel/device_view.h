#pragma once
// What the window (and a panel in it) may see of the devices: the card's and
// the printer port's state records, read only, and the few things the host
// side may change — a virtual card's inputs, the printer port's forced busy
// line. The program's screens never see it.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/devices/card.h"
#include "platform/devices/lpt.h"
#include "platform/panel/panel_picture.h"

namespace platform {

struct DeviceView {
    const CardState* card = nullptr;
    const LptState* lpt = nullptr;
    // Sets the virtual card's inputs; empty with a real card.
    std::function<void(uint8_t digital, uint8_t analog)> setCardInputs;
    std::function<void(bool busy)> setPrinterBusy;
    // The virtual robot arm when it is on the printer port.
    const arm::ArmState* arm = nullptr;
    // The addresses of the card's ports the settings give now.
    std::function<std::pair<int, int>()> cardAddresses;
    // What else the host shows in the card panel.
    std::vector<PanelPicture> pictures;
    // Shows or hides the timing diagram over the panel, and tells whether it
    // is shown (empty: there is none).
    std::function<void(bool shown)> showTimeline;
    std::function<bool()> timelineShown;
    // Where the program's arrow is, in the mode's pixels: for a window whose
    // arrow goes where the mouse is (empty: not known).
    std::function<std::pair<double, double>()> arrow;
};

// The view of a card and a printer port.
inline DeviceView viewOf(Card& card, Lpt& lpt) {
    DeviceView v;
    v.card = &card.state();
    v.lpt = &lpt.state();
    v.setPrinterBusy = [&lpt](bool busy) { lpt.setForcedBusy(busy); };
    v.cardAddresses = [&card] { return card.addressesInUse(); };
    if (card.state().inputsSettable) v.setCardInputs = [&card](uint8_t d, uint8_t a) { card.setInputs(d, a); };
    return v;
}

}  // namespace platform
