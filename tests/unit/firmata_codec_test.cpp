// The Firmata codec on byte strings recorded from the stock StandardFirmata
// firmware (2.4, on an Uno under simavr).
#include <gtest/gtest.h>

#include <sstream>

#include "platform/card/firmata_codec.h"

namespace fm = platform::firmata;

namespace {

// Reads whitespace-separated hex numbers and keeps the low eight bits of each. Reading stops at
// the end of the text or at the first token that is not hex, so the byte strings in this file hold
// nothing but hex pairs.
fm::Bytes hex(const std::string& text) {
    std::istringstream in(text);
    fm::Bytes bytes;
    unsigned b;
    while (in >> std::hex >> b) bytes.push_back(uint8_t(b));
    return bytes;
}

// Each call starts with a new decoder, so no half-read message or running status carries over from
// one case to the next. The whole string goes in with a single feed.
std::vector<fm::Message> decode(const fm::Bytes& bytes) {
    fm::Decoder d;
    std::vector<fm::Message> out;
    d.feed(bytes, out);
    return out;
}

// The firmware's answers, as it sent them.
const char* bootBanner =
    "f9 02 04 f0 79 02 04 53 00 74 00 61 00 6e 00 64 00 61 00 72 00 64 00 46 00 69 00 72 00 6d 00 61 00 "
    "74 00 61 00 2e 00 69 00 6e 00 6f 00 f7";
// After f0 6c comes one list per pin, closed by 7f, with two bytes for each mode: its number and
// its resolution. D0 and D1 have empty lists, hence the two 7f in a row at the start. The next
// pin, 00 01 01 01 04 0e, decodes to {0, 1}, {1, 1}, {4, 14}.
const char* unoCapabilities =
    "f0 6c 7f 7f 00 01 01 01 04 0e 7f 00 01 01 01 03 08 04 0e 7f 00 01 01 01 04 0e 7f 00 01 01 01 03 08 04 0e "
    "7f 00 01 01 01 03 08 04 0e 7f 00 01 01 01 04 0e 7f 00 01 01 01 04 0e 7f 00 01 01 01 03 08 04 0e 7f 00 01 "
    "01 01 03 08 04 0e 7f 00 01 01 01 03 08 04 0e 7f 00 01 01 01 04 0e 7f 00 01 01 01 04 0e 7f 00 01 01 01 02 "
    "0a 04 0e 7f 00 01 01 01 02 0a 04 0e 7f 00 01 01 01 02 0a 04 0e 7f 00 01 01 01 02 0a 04 0e 7f 00 01 01 01 "
    "02 0a 04 0e 06 01 7f 00 01 01 01 02 0a 04 0e 06 01 7f f7";
// One byte per pin in pin order: the analog channel, or 7f for a pin without one, which the
// decoder turns into -1.
const char* unoAnalogMapping = "f0 6a 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 00 01 02 03 04 05 f7";

TEST(FirmataCodec, HostMessagesAreTheBytesTheFirmwareTakes) {
    struct Case {
        fm::Bytes got;
        const char* want;
    };
    // Data bytes carry seven bits, low part first: 1000 is 0x68 + 7 * 128, so it goes out as 68
    // 07. The short analog form holds the pin in the low four bits of the command, so pins 20 and
    // 44 need the extended form, where the value 0 still takes one byte.
    const Case cases[] = {
        {fm::versionQuery(), "f9"},
        {fm::capabilityQuery(), "f0 6b f7"},
        {fm::analogMappingQuery(), "f0 69 f7"},
        {fm::setPinMode(2, fm::PinMode::Output), "f4 02 01"},
        {fm::setPinMode(10, fm::PinMode::Pwm), "f4 0a 03"},
        {fm::setPinMode(11, fm::PinMode::Input), "f4 0b 00"},
        {fm::setPinMode(14, fm::PinMode::Analog), "f4 0e 02"},
        {fm::digitalPort(0, 0x14), "90 14 00"},  // D2 and D4 high
        {fm::digitalPort(0, 0xFC), "90 7c 01"},  // bit 7 in the second byte
        {fm::digitalPort(1, 0x03), "91 03 00"},
        {fm::analogWrite(10, 100), "ea 64 00"},
        {fm::analogWrite(3, 255), "e3 7f 01"},
        {fm::analogWrite(44, 200), "f0 6f 2c 48 01 f7"},  // a Mega's pin 44: the extended form
        {fm::analogWrite(20, 0), "f0 6f 14 00 f7"},
        {fm::reportDigitalPort(1, true), "d1 01"},
        {fm::reportDigitalPort(2, false), "d2 00"},
        {fm::reportAnalogChannel(0, true), "c0 01"},
        {fm::samplingInterval(10), "f0 7a 0a 00 f7"},
        {fm::samplingInterval(1000), "f0 7a 68 07 f7"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, hex(c.want)) << c.want;
}

TEST(FirmataCodec, BoardReportsAsRecorded) {
    struct Case {
        const char* bytes;
        std::vector<fm::Message> want;
    };
    // Values are put together from seven-bit halves: 65 04 is 101 + 4 * 128 = 613. On a port the
    // second byte supplies bit 7, so 08 01 gives 0x88, and bit 7 of port 1 is pin 15.
    const Case cases[] = {
        {bootBanner, {fm::ProtocolVersion{2, 4}, fm::FirmwareName{2, 4, "StandardFirmata.ino"}}},
        {"91 08 00", {fm::DigitalPortData{1, 0x08}}},  // D11 high
        {"91 08 01", {fm::DigitalPortData{1, 0x88}}},  // and A1 (pin 15)
        {"92 08 00", {fm::DigitalPortData{2, 0x08}}},  // A5 (pin 19)
        {"e0 65 04", {fm::AnalogValue{0, 613}}},       // 3.0 V on A0
        {"e0 7f 03", {fm::AnalogValue{0, 511}}},       // 2.5 V
        {"e5 7f 07", {fm::AnalogValue{5, 1023}}},
        {"f0 71 48 00 69 00 f7", {fm::StringData{"Hi"}}},
        {unoAnalogMapping,
         {fm::AnalogMapping{{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 3, 4, 5}}}},
        {"f0 6e 0a 03 64 f7", {}},  // a pin state answer: not used
    };
    for (const auto& c : cases) EXPECT_EQ(decode(hex(c.bytes)), c.want) << c.bytes;
}

TEST(FirmataCodec, UnoCapabilities) {
    const auto messages = decode(hex(unoCapabilities));
    // The checks on both sizes are ASSERTs because the lines after them index into the vectors.
    ASSERT_EQ(messages.size(), 1u);
    const auto& pins = std::get<fm::Capabilities>(messages[0]).pins;
    ASSERT_EQ(pins.size(), 20u);
    using M = fm::Capabilities::Mode;
    EXPECT_TRUE(pins[0].empty());  // D0 and D1 carry the serial line
    EXPECT_TRUE(pins[1].empty());
    EXPECT_EQ(pins[2], (std::vector<M>{{0, 1}, {1, 1}, {4, 14}}));
    EXPECT_EQ(pins[10], (std::vector<M>{{0, 1}, {1, 1}, {3, 8}, {4, 14}}));
    EXPECT_EQ(pins[14], (std::vector<M>{{0, 1}, {1, 1}, {2, 10}, {4, 14}}));
    EXPECT_EQ(pins[19], (std::vector<M>{{0, 1}, {1, 1}, {2, 10}, {4, 14}, {6, 1}}));
}

TEST(FirmataCodec, PiecesOfAnySizeGiveTheSameMessages) {
    const fm::Bytes stream = [] {
        fm::Bytes s;
        // The parts run on without a gap, and the banner and the analog part hold two messages
        // each, which makes the seven expected below.
        for (const char* part : {bootBanner, "91 08 00", unoAnalogMapping, "e0 65 04 e0 7f 03", unoCapabilities})
            for (uint8_t b : hex(part)) s.push_back(b);
        return s;
    }();
    const auto whole = decode(stream);
    ASSERT_EQ(whole.size(), 7u);
    for (size_t piece : {1, 2, 3, 7, 64}) {
        // One decoder takes all the pieces of a round, since it must remember a message cut
        // between two feeds. With pieces of one byte, every message here is cut at each of its
        // bytes.
        fm::Decoder d;
        std::vector<fm::Message> out;
        for (size_t i = 0; i < stream.size(); i += piece)
            d.feed(stream.data() + i, std::min(piece, stream.size() - i), out);
        EXPECT_EQ(out, whole) << "pieces of " << piece;
        EXPECT_EQ(d.noise(), 0u) << "the firmware's own bytes are no noise";
    }
}

// The bytes that belong to no message are counted as noise: a line at the
// wrong speed brings little else.
TEST(FirmataCodec, FindsItsFeetAfterNoiseAndBrokenMessages) {
    struct Case {
        const char* what;
        const char* bytes;
        std::vector<fm::Message> want;
        size_t noise;
    };
    // A message broken off counts with its command byte: e0 65 is 2, f0 79 02 04 53 is 5. Under
    // running status, 7f 03 reuses the e0 before it and gives 127 + 3 * 128 = 511. A complete
    // sysex with unusable content yields no message and no noise.
    const Case cases[] = {
        {"data bytes before any command", "05 7f 91 08 00", {fm::DigitalPortData{1, 8}}, 2},
        {"a report broken off by another", "e0 65 91 08 00", {fm::DigitalPortData{1, 8}}, 2},
        {"a sysex broken off by a report", "f0 79 02 04 53 91 08 00", {fm::DigitalPortData{1, 8}}, 5},
        {"an end of sysex outside one", "f7 e0 65 04", {fm::AnalogValue{0, 613}}, 0},
        {"running status", "e0 65 04 7f 03", {fm::AnalogValue{0, 613}, fm::AnalogValue{0, 511}}, 0},
        {"commands of no interest", "ff f4 02 01 c0 01 91 01 00", {fm::DigitalPortData{1, 1}}, 3},
        {"a capability mode without its resolution", "f0 6c 00 01 00 f7 f9 02 05", {fm::ProtocolVersion{2, 5}}, 0},
        {"an empty sysex", "f0 f7 f9 02 04", {fm::ProtocolVersion{2, 4}}, 0},
    };
    for (const auto& c : cases) {
        // The noise count belongs to the decoder, so each case needs its own.
        fm::Decoder d;
        std::vector<fm::Message> out;
        d.feed(hex(c.bytes), out);
        EXPECT_EQ(out, c.want) << c.what;
        EXPECT_EQ(d.noise(), c.noise) << c.what;
    }
}

TEST(FirmataCodec, OverlongSysexIsSkippedWithoutGrowing) {
    // 0x71 opens a string message, so any text kept from the overlong sysex would show up as an
    // extra StringData in the result.
    fm::Bytes bytes{0xF0, 0x71};
    // 0x41 is below 0x80 and therefore plain data: the sysex stays open until the f7, and the
    // digital report after it must decode normally.
    bytes.insert(bytes.end(), fm::Decoder::maxSysex * 4, 0x41);
    for (uint8_t b : hex("f7 91 08 00")) bytes.push_back(b);
    EXPECT_EQ(decode(bytes), (std::vector<fm::Message>{fm::DigitalPortData{1, 8}}));
}

}  // namespace
