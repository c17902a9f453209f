/*
 * Checks the conversions between CP437, Unicode and UTF-8 in both directions, including bytes that
 * form no valid character.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/encoding.h"

TEST(Encoding, Cp437RoundTrip) {
    // Byte 0 is left out because it does not come back: it reads as a space, and a space converts
    // to 32. The counter is an int, since a uint8_t would never reach 256.
    for (int b = 1; b < 256; ++b) {
        const auto back = platform::unicodeToCp437(platform::cp437ToUnicode(uint8_t(b)));
        ASSERT_TRUE(back) << b;
        EXPECT_EQ(*back, b);
    }
    EXPECT_EQ(platform::cp437ToUnicode(0), U' ');
    EXPECT_EQ(*platform::unicodeToCp437(U' '), 32);
    EXPECT_FALSE(platform::unicodeToCp437(U'€'));
}

TEST(Encoding, Utf8CharactersAndBrokenBytes) {
    struct Case {
        std::string text;
        char32_t first;
        size_t after;  // where the next character begins
    };
    // A broken sequence gives U+FFFD and still moves pos on by at least one byte, so a loop over
    // damaged text ends. In the cut short E2 95 case pos stops at 2, and the x is not lost.
    const Case cases[] = {
        {"a", U'a', 1},
        {"\xC3\xA9", U'é', 2},
        {"\xE2\x95\x94", U'╔', 3},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"\x80x", 0xFFFD, 1},             // a continuation byte alone
        {"\xE2\x95x", 0xFFFD, 2},         // cut short: the breaking byte is the next character
        {"\xC3", 0xFFFD, 1},              // cut short by the end
        {"\xF8\x80\x80\x80", 0xFFFD, 1},  // no character begins with F8 to FF
        {"\xFF", 0xFFFD, 1},
    };
    for (const Case& c : cases) {
        size_t pos = 0;
        EXPECT_EQ(platform::decodeUtf8(c.text, pos), c.first) << c.text;
        EXPECT_EQ(pos, c.after) << c.text;
    }
    for (char32_t c : {U'a', U'é', U'╔', U'\U0001F600'}) {
        const std::string bytes = platform::encodeUtf8(c);
        size_t pos = 0;
        EXPECT_EQ(platform::decodeUtf8(bytes, pos), c);
        EXPECT_EQ(pos, bytes.size());
    }
}

TEST(Encoding, Cp437TextAsUtf8KeepsControlBytes) {
    EXPECT_EQ(platform::cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
    EXPECT_EQ(platform::cp437ToUtf8("A\x82\r\n\x0C"), "Aé\r\n\x0C");
}
