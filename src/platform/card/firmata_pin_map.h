#pragma once
// Which board pin carries which line of the card, as data: the standard map
// for an Uno (a Mega has the same pin names), a teacher's own map file, and
// the map checked against what the board says it has.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/card/firmata_codec.h"

namespace platform::firmata {

// A board pin as printed on the board: Dn (digital pin n) or An (analog
// input n), or nothing connected.
struct BoardPin {
    enum Kind { None, Digital, AnalogInput };
    Kind kind = None;
    int number = 0;
    std::string name() const;
    bool operator==(const BoardPin&) const = default;
};

struct PinMap {
    std::array<BoardPin, 8> digitalOut, digitalIn;
    BoardPin analogOut, analogIn;
    bool operator==(const PinMap&) const = default;
};

// Outputs 0-7 on D2-D9, the analog output as PWM on D10, inputs 0-7 on
// D11, D12, D13, A1-A5, the analog input on A0.
PinMap standardPinMap();

// A map file: lines "LINE = PIN" ("out 0" to "out 7", "in 0" to "in 7",
// "analog out", "analog in"; "D10", "A0" or "none"); "#" starts a comment.
// Lines left out keep the standard map, unless the file gives their pin to
// another line: then they are left unconnected. On a mistake: nothing, and a message
// naming the file and line.
std::optional<PinMap> parsePinMap(std::string_view text, const std::string& fileName, std::string& error);

// The map in board pin numbers, checked against the board: every pin there,
// able to do its line's work, none used twice.
struct Wiring {
    static constexpr int none = -1;
    std::array<int, 8> out{none, none, none, none, none, none, none, none};
    std::array<int, 8> in{none, none, none, none, none, none, none, none};
    int pwm = none;
    int analogPin = none, analogChannel = none;
    int analogBits = 10;  // the resolution of the board's analog readings
};
std::optional<Wiring> wire(const PinMap& map, const Capabilities& caps, const AnalogMapping& analog,
                           std::string& error);

// The board's answers are outside input: "" when they stay within what
// Firmata can carry (an analog input's resolution of 1 to 14 bits, an analog
// channel of 0 to 15), else what does not. wire() refuses them too.
std::string answersOutsideFirmata(const Capabilities& caps, const AnalogMapping& analog);

// What the host sends to set the board up: pin modes, the sampling
// interval, the reports of the inputs' ports and of the analog channel.
Bytes setupMessages(const Wiring& w, unsigned samplingMs);
// The digital ports that hold input pins.
std::vector<int> inputPorts(const Wiring& w);
// The card's input byte from the ports' latest bits.
uint8_t cardInputs(const Wiring& w, const std::map<int, uint8_t>& portBits);
// The card's analog input (0-255) from a reading of the board's resolution.
uint8_t cardAnalog(const Wiring& w, unsigned reading);
// The bits of every port holding output pins for a card output byte
// (input pins' bits stay 0: a 1 there would switch on their pull-up).
std::map<int, uint8_t> outputPorts(const Wiring& w, uint8_t cardByte);
// Every mapped output off: the digital ports at 0, the PWM at 0.
Bytes switchOffMessages(const Wiring& w);

}  // namespace platform::firmata
