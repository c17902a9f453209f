/*
 * Builds the byte messages the host sends and turns the board's byte stream into typed messages.
 * The builders keep no state. The decoder carries its state from one feed to the next, so a
 * message may arrive split at any byte. Short messages are completed in feed itself, while sysex
 * data is collected there and interpreted by finishSysex once the end byte arrives.
 */
#include "platform/card/firmata_codec.h"

namespace platform::firmata {

namespace {

// The first four leave their low four bits free for a port, channel or pin, so 0x90 | 2 addresses
// port 2.
enum : uint8_t {
    DigitalMessage = 0x90,
    ReportAnalog = 0xC0,
    ReportDigital = 0xD0,
    AnalogMessage = 0xE0,
    StartSysex = 0xF0,
    SetPinModeCommand = 0xF4,
    ReportVersion = 0xF9,
    EndSysex = 0xF7,
};
// Sysex ids, the first byte after F0. They lie below 0x80, so the decoder stores them as ordinary
// data.
enum : uint8_t {
    AnalogMappingQuery = 0x69,
    AnalogMappingResponse = 0x6A,
    CapabilityQuery = 0x6B,
    CapabilityResponse = 0x6C,
    ExtendedAnalog = 0x6F,
    StringMessage = 0x71,
    ReportFirmware = 0x79,
    SamplingInterval = 0x7A,
};

uint8_t low7(unsigned v) { return v & 0x7F; }
// With low7 this splits 300 into 44 and 2, since 2 * 128 + 44 = 300. Bits above the fourteenth are
// lost.
uint8_t high7(unsigned v) { return (v >> 7) & 0x7F; }

// Text sent as 7-bit pairs, low bits first.
std::string pairsToText(const Bytes& data, size_t from) {
    std::string text;
    // The pair 69 01 gives the byte 0xE9. An odd byte at the end has no partner and is dropped.
    for (size_t i = from; i + 1 < data.size(); i += 2) text += char(data[i] | (data[i + 1] << 7));
    return text;
}

}  // namespace

Bytes versionQuery() { return {ReportVersion}; }
Bytes capabilityQuery() { return {StartSysex, CapabilityQuery, EndSysex}; }
Bytes analogMappingQuery() { return {StartSysex, AnalogMappingQuery, EndSysex}; }
Bytes setPinMode(int pin, PinMode mode) { return {SetPinModeCommand, low7(pin), uint8_t(mode)}; }
Bytes digitalPort(int port, uint8_t bits) {
    // Bits 0x84 go out as 04 01: pin 7 of the port travels alone in the second data byte.
    return {uint8_t(DigitalMessage | (port & 0x0F)), low7(bits), uint8_t(bits >> 7)};
}

Bytes analogWrite(int pin, unsigned value) {
    // The pin sits in the command's low four bits, hence the limit of 16. Pin 10 at 255 becomes EA
    // 7F 01.
    if (pin < 16) return {uint8_t(AnalogMessage | pin), low7(value), high7(value)};
    Bytes b{StartSysex, ExtendedAnalog, low7(pin)};
    // The test comes last so that a value of 0 still sends one group; without it, switching off
    // would carry no value.
    do {
        b.push_back(low7(value));
        value >>= 7;
    } while (value);
    b.push_back(EndSysex);
    return b;
}

Bytes reportDigitalPort(int port, bool on) { return {uint8_t(ReportDigital | (port & 0x0F)), uint8_t(on)}; }
Bytes reportAnalogChannel(int channel, bool on) { return {uint8_t(ReportAnalog | (channel & 0x0F)), uint8_t(on)}; }
Bytes samplingInterval(unsigned ms) { return {StartSysex, SamplingInterval, low7(ms), high7(ms), EndSysex}; }

void Decoder::feed(const uint8_t* bytes, size_t size, std::vector<Message>& out) {
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = bytes[i];
        if (sysex_) {
            if (b == EndSysex) {
                finishSysex(out);
                continue;
            }
            if (b < 0x80) {
                // Bytes past the limit are discarded but the sysex stays open, so its tail isn't
                // mistaken for other messages; finishSysex then drops the whole.
                if (data_.size() < maxSysex)
                    data_.push_back(b);
                else
                    overlong_ = true;
                continue;
            }
            sysex_ = false;  // broken off by a command: dropped, the command is read below
            // The extra one counts the F0, which isn't kept in data_.
            noise_ += data_.size() + 1;
        }
        // A new command ends whatever was begun. Commands not recognised below leave command_ at
        // 0, so data bytes after them count as noise.
        if (b & 0x80) {
            if (partial_) noise_ += data_.size() + 1;
            data_.clear();
            command_ = 0;
            partial_ = false;
            if (b == StartSysex) {
                sysex_ = true;
                overlong_ = false;
            } else if ((b & 0xF0) == DigitalMessage || (b & 0xF0) == AnalogMessage || b == ReportVersion) {
                command_ = b;
                partial_ = true;
            }
            continue;
        }
        if (!command_) {
            ++noise_;
            continue;
        }
        data_.push_back(b);
        partial_ = data_.size() < 2;
        if (partial_) continue;
        // Low group first: E0 7F 07 is channel 0 with 127 + 7 * 128 = 1023.
        const unsigned value = data_[0] | (data_[1] << 7);
        if (command_ == ReportVersion)
            out.push_back(ProtocolVersion{data_[0], data_[1]});
        else if ((command_ & 0xF0) == DigitalMessage)
            out.push_back(DigitalPortData{command_ & 0x0F, uint8_t(value)});
        else
            out.push_back(AnalogValue{command_ & 0x0F, value});
        // Running status: more data bytes repeat the same command.
        data_.clear();
    }
}

void Decoder::finishSysex(std::vector<Message>& out) {
    sysex_ = false;
    // Taken out first so that each return below leaves the decoder empty for the next message.
    Bytes data = std::move(data_);
    data_.clear();
    if (overlong_ || data.empty()) return;
    switch (data[0]) {
    case CapabilityResponse: {
        Capabilities caps;
        // Pins are separated by 7F, so the first is open before any mark. After the id, 7F 7F 00
        // 01 01 01 7F gives pins 0 and 1 without modes and pin 2 with modes 0 and 1.
        caps.pins.emplace_back();
        for (size_t i = 1; i < data.size();) {
            if (data[i] == 0x7F) {
                caps.pins.emplace_back();
                ++i;
            } else if (i + 1 < data.size()) {
                caps.pins.back().push_back({data[i], data[i + 1]});
                i += 2;
            } else {
                return;  // a mode without its resolution
            }
        }
        if (caps.pins.back().empty()) caps.pins.pop_back();  // after the last pin's end mark
        out.push_back(std::move(caps));
        break;
    }
    case AnalogMappingResponse: {
        AnalogMapping mapping;
        // Each byte stands for one pin, so pins without a channel must keep their place as -1.
        for (size_t i = 1; i < data.size(); ++i) mapping.channelOfPin.push_back(data[i] == 0x7F ? -1 : data[i]);
        out.push_back(std::move(mapping));
        break;
    }
    case ReportFirmware:
        // Two version bytes must follow the id; the name may be empty.
        if (data.size() >= 3) out.push_back(FirmwareName{data[1], data[2], pairsToText(data, 3)});
        break;
    case StringMessage: out.push_back(StringData{pairsToText(data, 1)}); break;
    default: break;
    }
}

}  // namespace platform::firmata
