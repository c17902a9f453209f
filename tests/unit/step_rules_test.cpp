#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "model/step_rules.h"
#include "program/editor_regions.h"
#include "run/step_logic.h"

// Halves go to the even neighbour, as the original's number conversion has
// it: a pattern or byte of 2.5 from a file is 2, not 3. The bits a run
// watches and the lamps an editor shows come from the same rule.
TEST(StepRules, HalvesRoundToTheEvenWholeNumber) {
    struct Case {
        float value;
        std::optional<long long> whole;
    };
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {254.5f, 254},
        {255.5f, 256},
        {-0.5f, 0},
        {-1.5f, -2},
        {2.4f, 2},
        {2.6f, 3},
        {1e15f, 999999986991104},
        {2e15f, {}},
        {-2e15f, {}},
        {std::numeric_limits<float>::infinity(), {}},
        {std::nanf(""), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearestWhole(c.value), c.whole) << c.value;
        EXPECT_EQ(wholeBits(c.value), c.whole.value_or(0)) << c.value;
    }
    // DIGIT's AND pattern 2.5 names input 1 alone; 3.5 names inputs 2 and 3.
    EXPECT_EQ(inputsNamedBy(2.5f), (std::array<bool, 8>{false, true}));
    EXPECT_EQ(inputsNamedBy(3.5f), (std::array<bool, 8>{false, false, true}));
    EXPECT_FALSE(bitSet(2.5f, 0));
    EXPECT_TRUE(bitSet(2.5f, 1));
    EXPECT_TRUE(bitSet(1.5f, 1));
}

TEST(StepRules, OnlyWholeCodesAreKindsAndModes) {
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(kindOf(float(k)), k);
    for (float code : {0.0f, 11.0f, 2.5f, -1.0f, 1e30f, std::nanf("")}) EXPECT_EQ(kindOf(code), 0) << code;
    for (int m = 0; m <= 5; ++m) EXPECT_EQ(analogMode(float(m)), m);
    for (float mode : {1.5f, 6.0f, -1.0f, std::nanf("")}) EXPECT_EQ(analogMode(mode), -1) << mode;
    EXPECT_TRUE(analogWaits(2) && !analogWaits(3));
    EXPECT_EQ(analogComparison(4), 1);
}

TEST(StepRules, ARobotProgramsDriveIsANumberFromOneToThree) {
    const std::pair<float, std::string_view> drives[] = {{1, "A:"}, {2, "B:"}, {3, "C:"}};
    for (const auto& [number, name] : drives) {
        EXPECT_EQ(stepDriveName(number), name);
        EXPECT_EQ(stepDriveNumber(name), number);
    }
    for (float none : {0.0f, 4.0f, 1.5f, -1.0f}) EXPECT_EQ(stepDriveName(none), "") << none;
    for (std::string_view other : {"D:", "a:", "", "C:\\"}) EXPECT_EQ(stepDriveNumber(other), 0) << other;
}
