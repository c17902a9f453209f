/*
 * Checks how SDL key events become what the DOS-style program reads, and which keys the window
 * keeps for itself. A press gives a key text or nothing; printable characters come through
 * dosKeysForText instead, so that one keystroke does not arrive twice. Other tests cover the full
 * screen, mouse release, panel and timeline keys, the Ctrl keys that change the card's inputs, and
 * the title that shows them. The functions are called directly with key codes and modifiers, so no
 * window is opened.
 */
#include <gtest/gtest.h>

#include "platform/sdl/keymap.h"

namespace {

using namespace platform::sdl;

// An extended key is two bytes, a NUL and then the scan code. The NUL is built by count, because a
// string made from the literal "\0" would be empty.
std::string ext(char scan) { return std::string(1, '\0') + scan; }

TEST(KeyMap, PressesGiveDosKeyTexts) {
    struct Case {
        SDL_Keycode key;
        uint16_t mod;
        std::string want;
    };
    // Shift gives Tab a code of its own but leaves Up as it is. Ctrl with a letter gives its place
    // in the alphabet: a is 1, z is 26 (0x1A). Without Num Lock the keypad's 8 and 3 act as Up and
    // Page Down.
    const Case cases[] = {
        {SDLK_RETURN, KMOD_NONE, "\r"},       {SDLK_KP_ENTER, KMOD_NONE, "\r"},   {SDLK_ESCAPE, KMOD_NONE, "\x1B"},
        {SDLK_BACKSPACE, KMOD_NONE, "\b"},    {SDLK_TAB, KMOD_NONE, "\t"},        {SDLK_TAB, KMOD_LSHIFT, ext('\x0F')},
        {SDLK_UP, KMOD_NONE, ext('H')},       {SDLK_DOWN, KMOD_NONE, ext('P')},   {SDLK_LEFT, KMOD_NONE, ext('K')},
        {SDLK_RIGHT, KMOD_NONE, ext('M')},    {SDLK_UP, KMOD_LSHIFT, ext('H')},   {SDLK_PAGEUP, KMOD_NONE, ext('I')},
        {SDLK_PAGEDOWN, KMOD_NONE, ext('Q')}, {SDLK_HOME, KMOD_NONE, ext('G')},   {SDLK_END, KMOD_NONE, ext('O')},
        {SDLK_INSERT, KMOD_NONE, ext('R')},   {SDLK_DELETE, KMOD_NONE, ext('S')}, {SDLK_F1, KMOD_NONE, ext(';')},
        {SDLK_F10, KMOD_NONE, ext('D')},      {SDLK_F1, KMOD_LSHIFT, ext('T')},   {SDLK_UP, KMOD_LCTRL, ext('\x8D')},
        {SDLK_KP_8, KMOD_NONE, ext('H')},     {SDLK_KP_3, KMOD_NONE, ext('Q')},   {SDLK_a, KMOD_LCTRL, "\x01"},
        {SDLK_z, KMOD_RCTRL, "\x1A"},
    };
    for (const Case& c : cases) {
        const auto got = dosKeyForPress(c.key, c.mod);
        // Stops the test here on an empty result, since the next line dereferences it.
        ASSERT_TRUE(got.has_value()) << "key " << c.key;
        EXPECT_EQ(*got, c.want) << "key " << c.key << " mod " << c.mod;
    }
}

TEST(KeyMap, TextKeysGiveNoPressText) {
    // Printable keys come as text input; the keypad with Num Lock brings digits.
    for (SDL_Keycode key : {SDLK_a, SDLK_SPACE, SDLK_1, SDLK_QUESTION, SDLK_LSHIFT, SDLK_LCTRL})
        EXPECT_FALSE(dosKeyForPress(key, KMOD_NONE).has_value()) << "key " << key;
    EXPECT_FALSE(dosKeyForPress(SDLK_KP_8, KMOD_NUM).has_value());
    // Ctrl+A alone gives 0x01; with Alt held as well it gives nothing.
    EXPECT_FALSE(dosKeyForPress(SDLK_a, KMOD_LCTRL | KMOD_LALT).has_value());
}

TEST(KeyMap, TextInCodePage437) {
    using Keys = std::vector<std::string>;
    EXPECT_EQ(dosKeysForText("a"), Keys{"a"});
    EXPECT_EQ(dosKeysForText(" "), Keys{" "});
    // One string for each character, not one for the whole text. The extra parentheses keep the
    // macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(dosKeysForText("?H"), (Keys{"?", "H"}));
    EXPECT_EQ(dosKeysForText("\xC3\xA9"), Keys{"\x82"});                    // é
    EXPECT_EQ(dosKeysForText("\xC3\xAB\xC3\xBC"), (Keys{"\x89", "\x81"}));  // ë ü
    EXPECT_EQ(dosKeysForText("\xC2\xBD"), Keys{"\xAB"});                    // ½
    EXPECT_EQ(dosKeysForText("\xE2\x82\xAC"), Keys{});                      // € is not in the code page
    EXPECT_EQ(dosKeysForText("\xC3"), Keys{});                              // a cut sequence
}

TEST(KeyMap, AltEnterIsTheWindowsOwn) {
    EXPECT_TRUE(isFullScreenToggle(SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(isFullScreenToggle(SDLK_KP_ENTER, KMOD_RALT));
    EXPECT_FALSE(isFullScreenToggle(SDLK_RETURN, KMOD_NONE));
    EXPECT_FALSE(isFullScreenToggle(SDLK_a, KMOD_LALT));
}

TEST(KeyMap, CtrlAltLetsGoOfTheMouse) {
    EXPECT_TRUE(isMouseReleaseKey(SDLK_LALT, KMOD_LCTRL));  // Ctrl held, then Alt
    EXPECT_TRUE(isMouseReleaseKey(SDLK_RCTRL, KMOD_LALT));  // Alt held, then Ctrl
    EXPECT_FALSE(isMouseReleaseKey(SDLK_LALT, KMOD_NONE));
    EXPECT_FALSE(isMouseReleaseKey(SDLK_LCTRL, KMOD_LSHIFT));
    // Both modifiers are held here, but the key pressed is neither Ctrl nor Alt, so the mouse
    // stays.
    EXPECT_FALSE(isMouseReleaseKey(SDLK_1, KMOD_LCTRL | KMOD_LALT));
}

TEST(KeyMap, CardKeysSetTheInputs) {
    struct Case {
        SDL_Keycode key;
        uint16_t mod;
        CardInputs before;
        bool taken;
        CardInputs after;
    };
    // Ctrl with a digit flips that bit: 2 turns 0x01 into 0x05, and 7 turns 0x85 back into 0x05; 8
    // is beyond the eight inputs and is not taken. Arrows move the analog value by 1 and the page
    // keys by 10, held within 0 to 255: 250 + 10 stops at 255, 5 - 10 at 0. Down at 0 changes
    // nothing yet still counts as taken.
    const Case cases[] = {
        {SDLK_0, KMOD_LCTRL, {0x00, 0}, true, {0x01, 0}},      {SDLK_2, KMOD_RCTRL, {0x01, 0}, true, {0x05, 0}},
        {SDLK_7, KMOD_LCTRL, {0x85, 0}, true, {0x05, 0}},      {SDLK_8, KMOD_LCTRL, {0x00, 0}, false, {0x00, 0}},
        {SDLK_1, KMOD_NONE, {0x00, 0}, false, {0x00, 0}},      {SDLK_UP, KMOD_LCTRL, {0, 128}, true, {0, 129}},
        {SDLK_DOWN, KMOD_LCTRL, {0, 0}, true, {0, 0}},         {SDLK_PAGEUP, KMOD_LCTRL, {0, 250}, true, {0, 255}},
        {SDLK_PAGEDOWN, KMOD_LCTRL, {0, 128}, true, {0, 118}}, {SDLK_PAGEDOWN, KMOD_LCTRL, {0, 5}, true, {0, 0}},
        {SDLK_UP, KMOD_NONE, {0, 128}, false, {0, 128}},
    };
    for (const Case& c : cases) {
        CardInputs in = c.before;
        EXPECT_EQ(applyCardKey(c.key, c.mod, in), c.taken) << "key " << c.key;
        // Compared for refused keys too, which must leave the inputs as they were.
        EXPECT_EQ(in, c.after) << "key " << c.key << " " << int(in.digital) << " " << int(in.analog);
    }
}

TEST(KeyMap, TitleShowsTheCardInputs) {
    EXPECT_EQ(windowTitle(nullptr), "VARMOLT");
    const CardInputs card{5, 128};
    // The digital inputs are shown as eight binary digits, input 0 at the right: 5 is inputs 0 and
    // 2. The bytes E2 80 94 are a dash in UTF-8.
    EXPECT_EQ(windowTitle(&card), "VARMOLT \xE2\x80\x94 kaart in: 00000101  analoog: 128");
    EXPECT_EQ(windowTitle(&card, true),
              "VARMOLT \xE2\x80\x94 kaart in: 00000101  analoog: 128 \xE2\x80\x94 muis los: Ctrl+Alt");
    EXPECT_EQ(windowTitle(nullptr, true), "VARMOLT \xE2\x80\x94 muis los: Ctrl+Alt");
    // Without card inputs, a status text takes their place, ahead of the mouse hint.
    EXPECT_EQ(windowTitle(nullptr, true, "bord losgekoppeld"),
              "VARMOLT \xE2\x80\x94 kaart: bord losgekoppeld \xE2\x80\x94 muis los: Ctrl+Alt");
    // An empty status adds no card part, and the key hints come last.
    EXPECT_EQ(windowTitle(nullptr, true, {}, true),
              "VARMOLT \xE2\x80\x94 muis los: Ctrl+Alt \xE2\x80\x94 F12: kaartpaneel, F11: tijdlijn");
}

TEST(KeyMap, F12AloneTogglesThePanel) {
    EXPECT_TRUE(isPanelToggle(SDLK_F12, KMOD_NONE));
    // Num Lock is a state and not a held key, so it does not count as a modifier here; Ctrl does.
    EXPECT_TRUE(isPanelToggle(SDLK_F12, KMOD_NUM));
    EXPECT_FALSE(isPanelToggle(SDLK_F12, KMOD_LCTRL));
    EXPECT_FALSE(isPanelToggle(SDLK_F11, KMOD_NONE));
    // F12 is no key of the program's.
    EXPECT_FALSE(dosKeyForPress(SDLK_F12, KMOD_NONE).has_value());
}

TEST(KeyMap, F11AloneTogglesTheTimeline) {
    EXPECT_TRUE(isTimelineToggle(SDLK_F11, KMOD_NONE));
    EXPECT_TRUE(isTimelineToggle(SDLK_F11, KMOD_CAPS));
    EXPECT_FALSE(isTimelineToggle(SDLK_F11, KMOD_LALT));
    EXPECT_FALSE(isTimelineToggle(SDLK_F12, KMOD_NONE));
    // Neither toggle answers to the other's key, so one press cannot switch both.
    EXPECT_FALSE(isPanelToggle(SDLK_F11, KMOD_NONE));
    EXPECT_FALSE(dosKeyForPress(SDLK_F11, KMOD_NONE).has_value());
}

}  // namespace
