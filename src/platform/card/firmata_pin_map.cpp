/*
 * Turns a pin map into board pin numbers and translates between card bytes and board ports. The
 * standard map, changed by a map file if there is one, goes through wire, which checks it against
 * the board's capabilities and analog mapping. The resulting Wiring is what the setup, input,
 * output and switch-off functions work from, and they rely on the checks made there. Digital pins
 * are handled in ports of eight: pin n is bit n % 8 of port n / 8.
 */
#include "platform/card/firmata_pin_map.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include "platform/text/visible_text.h"

namespace platform::firmata {

namespace {

BoardPin d(int n) { return {BoardPin::Digital, n}; }
BoardPin a(int n) { return {BoardPin::AnalogInput, n}; }

std::string lower(std::string_view s) {
    std::string out;
    // The cast matters: std::tolower is undefined for a negative char, which a non-ASCII byte can
    // be.
    for (char c : s) out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Also removes the carriage return a Windows line end leaves behind. The result is a view into the
// caller's text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// "out 3", "out3", "OUT  3" alike: the words without blanks.
std::string squeeze(std::string_view s) {
    std::string out;
    for (char c : lower(s))
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

std::optional<int> number(std::string_view s) {
    int n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole text must be the number, so "12x" is refused. The limit of 127 is the largest pin
    // that fits one 7-bit data byte.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || n < 0 || n > 127) return std::nullopt;
    return n;
}

std::optional<BoardPin> parsePin(std::string_view text) {
    // Blanks and case don't count, so "d 10" is read as D10.
    const std::string s = squeeze(text);
    if (s == "none") return BoardPin{};
    if (s.size() < 2 || (s[0] != 'd' && s[0] != 'a')) return std::nullopt;
    const auto n = number(std::string_view(s).substr(1));
    if (!n) return std::nullopt;
    return s[0] == 'd' ? d(*n) : a(*n);
}

// The pointer leads into the caller's map, so writing through it changes that line. Null means the
// key names no line.
BoardPin* lineOf(PinMap& map, const std::string& key) {
    if (key == "analogout") return &map.analogOut;
    if (key == "analogin") return &map.analogIn;
    for (const char* prefix : {"out", "in"}) {
        const std::string p = prefix;
        // Exactly one digit may follow the prefix, so "out8" and "out10" are both refused.
        if (key.size() == p.size() + 1 && key.compare(0, p.size(), p) == 0 && key.back() >= '0' && key.back() <= '7')
            return &(p == "out" ? map.digitalOut : map.digitalIn)[key.back() - '0'];
    }
    return nullptr;
}

// The resolution is written only when the mode is found; otherwise the caller's value stays.
bool supports(const Capabilities& caps, int pin, PinMode mode, int* resolution = nullptr) {
    if (pin < 0 || pin >= int(caps.pins.size())) return false;
    for (const auto& m : caps.pins[pin]) {
        if (m.mode == uint8_t(mode)) {
            if (resolution) *resolution = m.resolution;
            return true;
        }
    }
    return false;
}

void append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

// Every line of the card in the map.
std::vector<BoardPin*> linesOf(PinMap& map) {
    std::vector<BoardPin*> lines;
    for (auto& pin : map.digitalOut) lines.push_back(&pin);
    for (auto& pin : map.digitalIn) lines.push_back(&pin);
    lines.push_back(&map.analogOut);
    lines.push_back(&map.analogIn);
    return lines;
}

}  // namespace

std::string BoardPin::name() const {
    switch (kind) {
    case Digital: return "D" + std::to_string(number);
    case AnalogInput: return "A" + std::to_string(number);
    default: return "none";
    }
}

PinMap standardPinMap() {
    PinMap m;
    m.digitalOut = {d(2), d(3), d(4), d(5), d(6), d(7), d(8), d(9)};
    m.analogOut = d(10);
    m.digitalIn = {d(11), d(12), d(13), a(1), a(2), a(3), a(4), a(5)};
    m.analogIn = a(0);
    return m;
}

std::optional<PinMap> parsePinMap(std::string_view text, const std::string& fileName, std::string& error) {
    PinMap map = standardPinMap();
    // Pointers into map, compared by address below to tell which lines the file set itself.
    std::vector<const BoardPin*> named;
    int lineNumber = 0;
    // Windows editors may begin a UTF-8 file with a byte order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline leaves an empty view, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so messages give the number an
        // editor shows.
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        const std::string where = fileName + " line " + std::to_string(lineNumber) + ": ";
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            error = where + "expected \"LINE = PIN\", such as \"out 0 = D2\"";
            return std::nullopt;
        }
        BoardPin* target = lineOf(map, squeeze(line.substr(0, eq)));
        if (!target) {
            error = where + "\"" + visibleText(trim(line.substr(0, eq))) +
                    "\" is not a line of the card (out 0 to out 7, in 0 to in 7, analog out, analog in)";
            return std::nullopt;
        }
        const auto pin = parsePin(line.substr(eq + 1));
        if (!pin) {
            error = where + "\"" + visibleText(trim(line.substr(eq + 1))) +
                    "\" is not a board pin (such as D2 or A0, or none)";
            return std::nullopt;
        }
        // Only a digital pin is refused here; "none" is allowed and leaves the analog input
        // unconnected.
        if (target == &map.analogIn && pin->kind == BoardPin::Digital) {
            error = where + "the analog input needs an analog pin (A0 to A5 on an Uno)";
            return std::nullopt;
        }
        *target = *pin;
        named.push_back(target);
    }
    // A pin the file gives to a line leaves the line that had it in the
    // standard map unconnected: a file names only what it moves.
    for (BoardPin* line : linesOf(map)) {
        // Lines the file named are left alone, even when two share a pin; wire reports that clash.
        // With just "out 0 = D10", the analog output loses D10 and becomes unconnected, and D2
        // goes unused.
        if (std::find(named.begin(), named.end(), line) != named.end() || line->kind == BoardPin::None) continue;
        for (const BoardPin* other : named)
            if (*other == *line) *line = BoardPin{};
    }
    return map;
}

std::string answersOutsideFirmata(const Capabilities& caps, const AnalogMapping& analog) {
    // An analog reading comes in a message of two 7-bit groups, from one of
    // the 16 channels that message can name.
    constexpr int maxAnalogBits = 14, channels = 16;
    // Every pin is checked, mapped or not. The range also bounds the shift in cardAnalog.
    for (size_t pin = 0; pin < caps.pins.size(); ++pin)
        for (const auto& m : caps.pins[pin])
            if (m.mode == uint8_t(PinMode::Analog) && (m.resolution < 1 || m.resolution > maxAnalogBits))
                return "pin " + std::to_string(pin) + " claims an analog resolution of " +
                       std::to_string(m.resolution) + " bits (Firmata carries 1 to 14)";
    // The -1 of a pin without a channel passes.
    for (size_t pin = 0; pin < analog.channelOfPin.size(); ++pin)
        if (analog.channelOfPin[pin] >= channels)
            return "pin " + std::to_string(pin) + " claims analog channel " + std::to_string(analog.channelOfPin[pin]) +
                   " (Firmata reports channels 0 to 15)";
    return "";
}

std::optional<Wiring> wire(const PinMap& map, const Capabilities& caps, const AnalogMapping& analog,
                           std::string& error) {
    // The assignment also clears any older text in error, so it is empty when the wiring succeeds.
    if (error = answersOutsideFirmata(caps, analog); !error.empty()) return std::nullopt;
    Wiring w;
    // Keyed by board pin number rather than printed name, so that D14 and A0 clash on a board
    // where both are pin 14.
    std::map<int, std::string> used;  // board pin → the card line on it
    // The board pin number of a mapped pin, checked for its mode; false with
    // the error set.
    auto place = [&](const BoardPin& pin, PinMode mode, const std::string& line, int& into, int* bits = nullptr) {
        // An unconnected line is no error: `into` keeps its initial Wiring::none.
        if (pin.kind == BoardPin::None) return true;
        int number = pin.number;
        if (pin.kind == BoardPin::AnalogInput) {
            const auto& ch = analog.channelOfPin;
            // An is found by its channel: if entry 14 of the mapping holds 0, A0 is pin 14. The
            // digital functions need this number too when an analog pin serves as a card input.
            const auto at = std::find(ch.begin(), ch.end(), pin.number);
            if (at == ch.end()) {
                error = "the board has no pin " + pin.name() + " (for " + line + ")";
                return false;
            }
            number = int(at - ch.begin());
        }
        // Must come before caps.pins[number] is read below. It also catches an analog mapping that
        // lists more pins than the capability reply.
        if (number >= int(caps.pins.size())) {
            error = "the board has no pin " + pin.name() + " (for " + line + ")";
            return false;
        }
        // Indexed by PinMode, in the order Input, Output, Analog, Pwm; the calls below use no
        // other mode.
        static const char* const work[] = {"a digital input", "a digital output", "an analog input", "a PWM output"};
        if (!supports(caps, number, mode, bits)) {
            error = "pin " + pin.name() + " (for " + line + ") cannot be " + work[int(mode)] + " on this board";
            if (caps.pins[number].empty()) error += ": it is taken (D0 and D1 carry the serial line)";
            return false;
        }
        // emplace leaves an existing entry untouched, so the message can name the line that took
        // the pin first.
        if (auto [at, fresh] = used.emplace(number, line); !fresh) {
            error = "pin " + pin.name() + " is given to both " + at->second + " and " + line;
            return false;
        }
        into = number;
        return true;
    };
    for (int i = 0; i < 8; ++i)
        if (!place(map.digitalOut[i], PinMode::Output, "card output " + std::to_string(i), w.out[i]))
            return std::nullopt;
    if (!place(map.analogOut, PinMode::Pwm, "the analog output", w.pwm)) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (!place(map.digitalIn[i], PinMode::Input, "card input " + std::to_string(i), w.in[i])) return std::nullopt;
    // Only this call asks for the resolution, which cardAnalog later uses to scale readings.
    if (!place(map.analogIn, PinMode::Analog, "the analog input", w.analogPin, &w.analogBits)) return std::nullopt;
    // The channel is kept beside the pin because reports are requested by channel but the mode is
    // set by pin.
    if (w.analogPin != Wiring::none) w.analogChannel = analog.channelOfPin[w.analogPin];
    return w;
}

// Unconnected lines send nothing. Each report is requested after the modes of the pins it covers.
Bytes setupMessages(const Wiring& w, unsigned samplingMs) {
    Bytes b;
    for (int pin : w.out)
        if (pin != Wiring::none) append(b, setPinMode(pin, PinMode::Output));
    if (w.pwm != Wiring::none) append(b, setPinMode(w.pwm, PinMode::Pwm));
    for (int pin : w.in)
        if (pin != Wiring::none) append(b, setPinMode(pin, PinMode::Input));
    append(b, samplingInterval(samplingMs));
    if (w.analogPin != Wiring::none) {
        append(b, setPinMode(w.analogPin, PinMode::Analog));
        append(b, reportAnalogChannel(w.analogChannel, true));
    }
    for (int port : inputPorts(w)) append(b, reportDigitalPort(port, true));
    return b;
}

std::vector<int> inputPorts(const Wiring& w) {
    std::vector<int> ports;
    // Several inputs often share a port, which is listed once: pins 11, 12 and 13 are all in port
    // 1.
    for (int pin : w.in)
        if (pin != Wiring::none && std::find(ports.begin(), ports.end(), pin / 8) == ports.end())
            ports.push_back(pin / 8);
    std::sort(ports.begin(), ports.end());
    return ports;
}

uint8_t cardInputs(const Wiring& w, const std::map<int, uint8_t>& portBits) {
    uint8_t byte = 0;
    for (int i = 0; i < 8; ++i) {
        if (w.in[i] == Wiring::none) continue;
        // A port that hasn't reported yet reads as 0. An input on pin 11 is bit 3 of port 1.
        const auto at = portBits.find(w.in[i] / 8);
        if (at != portBits.end() && (at->second >> (w.in[i] % 8) & 1)) byte |= uint8_t(1 << i);
    }
    return byte;
}

uint8_t cardAnalog(const Wiring& w, unsigned reading) {
    // Scales to 8 bits: with 10 bits the shift is 2, so 1023 becomes 255 and 512 becomes 128. With
    // 6 bits it is -2, and 63 becomes 252.
    const int shift = w.analogBits - 8;
    const unsigned v = shift >= 0 ? reading >> shift : reading << -shift;
    // A reading above the claimed resolution is capped at 255; the cast alone would wrap it round.
    return uint8_t(std::min(v, 255u));
}

std::map<int, uint8_t> outputPorts(const Wiring& w, uint8_t cardByte) {
    std::map<int, uint8_t> ports;
    for (int i = 0; i < 8; ++i) {
        if (w.out[i] == Wiring::none) continue;
        // The lookup creates the port at 0 even if its outputs are all off. Without that entry no
        // message would go out to clear it. On the standard map, card byte 0xC1 gives port 0 the
        // bits 0x04 (D2) and port 1 the bits 0x03 (D8, D9).
        uint8_t& bits = ports[w.out[i] / 8];
        if (cardByte >> i & 1) bits |= uint8_t(1 << (w.out[i] % 8));
    }
    return ports;
}

Bytes switchOffMessages(const Wiring& w) {
    Bytes b;
    // A card byte of 0 still yields each port with an output pin, so each gets its message.
    for (const auto& [port, bits] : outputPorts(w, 0)) append(b, digitalPort(port, bits));
    if (w.pwm != Wiring::none) append(b, analogWrite(w.pwm, 0));
    return b;
}

}  // namespace platform::firmata
