/*
 * Checks the bytes sent to and read from the two card ports, mostly through `trace`, which gains a
 * line such as "out 768 255" for each write. The lines pile up, so tests clear `trace` before the
 * part they compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/interface_ports.h"
#include "world_fixture.h"

namespace {

struct Ports : testing::Test, FakeWorld<> {
    Ports() {
        w.settings.digitalPort = 768;
        w.settings.analogPort = 769;
    }
};

TEST_F(Ports, ValuesAreRoundedAndTheLowByteWritten) {
    struct Case {
        float value;
        const char* written;
    };
    // Rounding comes first, then the low byte is kept: 257.4 becomes 257 and is written as 1, and
    // -1 becomes 255.
    const Case cases[] = {
        {255, "out 768 255"},  {1, "out 768 1"},   {128, "out 768 128"},  {10.4f, "out 768 10"},
        {10.6f, "out 768 11"}, {256, "out 768 0"}, {257.4f, "out 768 1"}, {-1, "out 768 255"},
    };
    for (const Case& c : cases) {
        trace.clear();
        writeDigital(w, c.value);
        EXPECT_EQ(trace, std::vector<std::string>{c.written}) << c.value;
    }
    trace.clear();
    // 300 - 256 = 44.
    writeAnalog(w, 300);
    EXPECT_EQ(trace, std::vector<std::string>{"out 769 44"});
}

TEST_F(Ports, SwitchOffWritesDigitalThenAnalog) {
    // Values other than 0 go out first, so the zeros checked below must come from switchOff.
    writeDigital(w, 7);
    writeAnalog(w, 9);
    trace.clear();
    switchOff(w);
    EXPECT_EQ(trace, (std::vector<std::string>{"out 768 0", "out 769 0"}));
    EXPECT_EQ(cardDevice.digitalOut, 0);
    EXPECT_EQ(cardDevice.analogOut, 0);
}

TEST_F(Ports, AddressesComeFromTheSettingsAtEveryCall) {
    writeDigital(w, 1);
    w.settings.digitalPort = 888.6f;  // rounded to the nearest address
    w.settings.analogPort = 889.4f;
    writeDigital(w, 2);
    writeAnalog(w, 3);
    EXPECT_EQ(trace, (std::vector<std::string>{"out 768 1", "out 889 2", "out 889 3"}));
}

TEST_F(Ports, ReadsGiveTheInputsAsTheCardHasThem) {
    card.setInputs(0xA5, 255);
    EXPECT_EQ(readDigital(w), 0xA5);
    EXPECT_EQ(readAnalog(w), 255);
}

}  // namespace
