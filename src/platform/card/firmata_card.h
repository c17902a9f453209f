#pragma once
// An Arduino-type board with the stock Firmata firmware as the interface
// card, on a serial line: --card firmata:DEVICE[@BAUD][,map=FILE].

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/card.h"

namespace platform {

struct FirmataOptions {
    std::string device;   // "" the board answering among the USB serial ports
    int baud = 57600;     // the stock firmware's speed
    std::string mapFile;  // "" the standard map
    // How long the board may take to answer after the line opens (an Uno
    // resets then and boots in about two seconds).
    double answerSeconds = 6;
    bool operator==(const FirmataOptions&) const = default;
};

// "DEVICE[@BAUD][,map=FILE]", the part after "firmata:"; without
// `deviceNeeded` the device may be left out ("" in the options: the board is
// looked for among the USB serial ports). Nothing and a message when it is
// not that.
std::optional<FirmataOptions> parseFirmataSpec(const std::string& spec, std::string& error, bool deviceNeeded = true);

// A card on the board, set up and ready: the firmware answered, the map fits
// the board, the pins have their modes and the inputs are reported. Throws
// FatalError with one line naming the device and what to do when not.
//
// The line is read on a thread of the card's own, which wakes the host
// (onNews) when an input changed, so a read answers at once from what the
// board reported last and a waiting host needs no polling. The outputs go off (digital 0,
// PWM 0) when the device is destroyed, before the line closes. A board that
// goes away while running is reported once on stderr and as the card's
// fault; the card then answers with the inputs last seen.
// emergencyOff is one write(2) of the switch-off messages.
std::unique_ptr<CardDevice> openFirmataCard(const FirmataOptions& options);

// What a window says when the board could not be used (the FatalError's
// message of openFirmataCard): the lines of a notice in Dutch, the problem
// and what to do, ending on the virtual card the program goes on with.
std::vector<std::string> boardNotice(const std::string& message);

}  // namespace platform
