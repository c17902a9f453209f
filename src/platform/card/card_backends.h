#pragma once
// The card's backends behind the one face, CardDevice: only the run's set-up
// and tests choose among them. The Firmata board has its own header
// (firmata_card.h), for its options.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/devices/card.h"

namespace platform {

// An in-memory card: the inputs are whatever the host side set, the outputs
// what was written.
struct VirtualCard : CardDevice {
    uint8_t read(CardPort port, int address) override;
    void write(CardPort port, int address, uint8_t value) override;
    bool acceptsInputs() const override { return true; }
    void setInputs(uint8_t digital, uint8_t analog) override {
        digitalIn = digital;
        analogIn = analog;
    }

    uint8_t digitalIn = 0, analogIn = 0;
    uint8_t digitalOut = 0, analogOut = 0;
};

// A real card through /dev/port (or another file given); only the two
// addresses the program names are ever touched, and never one that
// refusedCardPort refuses (a read of it gives 0xFF, a write is dropped). Throws FatalError with a
// clear message when the device cannot be opened.
std::unique_ptr<CardDevice> openDevPortCard(const std::string& path);

}  // namespace platform
