/*
 * Checks how numbers become text and text becomes numbers: free-form writing, reading from the
 * start of a string, and fitting values into # and backslash patterns. The written forms are
 * compared character by character, blanks included; the values read are compared as floats.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "numbers/numbers.h"

using numbers::formatNumber;
using numbers::formatString;
using numbers::numberString;
using numbers::numberText;
using numbers::readNumber;

// Seven digits before the point are the limit for plain writing: 1234567 stays whole, while
// 12345678 is rounded to 1.234568E+07.
TEST(Numbers, WrittenWithSignPlaceSevenDigitsAndTrailingBlank) {
    const struct {
        float v;
        const char* text;
    } cases[] = {
        {5, " 5 "},
        {-2.5f, "-2.5 "},
        {0.5f, " .5 "},
        {-0.25f, "-.25 "},
        {0, " 0 "},
        {100, " 100 "},
        {0.1f, " .1 "},
        {1234567, " 1234567 "},
        {3.14159265f, " 3.141593 "},
        {12345678, " 1.234568E+07 "},
        {1e8f, " 1E+08 "},
        {-1e10f, "-1E+10 "},
        {0.001f, " .001 "},
        {1.5e-10f, " 1.5E-10 "},
        {255, " 255 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberText(c.v), c.text) << c.v;
        const std::string text = c.text;
        // numberString drops the trailing blank but keeps the sign place: " 5 " becomes " 5".
        EXPECT_EQ(numberString(c.v), text.substr(0, text.size() - 1)) << c.v;
    }
}

// Text without a number gives 0. An exponent letter without digits is passed over, so 1E is 1; D
// works as E does; a value beyond the float range stops at the largest float instead of infinity.
TEST(Numbers, ReadStopsAtTheFirstCharacterThatIsNotPartOfTheNumber) {
    const struct {
        const char* text;
        float v;
    } cases[] = {
        {"  12.5xyz", 12.5f}, {"-3", -3}, {"+4", 4}, {"1E3", 1000},    {"2D2", 200},
        {"1.5e-1", 0.15f},    {"abc", 0}, {"", 0},   {"-", 0},         {"1.2.3", 1.2f},
        {" .5", 0.5f},        {"7 8", 7}, {"1E", 1}, {"  255\r", 255}, {"x5", 0},
        {"-1E99", -FLT_MAX},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(readNumber(c.text), c.v) << '"' << c.text << '"';
}

// Rounding comes before the width check: 99.96 becomes 100.0, five characters for a field of four,
// hence the %. A leading + adds one place and moves up to the digits, so +# holds 9 but not 10.
TEST(Patterns, NumbersAreRoundedRightAlignedOrMarkedWithPercent) {
    const struct {
        const char* pattern;
        float v;
        const char* text;
    } cases[] = {
        {"##.#", 3.25f, " 3.3"},     // half away from zero
        {"##.#", 123.4f, "%123.4"},  // too wide: in full after "%"
        {"##.#", 0.5f, " 0.5"},
        {"##.#", -0.5f, "-0.5"},
        {"##.#", 99.96f, "%100.0"},
        {"#.#", 2.55f, "2.6"},  // the single-precision value is taken at seven digits
        {"#.##", 0, "0.00"},
        {"#.##", -0.5f, "-.50"},  // the minus takes the only position before the point
        {"#", 12, "%12"},
        {"#", 0, "0"},
        {"###", 7, "  7"},
        {"###", -7, " -7"},
        {"###", 2.5f, "  3"},
        {"###", -2.5f, " -3"},
        {"###", 0.4f, "  0"},
        {"##", -12, "%-12"},
        {"+##", 5, " +5"},
        {"+##", -5, " -5"},
        {"+#", 9, "+9"},
        {"+#", 10, "%+10"},
        {"+####", 0, "   +0"},
        {"+#####", -1800, " -1800"},
        {"##.# ", 2.5f, " 2.5 "},
        {"## ", 3, " 3 "},
        {"  ##  ", 12, "  12  "},
        {" ###", 255, " 255"},
        {"### ", 40, " 40 "},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.pattern, c.v), c.text) << '"' << c.pattern << "\" " << c.v;
}

// Both backslashes count in the width: six blanks between them make a field of eight. Characters
// outside the field, like < and >, are copied as they stand.
TEST(Patterns, StringFieldIsCutOrPadded) {
    EXPECT_EQ(formatString("\\      \\", "ABC"), "ABC     ");
    EXPECT_EQ(formatString("\\       \\", "DIGITAALUIT"), "DIGITAALU");
    EXPECT_EQ(formatString("\\        \\", ""), std::string(10, ' '));
    EXPECT_EQ(formatString("<\\  \\>", "ABCDEF"), "<ABCD>");
}
