#pragma once
// What one key read means to the pointer polls. Only the key's last character
// counts, so the capitals H, M, P and K move the pointer like the cursor keys
// (whose scan characters they are) and I and Q read like PgUp and PgDn.

#include <string>
#include <string_view>

struct KeyEffect {
    int clicked = 0;                 // space, Enter, "?"
    int helpRequest = 0;             // "?" while help is on
    float dx = 0, dy = 0;            // one cursor-key step
    bool escape = false;             // Esc
    const char* storedAs = nullptr;  // the key is kept as this text ("I", "Q")
};

KeyEffect keyEffect(std::string_view key, bool helpOn);

// The pointer stays inside these bounds while the wait loop moves it.
constexpr float pointerMinX = 0, pointerMaxX = 294, pointerMinY = 0, pointerMaxY = 173;

// Letters a to z upper-cased, everything else as it is.
std::string upperCased(std::string s);
