// The card's pin map: the standard Uno map, map files, and the map checked
// against the capabilities the stock firmware reports for an Uno.
#include <gtest/gtest.h>

#include "platform/card/firmata_pin_map.h"

namespace fm = platform::firmata;

namespace {

// What the stock firmware reports for an Uno: D0/D1 taken by the serial line;
// D2-D13 digital (PWM on 3, 5, 6, 9, 10, 11); pins 14-19 are A0-A5.
fm::Capabilities unoCapabilities() {
    using M = fm::Capabilities::Mode;
    fm::Capabilities caps;
    for (int pin = 0; pin < 20; ++pin) {
        std::vector<M> modes;
        if (pin >= 2) modes = {{0, 1}, {1, 1}, {4, 14}};
        if (pin == 3 || pin == 5 || pin == 6 || pin == 9 || pin == 10 || pin == 11) modes.push_back({3, 8});
        if (pin >= 14) modes.push_back({2, 10});
        caps.pins.push_back(modes);
    }
    return caps;
}

fm::AnalogMapping unoAnalog() {
    fm::AnalogMapping m;
    for (int pin = 0; pin < 20; ++pin) m.channelOfPin.push_back(pin >= 14 ? pin - 14 : -1);
    return m;
}

fm::Wiring wired(const fm::PinMap& map) {
    std::string error;
    auto w = fm::wire(map, unoCapabilities(), unoAnalog(), error);
    EXPECT_TRUE(w) << error;
    return w.value_or(fm::Wiring{});
}

TEST(FirmataPinMap, StandardMapOnAnUno) {
    const auto w = wired(fm::standardPinMap());
    EXPECT_EQ(w.out, (std::array<int, 8>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(w.pwm, 10);
    EXPECT_EQ(w.in, (std::array<int, 8>{11, 12, 13, 15, 16, 17, 18, 19}));
    EXPECT_EQ(w.analogPin, 14);
    EXPECT_EQ(w.analogChannel, 0);
    EXPECT_EQ(w.analogBits, 10);
    EXPECT_EQ(fm::inputPorts(w), (std::vector<int>{1, 2}));
}

TEST(FirmataPinMap, CardBytesToPortsAndBack) {
    const auto w = wired(fm::standardPinMap());
    struct Out {
        uint8_t card;
        std::map<int, uint8_t> ports;
    };
    const Out outs[] = {
        {0, {{0, 0x00}, {1, 0x00}}},
        {5, {{0, 0x14}, {1, 0x00}}},     // outputs 0 and 2: D2 and D4
        {0x40, {{0, 0x00}, {1, 0x01}}},  // output 6: D8
        {0xFF, {{0, 0xFC}, {1, 0x03}}},  // never D0/D1, never the inputs' pull-ups
    };
    for (const auto& c : outs) EXPECT_EQ(fm::outputPorts(w, c.card), c.ports) << int(c.card);

    struct In {
        std::map<int, uint8_t> ports;
        uint8_t card;
    };
    const In ins[] = {
        {{}, 0},
        {{{1, 0x08}}, 0x01},             // D11
        {{{1, 0x30}}, 0x06},             // D12, D13
        {{{1, 0x80}}, 0x08},             // A1 is pin 15, on port 1
        {{{2, 0x08}}, 0x80},             // A5 is pin 19, on port 2
        {{{0, 0xFF}, {1, 0x47}}, 0x00},  // outputs and A0 are not inputs
        {{{1, 0xFF}, {2, 0xFF}}, 0xFF},
    };
    for (const auto& c : ins) EXPECT_EQ(fm::cardInputs(w, c.ports), c.card) << int(c.card);

    EXPECT_EQ(fm::cardAnalog(w, 1023), 255);
    EXPECT_EQ(fm::cardAnalog(w, 613), 153);
    EXPECT_EQ(fm::cardAnalog(w, 511), 127);
    EXPECT_EQ(fm::cardAnalog(w, 0), 0);
    fm::Wiring twelveBits = w;
    twelveBits.analogBits = 12;
    EXPECT_EQ(fm::cardAnalog(twelveBits, 4095), 255);
}

TEST(FirmataPinMap, SwitchOffClearsEveryOutputPortAndThePwm) {
    const auto bytes = fm::switchOffMessages(wired(fm::standardPinMap()));
    EXPECT_EQ(bytes, (fm::Bytes{0x90, 0, 0, 0x91, 0, 0, 0xEA, 0, 0}));
}

TEST(FirmataPinMap, MapFiles) {
    std::string error;
    const auto m = fm::parsePinMap("# our lamps sit elsewhere\r\n"
                                   "out 0 = D12\r\n"
                                   "OUT7=d13   # the buzzer\r\n"
                                   "in 0 = D2\n"
                                   "in 1 = none\n"
                                   "analog out = D3\n"
                                   "analog in = A2\n"
                                   "\n",
                                   "school.map", error);
    ASSERT_TRUE(m) << error;
    fm::PinMap want = fm::standardPinMap();
    want.digitalOut[0] = {fm::BoardPin::Digital, 12};
    want.digitalOut[7] = {fm::BoardPin::Digital, 13};
    want.digitalIn[0] = {fm::BoardPin::Digital, 2};
    want.digitalIn[1] = {};
    want.analogOut = {fm::BoardPin::Digital, 3};
    want.analogIn = {fm::BoardPin::AnalogInput, 2};
    // The lines whose standard pins the file gave to others.
    want.digitalOut[1] = {};  // D3
    want.digitalIn[2] = {};   // D13
    want.digitalIn[4] = {};   // A2
    EXPECT_EQ(*m, want);

    struct Bad {
        const char* text;
        const char* error;
    };
    const Bad bad[] = {
        {"out 0 D2", "school.map line 1: expected \"LINE = PIN\", such as \"out 0 = D2\""},
        {"\n\nout 8 = D2", "school.map line 3: \"out 8\" is not a line of the card"},
        {"lamp = D2", "school.map line 1: \"lamp\" is not a line of the card"},
        {"in 2 = 12", "school.map line 1: \"12\" is not a board pin"},
        {"in 2 = D", "school.map line 1: \"D\" is not a board pin"},
        {"in 2 = D1x", "school.map line 1: \"D1x\" is not a board pin"},
        {"analog in = D5", "school.map line 1: the analog input needs an analog pin"},
    };
    for (const auto& c : bad) {
        error.clear();
        EXPECT_FALSE(fm::parsePinMap(c.text, "school.map", error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }

    // The text of a line stands in the message as a person can read it:
    // cut after 40 characters, a NUL and other control characters written out.
    const std::string huge = "lamp" + std::string(100 * 1024, 'x') + " = D2";
    const std::pair<std::string, std::string> shown[] = {
        {huge, "school.map line 1: \"lamp" + std::string(36, 'x') + "\u2026\" is not a line of the card"},
        {std::string("la\0mp = D2", 10), "school.map line 1: \"la\\x00mp\" is not a line of the card"},
        {"in 2 = D\x1b[2J", "school.map line 1: \"D\\x1B[2J\" is not a board pin"},
    };
    for (const auto& [text, message] : shown) {
        EXPECT_FALSE(fm::parsePinMap(text, "school.map", error));
        EXPECT_EQ(error.rfind(message, 0), 0u) << error.substr(0, 200);
    }
    // A byte order mark before the first line is no part of it.
    const auto marked = fm::parsePinMap("\xEF\xBB\xBFout 0 = D12\n", "school.map", error);
    ASSERT_TRUE(marked) << error;
    EXPECT_EQ(marked->digitalOut[0], (fm::BoardPin{fm::BoardPin::Digital, 12}));
}

// A pin the file gives to a line is taken from the line that has it in the
// standard map, so a file names only what it moves (the README's example).
TEST(FirmataPinMap, APinGivenToALineLeavesItsStandardLineUnconnected) {
    std::string error;
    const auto map = fm::parsePinMap("# Room 12: the traffic light on D11-D13, its buttons on D2 and D3\n"
                                     "out 0 = D11\n"
                                     "out 1 = D12\n"
                                     "out 2 = D13\n"
                                     "in 0 = D2\n"
                                     "in 1 = D3\n"
                                     "analog out = D5\n"
                                     "analog in = A2\n",
                                     "room12.map", error);
    ASSERT_TRUE(map) << error;
    const auto w = wired(*map);
    constexpr int none = fm::Wiring::none;
    EXPECT_EQ(w.out, (std::array<int, 8>{11, 12, 13, none, 6, 7, 8, 9}));  // D5 went to the analog output
    EXPECT_EQ(w.pwm, 5);
    EXPECT_EQ(w.in, (std::array<int, 8>{2, 3, none, 15, none, 17, 18, 19}));  // D13 and A2 were moved
    EXPECT_EQ(w.analogPin, 16);
    EXPECT_EQ(w.analogChannel, 2);
}

TEST(FirmataPinMap, MapsTheBoardCannotCarry) {
    struct Case {
        const char* file;
        const char* error;
    };
    const Case cases[] = {
        {"out 0 = D1", "pin D1 (for card output 0) cannot be a digital output on this board: it is taken (D0 and D1 "
                       "carry the serial line)"},
        {"out 3 = D20", "the board has no pin D20 (for card output 3)"},
        {"in 5 = A6", "the board has no pin A6 (for card input 5)"},
        {"analog out = D4", "pin D4 (for the analog output) cannot be a PWM output on this board"},
        {"in 0 = A1\nanalog in = A1", "pin A1 is given to both card input 0 and the analog input"},
        {"in 0 = D15", "pin A1 is given to both card input 0 and card input 3"},
        {"out 0 = D9\nout 1 = D9", "pin D9 is given to both card output 0 and card output 1"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto map = fm::parsePinMap(c.file, "m", error);
        ASSERT_TRUE(map) << error;
        EXPECT_FALSE(fm::wire(*map, unoCapabilities(), unoAnalog(), error)) << c.file;
        EXPECT_EQ(error, c.error);
    }
}

// What a board says of itself is outside input: an analog resolution or a
// channel that no Firmata message can carry is refused before any wiring
// (a resolution of 40 bits would shift a reading past its type's width).
TEST(FirmataPinMap, AnswersOutsideFirmataAreRefused) {
    struct Case {
        const char* what;
        int a0Bits;
        int a0Channel;
        const char* error;  // "" when taken
    };
    const Case cases[] = {
        {"the Uno's 10 bits", 10, 0, ""},
        {"14 bits, the most a message carries", 14, 0, ""},
        {"40 bits", 40, 0, "pin 14 claims an analog resolution of 40 bits (Firmata carries 1 to 14)"},
        {"15 bits", 15, 0, "pin 14 claims an analog resolution of 15 bits (Firmata carries 1 to 14)"},
        {"no bits", 0, 0, "pin 14 claims an analog resolution of 0 bits (Firmata carries 1 to 14)"},
        {"channel 16", 10, 16, "pin 14 claims analog channel 16 (Firmata reports channels 0 to 15)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fm::Capabilities caps = unoCapabilities();
        for (auto& m : caps.pins[14])
            if (m.mode == 2) m.resolution = uint8_t(c.a0Bits);
        fm::AnalogMapping analog = unoAnalog();
        analog.channelOfPin[14] = c.a0Channel;
        EXPECT_EQ(fm::answersOutsideFirmata(caps, analog), c.error);
        std::string error;
        const auto w = fm::wire(fm::standardPinMap(), caps, analog, error);
        EXPECT_EQ(w.has_value(), *c.error == 0) << error;
        if (w) {
            EXPECT_EQ(fm::cardAnalog(*w, (1u << c.a0Bits) - 1), 255);
            EXPECT_EQ(fm::cardAnalog(*w, 0), 0);
        } else {
            EXPECT_EQ(error, c.error);
        }
    }
}

}  // namespace
