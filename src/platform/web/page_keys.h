#pragma once
// What the page's keys mean: the browser's key names (KeyboardEvent.key) as
// the program's DOS key texts, the page's own keys, and the keys that set the
// virtual card's inputs, as the desktop window has them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::web {

// The modifier bits the page sends with a key.
enum : unsigned { shiftKey = 1, ctrlKey = 2, altKey = 4, metaKey = 8 };

// The DOS key text of a key press: one character, or character 0 followed by
// the scan character; a typed character in code page 437. Nothing for keys
// that mean nothing to the keyboard buffer (or characters outside the code
// page).
std::optional<std::string> dosKey(std::string_view key, unsigned mods);

// F12 shows and hides the card panel, F11 the timing diagram over it.
bool isPanelToggle(std::string_view key, unsigned mods);
bool isTimelineToggle(std::string_view key, unsigned mods);

// Ctrl+0 to Ctrl+7 toggle the virtual card's digital inputs, Ctrl+Up and
// Ctrl+Down change the analog input by 1, Ctrl+PgUp and Ctrl+PgDn by 10,
// within 0-255. True when the key was one of them.
bool applyCardKey(std::string_view key, unsigned mods, uint8_t& digital, uint8_t& analog);

}  // namespace platform::web
