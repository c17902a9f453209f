/*
 * Translates SDL key presses and typed text into DOS key texts, and recognises the combinations
 * that the window uses itself or that set the virtual card's inputs. A keystroke becomes a DOS key
 * by one of two routes: dosKeyForPress for keys without text, dosKeysForText for characters that
 * arrive as text. Some window and card combinations also have a DOS key text, so a caller has to
 * test for those before it asks dosKeyForPress. Nothing is remembered between calls; the card's
 * inputs belong to the caller.
 */
#include "platform/sdl/keymap.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/text/encoding.h"

namespace platform::sdl {

namespace {

// The zero byte needs the count constructor: a plain "\0" literal would be taken as an empty
// string.
std::string extended(uint8_t scan) { return std::string(1, '\0') + char(scan); }

// Keys without text. `numLock` keys are the keypad's cursor keys, which
// bring digits as text while Num Lock is on. Scan characters: plain, with
// Shift, with Ctrl (0 = the same as plain).
struct PressKey {
    SDL_Keycode key;
    bool numLock;
    int plain;  // a character, or 0x100 + scan character for extended keys
    int shifted;
    int ctrl;
};
// Above any single byte, so one int holds both kinds: ext + 'H' is 0x148, which keyText turns into
// character 0 and 'H'.
constexpr int ext = 0x100;

constexpr PressKey pressKeys[] = {
    {SDLK_RETURN, false, '\r', '\r', '\n'},
    {SDLK_KP_ENTER, false, '\r', '\r', '\n'},
    {SDLK_ESCAPE, false, 27, 27, 27},
    {SDLK_BACKSPACE, false, 8, 8, 127},
    {SDLK_TAB, false, 9, ext + 0x0F, 0},
    {SDLK_UP, false, ext + 'H', 0, ext + 0x8D},
    {SDLK_DOWN, false, ext + 'P', 0, ext + 0x91},
    {SDLK_LEFT, false, ext + 'K', 0, ext + 0x73},
    {SDLK_RIGHT, false, ext + 'M', 0, ext + 0x74},
    {SDLK_PAGEUP, false, ext + 'I', 0, ext + 0x84},
    {SDLK_PAGEDOWN, false, ext + 'Q', 0, ext + 0x76},
    {SDLK_HOME, false, ext + 'G', 0, ext + 0x77},
    {SDLK_END, false, ext + 'O', 0, ext + 0x75},
    {SDLK_INSERT, false, ext + 'R', 0, 0},
    {SDLK_DELETE, false, ext + 'S', 0, 0},
    {SDLK_KP_8, true, ext + 'H', 0, ext + 0x8D},
    {SDLK_KP_2, true, ext + 'P', 0, ext + 0x91},
    {SDLK_KP_4, true, ext + 'K', 0, ext + 0x73},
    {SDLK_KP_6, true, ext + 'M', 0, ext + 0x74},
    {SDLK_KP_9, true, ext + 'I', 0, ext + 0x84},
    {SDLK_KP_3, true, ext + 'Q', 0, ext + 0x76},
    {SDLK_KP_7, true, ext + 'G', 0, ext + 0x77},
    {SDLK_KP_1, true, ext + 'O', 0, ext + 0x75},
    {SDLK_KP_0, true, ext + 'R', 0, 0},
    {SDLK_KP_PERIOD, true, ext + 'S', 0, 0},
};

// F1 to F10: scan characters 59 to 68, with Shift 84 to 93, with Ctrl 94 to
// 103, with Alt 104 to 113.
constexpr SDL_Keycode functionKeys[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F5,
                                        SDLK_F6, SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10};

std::string keyText(int code) {
    if (code >= ext) return extended(uint8_t(code - ext));
    return std::string(1, char(code));
}

// Shift and the lock keys make no difference here; Alt or GUI does.
bool onlyCtrl(uint16_t mod) { return (mod & KMOD_CTRL) && !(mod & (KMOD_ALT | KMOD_GUI)); }

}  // namespace

std::optional<std::string> dosKeyForPress(SDL_Keycode key, uint16_t mod) {
    const bool shift = mod & KMOD_SHIFT, ctrl = mod & KMOD_CTRL, alt = mod & KMOD_ALT;
    for (const PressKey& k : pressKeys) {
        if (k.key != key) continue;
        // Returning a key here as well would enter the keystroke twice.
        if (k.numLock && (mod & KMOD_NUM)) return std::nullopt;  // a digit, as text
        // Ctrl goes before Shift, and a 0 falls through to the next choice: Ctrl+Shift+Tab gives
        // the Shift code, Ctrl+Tab the plain 9. Alt is ignored.
        const int code = ctrl && k.ctrl ? k.ctrl : shift && k.shifted ? k.shifted : k.plain;
        return keyText(code);
    }
    for (int i = 0; i < 10; ++i) {
        if (functionKeys[i] != key) continue;
        // With several modifiers held, Alt wins over Ctrl and Ctrl over Shift. Shift+F3 has i = 2
        // and gives 84 + 2 = 86.
        const int base = alt ? 104 : ctrl ? 94 : shift ? 84 : 59;
        return extended(uint8_t(base + i));
    }
    // Ctrl with a letter gives its control character, and no text.
    if (onlyCtrl(mod) && key >= SDLK_a && key <= SDLK_z) return std::string(1, char(key - SDLK_a + 1));
    return std::nullopt;
}

std::vector<std::string> dosKeysForText(const char* utf8) {
    std::vector<std::string> keys;
    const std::string_view text(utf8);
    // The loop has no step of its own: decodeUtf8 moves i past the character it reads.
    for (size_t i = 0; i < text.size();)
        if (const auto ch = unicodeToCp437(decodeUtf8(text, i))) keys.emplace_back(1, char(*ch));
    return keys;
}

// dosKeyForPress gives '\r' for Alt+Enter too, so this test has to come first.
bool isFullScreenToggle(SDL_Keycode key, uint16_t mod) {
    return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT);
}

bool isPanelToggle(SDL_Keycode key, uint16_t mod) {
    return key == SDLK_F12 && !(mod & (KMOD_CTRL | KMOD_ALT | KMOD_SHIFT | KMOD_GUI));
}

bool isTimelineToggle(SDL_Keycode key, uint16_t mod) {
    return key == SDLK_F11 && !(mod & (KMOD_CTRL | KMOD_ALT | KMOD_SHIFT | KMOD_GUI));
}

// Either key may go down last: the pressed one is in key, the one already held in mod.
bool isMouseReleaseKey(SDL_Keycode key, uint16_t mod) {
    const bool ctrlKey = key == SDLK_LCTRL || key == SDLK_RCTRL;
    const bool altKey = key == SDLK_LALT || key == SDLK_RALT;
    return (ctrlKey && (mod & KMOD_ALT)) || (altKey && (mod & KMOD_CTRL));
}

// Ctrl with a cursor or page key also has a DOS key text, so a true result must keep the press
// from dosKeyForPress.
bool applyCardKey(SDL_Keycode key, uint16_t mod, CardInputs& inputs) {
    if (!onlyCtrl(mod)) return false;
    if (key >= SDLK_0 && key <= SDLK_7) {
        inputs.digital ^= uint8_t(1u << (key - SDLK_0));
        return true;
    }
    int step = 0;
    switch (key) {
    case SDLK_UP: step = 1; break;
    case SDLK_DOWN: step = -1; break;
    case SDLK_PAGEUP: step = 10; break;
    case SDLK_PAGEDOWN: step = -10; break;
    default: return false;
    }
    // The sum is made and clamped as int before it is narrowed: 250 + 10 stops at 255, where
    // uint8_t would wrap to 4.
    inputs.analog = uint8_t(std::clamp(int(inputs.analog) + step, 0, 255));
    return true;
}

std::string windowTitle(const CardInputs* card, bool mouseHeld, std::string_view cardFault, bool panelKey) {
    std::string title = "VARMOLT";
    if (card) {
        char bits[9];
        // Highest bit first, so input 0 is the rightmost digit: 0x05 shows as 00000101.
        for (int i = 0; i < 8; ++i) bits[i] = (card->digital & (0x80 >> i)) ? '1' : '0';
        bits[8] = 0;
        char inputs[64];
        std::snprintf(inputs, sizeof inputs, " \xE2\x80\x94 kaart in: %s  analoog: %d", bits, card->analog);
        title += inputs;
    }
    if (!cardFault.empty()) title += " \xE2\x80\x94 kaart: " + std::string(cardFault);
    if (mouseHeld) title += " \xE2\x80\x94 muis los: Ctrl+Alt";
    if (panelKey) title += " \xE2\x80\x94 F12: kaartpaneel, F11: tijdlijn";
    return title;
}

}  // namespace platform::sdl
