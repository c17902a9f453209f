/*
 * Runs keyEffect and upperCased, which turn a key's text into what it does to the pointer and the
 * menu, on tables of keys and wanted results. An extended key is a zero character and a scan
 * character, and only the last character decides, so Up acts like a typed "H" and F5 like "?".
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/key_effects.h"

namespace {
struct KeyCase {
    std::string key;
    bool helpOn;
    KeyEffect want;
};
}  // namespace

TEST(KeyEffects, OnlyTheLastCharacterCounts) {
    // Built from single characters, because a string made from a literal would end at the zero.
    const std::string up{'\0', 'H'}, down{'\0', 'P'}, left{'\0', 'K'}, right{'\0', 'M'};
    const std::string pgUp{'\0', 'I'}, pgDn{'\0', 'Q'}, f5{'\0', '?'}, home{'\0', 'G'};
    const KeyCase cases[] = {
        {" ", false, {.clicked = 1}},
        {"\r", false, {.clicked = 1}},
        {"?", true, {.clicked = 1, .helpRequest = 1}},
        {"?", false, {.clicked = 1}},  // without help "?" is an ordinary selection
        {f5, true, {.clicked = 1, .helpRequest = 1}},
        {up, false, {.dy = -5}},
        {down, false, {.dy = 5}},
        {left, false, {.dx = -10}},
        {right, false, {.dx = 10}},
        {"H", false, {.dy = -5}},  // the typed capital moves like the cursor key
        {"h", false, {}},
        {pgUp, false, {.storedAs = "I"}},
        {pgDn, false, {.storedAs = "Q"}},
        {"Q", false, {.storedAs = "Q"}},
        {"\x1b", true, {.escape = true}},
        {home, false, {}},
        {"x", true, {}},
        {"", true, {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.key));
        const KeyEffect e = keyEffect(c.key, c.helpOn);
        EXPECT_EQ(e.clicked, c.want.clicked);
        EXPECT_EQ(e.helpRequest, c.want.helpRequest);
        EXPECT_EQ(e.dx, c.want.dx);
        EXPECT_EQ(e.dy, c.want.dy);
        EXPECT_EQ(e.escape, c.want.escape);
        // storedAs may be null, which a std::string cannot be made from, so null is compared as
        // empty text.
        EXPECT_EQ(std::string(e.storedAs ? e.storedAs : ""), std::string(c.want.storedAs ? c.want.storedAs : ""));
    }
}

TEST(KeyEffects, UpperCasingTouchesOnlyLetters) {
    EXPECT_EQ(upperCased("u"), "U");
    EXPECT_EQ(upperCased("/c "), "/C ");
    // The zero in front neither ends the text nor changes.
    EXPECT_EQ(upperCased(std::string{'\0', 'k'}), (std::string{'\0', 'K'}));
    EXPECT_EQ(upperCased("\x82"), "\x82");  // only a to z
}
