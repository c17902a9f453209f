#pragma once
// The Firmata protocol as byte strings: what the host sends a board and a
// decoder for what the board sends back. No serial line here.
//
// Command bytes have the high bit set, data bytes carry 7 bits; a value of 8
// or 14 bits goes as a low and a high group of 7 bits. Sysex messages are
// F0, an id, 7-bit data, F7.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform::firmata {

using Bytes = std::vector<uint8_t>;

enum class PinMode : uint8_t { Input = 0, Output = 1, Analog = 2, Pwm = 3, Servo = 4 };

// --- host to board ---------------------------------------------------------
Bytes versionQuery();
Bytes capabilityQuery();
Bytes analogMappingQuery();
Bytes setPinMode(int pin, PinMode mode);
// The eight pins of port p (pins 8p to 8p+7) at once; only output pins follow.
Bytes digitalPort(int port, uint8_t bits);
// A PWM value; pins above 15 need the extended form.
Bytes analogWrite(int pin, unsigned value);
Bytes reportDigitalPort(int port, bool on);
Bytes reportAnalogChannel(int channel, bool on);
Bytes samplingInterval(unsigned milliseconds);

// --- board to host ---------------------------------------------------------
struct ProtocolVersion {
    int major = 0, minor = 0;
    bool operator==(const ProtocolVersion&) const = default;
};
struct DigitalPortData {
    int port = 0;
    uint8_t bits = 0;
    bool operator==(const DigitalPortData&) const = default;
};
struct AnalogValue {
    int channel = 0;
    unsigned value = 0;
    bool operator==(const AnalogValue&) const = default;
};
// Per pin the modes it supports, each with its resolution in bits.
struct Capabilities {
    struct Mode {
        uint8_t mode, resolution;
        bool operator==(const Mode&) const = default;
    };
    std::vector<std::vector<Mode>> pins;
    bool operator==(const Capabilities&) const = default;
};
// Per pin its analog channel, or -1.
struct AnalogMapping {
    std::vector<int> channelOfPin;
    bool operator==(const AnalogMapping&) const = default;
};
struct StringData {
    std::string text;
    bool operator==(const StringData&) const = default;
};
struct FirmwareName {
    int major = 0, minor = 0;
    std::string name;
    bool operator==(const FirmwareName&) const = default;
};

using Message =
    std::variant<ProtocolVersion, DigitalPortData, AnalogValue, Capabilities, AnalogMapping, StringData, FirmwareName>;

// Takes the board's bytes as they come, in any pieces, and hands out whole
// messages. A command byte that interrupts a message drops the broken one;
// data bytes outside a message, messages of no interest and over-long
// sysex messages are skipped.
class Decoder {
public:
    void feed(const uint8_t* data, size_t size, std::vector<Message>& out);
    void feed(const Bytes& bytes, std::vector<Message>& out) { feed(bytes.data(), bytes.size(), out); }

    // The bytes so far that belonged to no message: data outside one, and
    // messages broken off by a command. A line at the wrong speed is noise.
    size_t noise() const { return noise_; }

    // How many more bytes the message begun needs at least (0: none begun).
    size_t missing() const { return sysex_ ? 1 : partial_ ? 2 - data_.size() : 0; }

    static constexpr size_t maxSysex = 4096;

private:
    void finishSysex(std::vector<Message>& out);

    uint8_t command_ = 0;  // 0: outside a message
    Bytes data_;
    bool sysex_ = false, overlong_ = false, partial_ = false;
    size_t noise_ = 0;
};

}  // namespace platform::firmata
