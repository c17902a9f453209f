/*
 * Translates the browser's key names and modifier bits into the bytes a DOS program reads, and
 * picks out the keys that work the panel and the card inputs. A key press is looked up among the
 * named keys first, then as F1 to F10, then as a single typed character. The page backend asks for
 * the toggles and card keys before dosKey, so a key taken there does not reach the program.
 */
#include "platform/web/page_keys.h"

#include <algorithm>

#include "platform/text/encoding.h"

namespace platform::web {

namespace {

constexpr int ext = 0x100;  // 0x100 + scan character: an extended key

// Keys without text: plain, with Shift, with Ctrl (0 = as plain).
struct PressKey {
    std::string_view key;
    int plain, shifted, ctrl;
};
constexpr PressKey pressKeys[] = {
    {"Enter", '\r', '\r', '\n'},
    {"Escape", 27, 27, 27},
    {"Backspace", 8, 8, 127},
    {"Tab", 9, ext + 0x0F, 0},
    {"ArrowUp", ext + 'H', 0, ext + 0x8D},
    {"ArrowDown", ext + 'P', 0, ext + 0x91},
    {"ArrowLeft", ext + 'K', 0, ext + 0x73},
    {"ArrowRight", ext + 'M', 0, ext + 0x74},
    {"PageUp", ext + 'I', 0, ext + 0x84},
    {"PageDown", ext + 'Q', 0, ext + 0x76},
    {"Home", ext + 'G', 0, ext + 0x77},
    {"End", ext + 'O', 0, ext + 0x75},
    {"Insert", ext + 'R', 0, 0},
    {"Delete", ext + 'S', 0, 0},
};

std::string keyText(int code) {
    // The zero needs the counted constructor: a literal holding just a zero would end at once and
    // add nothing. Arrow up becomes 0, 'H'.
    if (code >= ext) return std::string(1, '\0') + char(code - ext);
    return std::string(1, char(code));
}

bool only(unsigned mods, unsigned wanted) { return (mods & (shiftKey | ctrlKey | altKey | metaKey)) == wanted; }

// The one character a key name is, or 0.
char32_t character(std::string_view s) {
    size_t pos = 0;
    const char32_t c = s.empty() ? 0 : decodeUtf8(s, pos);
    // Names such as "Shift" have characters left after the first and so give 0.
    return pos == s.size() && c != 0xFFFD ? c : 0;
}

}  // namespace

std::optional<std::string> dosKey(std::string_view key, unsigned mods) {
    const bool shift = mods & shiftKey, ctrl = mods & ctrlKey, alt = mods & altKey;
    for (const PressKey& k : pressKeys) {
        if (k.key != key) continue;
        // Ctrl wins over Shift, but a 0 entry falls through: Ctrl+Shift+Tab gives the Shift code,
        // Ctrl+Insert the plain one.
        return keyText(ctrl && k.ctrl ? k.ctrl : shift && k.shifted ? k.shifted : k.plain);
    }
    // F1 to F10: scan characters 59 to 68, with Shift 84 to 93, with Ctrl 94
    // to 103, with Alt 104 to 113.
    if (key.size() >= 2 && key[0] == 'F') {
        const std::string_view digits = key.substr(1);
        if (digits == "10" || (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '9')) {
            const int i = digits == "10" ? 9 : digits[0] - '1';
            return keyText(ext + (alt ? 104 : ctrl ? 94 : shift ? 84 : 59) + i);
        }
    }
    const char32_t cp = character(key);
    if (cp == 0 || (mods & metaKey)) return std::nullopt;
    // Ctrl with a letter gives its control character.
    if (ctrl && !alt) {
        if (cp >= 'a' && cp <= 'z') return std::string(1, char(cp - 'a' + 1));
        if (cp >= 'A' && cp <= 'Z') return std::string(1, char(cp - 'A' + 1));
        return std::nullopt;
    }
    const auto ch = unicodeToCp437(cp);
    // A character 0 would read as the start of an extended key.
    if (!ch || *ch == 0) return std::nullopt;
    return std::string(1, char(*ch));
}

bool isPanelToggle(std::string_view key, unsigned mods) { return key == "F12" && only(mods, 0); }
bool isTimelineToggle(std::string_view key, unsigned mods) { return key == "F11" && only(mods, 0); }

bool applyCardKey(std::string_view key, unsigned mods, uint8_t& digital, uint8_t& analog) {
    if (!only(mods, ctrlKey)) return false;
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '7') {
        digital ^= uint8_t(1u << (key[0] - '0'));
        return true;
    }
    int step = 0;
    if (key == "ArrowUp")
        step = 1;
    else if (key == "ArrowDown")
        step = -1;
    else if (key == "PageUp")
        step = 10;
    else if (key == "PageDown")
        step = -10;
    else
        return false;
    // Worked out as int, so that 250 + 10 is held at 255 instead of wrapping to 4. At a limit the
    // key still counts as taken.
    analog = uint8_t(std::clamp(int(analog) + step, 0, 255));
    return true;
}

}  // namespace platform::web
