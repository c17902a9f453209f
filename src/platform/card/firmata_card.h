#pragma once
// An Arduino-type board with the stock Firmata firmware as the interface
// card, on a serial line: --card firmata:DEVICE[@BAUD][,map=FILE].

#include <memory>
#include <optional>
#include <string>

#include "platform/card.h"

namespace platform {

struct FirmataOptions {
    std::string device;
    int baud = 57600;     // the stock firmware's speed
    std::string mapFile;  // "" the standard map
    // How long the board may take to answer after the line opens (an Uno
    // resets then and boots in about two seconds).
    double answerSeconds = 6;
    bool operator==(const FirmataOptions&) const = default;
};

// "DEVICE[@BAUD][,map=FILE]", the part after "firmata:". Nothing and a
// message when it is not that.
std::optional<FirmataOptions> parseFirmataSpec(const std::string& spec, std::string& error);

// A card on the board, set up and ready: the firmware answered, the map fits
// the board, the pins have their modes and the inputs are reported. Throws
// FatalError with one line naming the device and what to do when not.
//
// The outputs go off (digital 0, PWM 0) when the card is destroyed, before
// the line closes; a board that goes away while running is reported once on
// stderr, and the card then answers with the inputs last seen.
struct FirmataCard : Card {
    // Switches the outputs off with a single write(2) of bytes made ready
    // beforehand: safe in a signal handler. The normal ways out need not call it.
    virtual void emergencyOff() = 0;
    // True once the board is gone.
    virtual bool lost() const = 0;
};

std::unique_ptr<FirmataCard> openFirmataCard(Host& host, const FirmataOptions& options);

}  // namespace platform
