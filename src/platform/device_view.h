#pragma once
// What the window (and a panel in it) may see of the devices: the card's and
// the printer port's state records, read only, and the few things the host
// side may change — a virtual card's inputs, the printer port's forced busy
// line. The program's screens never see it.

#include <cstdint>
#include <functional>

#include "platform/card.h"
#include "platform/lpt.h"

namespace platform {

struct DeviceView {
    const CardState* card = nullptr;
    const LptState* lpt = nullptr;
    // Sets the virtual card's inputs; empty with a real card.
    std::function<void(uint8_t digital, uint8_t analog)> setCardInputs;
    std::function<void(bool busy)> setPrinterBusy;
    // The virtual robot arm when it is on the printer port.
    const arm::ArmState* arm = nullptr;
};

// The view of a card and a printer port.
inline DeviceView viewOf(Card& card, Lpt& lpt) {
    DeviceView v{&card.state(), &lpt.state(), {}, [&lpt](bool busy) { lpt.setForcedBusy(busy); }};
    if (card.state().inputsSettable) v.setCardInputs = [&card](uint8_t d, uint8_t a) { card.setInputs(d, a); };
    return v;
}

}  // namespace platform
