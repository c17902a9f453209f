#include "ui/key_effects.h"

#include <array>

namespace {
struct KeyRule {
    char last;
    KeyEffect effect;
};

// 27 is Esc, 13 Enter; "H", "M", "P", "K" are the scan characters of up,
// right, down, left; "I" and "Q" those of PgUp and PgDn.
const std::array<KeyRule, 10> rules = {{
    {' ', {.clicked = 1}},
    {'\r', {.clicked = 1}},
    {'H', {.dy = -5}},
    {'M', {.dx = 10}},
    {'P', {.dy = 5}},
    {'K', {.dx = -10}},
    {'I', {.storedAs = "I"}},
    {'Q', {.storedAs = "Q"}},
    {'\x1b', {.escape = true}},
    {'?', {.clicked = 1, .helpRequest = 1}},
}};
}  // namespace

KeyEffect keyEffect(std::string_view key, bool helpOn) {
    if (key.empty()) return {};
    for (const KeyRule& r : rules) {
        if (r.last != key.back()) continue;
        KeyEffect e = r.effect;
        if (!helpOn) e.helpRequest = 0;
        return e;
    }
    return {};
}

std::string upperCased(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}
