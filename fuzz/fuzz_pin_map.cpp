// A teacher's pin map file: a bad one gives a message that names the file
// and shows the line's text short and readable; a good one wires onto an Uno
// or says why not, and its output ports carry only output pins.
#include <cstdlib>
#include <string>

#include "platform/card/firmata_pin_map.h"

namespace fm = platform::firmata;

namespace {

// What the stock firmware reports for an Uno: D0/D1 taken by the serial
// line, PWM on 3, 5, 6, 9, 10, 11, A0-A5 on pins 14-19.
const fm::Capabilities& uno() {
    static const fm::Capabilities caps = [] {
        fm::Capabilities c;
        for (int pin = 0; pin < 20; ++pin) {
            std::vector<fm::Capabilities::Mode> modes;
            if (pin >= 2) modes = {{0, 1}, {1, 1}};
            if (pin == 3 || pin == 5 || pin == 6 || pin == 9 || pin == 10 || pin == 11) modes.push_back({3, 8});
            if (pin >= 14) modes.push_back({2, 10});
            c.pins.push_back(modes);
        }
        return c;
    }();
    return caps;
}

const fm::AnalogMapping& unoAnalog() {
    static const fm::AnalogMapping m = [] {
        fm::AnalogMapping a;
        for (int pin = 0; pin < 20; ++pin) a.channelOfPin.push_back(pin >= 14 ? pin - 14 : -1);
        return a;
    }();
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto map = fm::parsePinMap(text, "BOARD.MAP", error);
    if (!map) {
        // The file's name, the line, and at most a short piece of its text.
        if (error.rfind("BOARD.MAP line ", 0) != 0 || error.size() > 400) std::abort();
        for (unsigned char c : error)
            if (c < 0x20 || c == 0x7F) std::abort();
        return 0;
    }
    const auto wiring = fm::wire(*map, uno(), unoAnalog(), error);
    if (!wiring) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (int value = 0; value < 256; ++value) {
        for (const auto& [port, bits] : fm::outputPorts(*wiring, uint8_t(value))) {
            for (int bit = 0; bit < 8; ++bit) {
                if (!(bits >> bit & 1)) continue;
                const int pin = port * 8 + bit;
                bool isOutput = false;
                for (int out : wiring->out) isOutput |= out == pin;
                if (!isOutput) std::abort();
            }
        }
    }
    if (fm::cardAnalog(*wiring, 1023) != 255 || fm::cardAnalog(*wiring, 0) != 0) std::abort();
    return 0;
}
