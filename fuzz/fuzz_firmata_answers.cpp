// What a board sends is outside input: its bytes in any pieces give the
// same messages as in one; its capabilities and analog mapping are refused
// when Firmata could not carry them, and otherwise wire the standard map (or
// say why not) so that every reading it reports turns into a card input.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/card/firmata_pin_map.h"

namespace fm = platform::firmata;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte chooses the size of the pieces the line brings.
    const size_t piece = data[0] % 16 + 1;
    ++data;
    --size;

    std::vector<fm::Message> whole, pieces;
    fm::Decoder one, many;
    one.feed(data, size, whole);
    for (size_t i = 0; i < size; i += piece) many.feed(data + i, std::min(piece, size - i), pieces);
    if (whole != pieces || one.noise() != many.noise() || one.noise() > size) std::abort();

    std::optional<fm::Capabilities> caps;
    std::optional<fm::AnalogMapping> analog;
    for (const fm::Message& m : whole) {
        if (auto* c = std::get_if<fm::Capabilities>(&m)) caps = *c;
        if (auto* a = std::get_if<fm::AnalogMapping>(&m)) analog = *a;
    }
    if (!caps || !analog) return 0;
    const std::string outside = fm::answersOutsideFirmata(*caps, *analog);
    std::string error;
    const auto wiring = fm::wire(fm::standardPinMap(), *caps, *analog, error);
    if (!outside.empty()) {
        if (wiring || error != outside) std::abort();
        return 0;
    }
    if (!wiring) return 0;
    if (wiring->analogChannel != fm::Wiring::none && (wiring->analogBits < 1 || wiring->analogBits > 14)) std::abort();
    std::map<int, uint8_t> ports;
    for (const fm::Message& m : whole) {
        if (auto* d = std::get_if<fm::DigitalPortData>(&m)) ports[d->port] = d->bits;
        if (auto* a = std::get_if<fm::AnalogValue>(&m)) (void)fm::cardAnalog(*wiring, a->value);
    }
    (void)fm::cardInputs(*wiring, ports);
    return 0;
}
