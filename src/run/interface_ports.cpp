/*
 * Turns the float port settings and output values into the integers the card takes, and passes
 * single bytes to and from w.card. Each read or write works out its address again, so a changed
 * setting counts from the next call. Port numbers are clamped, while output values wrap to their
 * low byte.
 */
#include "run/interface_ports.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "model/step_rules.h"
#include "ui/world.h"

namespace {

// The nearest whole number, halves to the even one as the original's number
// conversion does. Nonsense from a file (huge, not a number) must not be
// undefined behaviour in the conversion.
long long whole(float v) {
    if (const auto n = nearestWhole(v)) return *n;
    return !std::isfinite(v) ? 0 : v > 0 ? 1000000000000000 : -1000000000000000;
}

// Clamping to the int range keeps the final conversion defined for settings beyond it: 3000000000
// becomes 0x7fffffff.
int address(float setting) {
    const long long a = whole(setting);
    if (a > 0x7fffffff) return 0x7fffffff;
    if (a < -0x7fffffff) return -0x7fffffff;
    return int(a);
}

// The unsigned step makes negative values wrap modulo 256: 300 is written as 44 and -1 as 255.
uint8_t lowByte(float value) { return uint8_t(static_cast<unsigned long long>(whole(value)) & 0xff); }

}  // namespace

int readDigital(World& w) { return w.card.read(platform::CardPort::Digital, address(w.settings.digitalPort)); }

void writeDigital(World& w, float value) {
    w.card.write(platform::CardPort::Digital, address(w.settings.digitalPort), lowByte(value));
}

int readAnalog(World& w) { return w.card.read(platform::CardPort::Analog, address(w.settings.analogPort)); }

void writeAnalog(World& w, float value) {
    w.card.write(platform::CardPort::Analog, address(w.settings.analogPort), lowByte(value));
}

std::string refusedPortMessage(World& w) {
    const std::pair<const char*, float> ports[] = {{"digital", w.settings.digitalPort},
                                                   {"analog", w.settings.analogPort}};
    // The digital port is asked first and the first refusal ends the loop, so at most one port is
    // reported.
    for (const auto& [which, setting] : ports) {
        const int a = address(setting);
        const std::string why = w.card.refusedPort(a);
        if (why.empty()) continue;
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%X", unsigned(a));
        return std::string("The interface card will not use the ") + which + " port " + std::to_string(a) + " (" + hex +
               ") of the settings: " + why;
    }
    return "";
}

std::pair<int, int> cardAddresses(const World& w) {
    return {address(w.settings.digitalPort), address(w.settings.analogPort)};
}

void switchOff(World& w) {
    writeDigital(w, 0);
    writeAnalog(w, 0);
}
