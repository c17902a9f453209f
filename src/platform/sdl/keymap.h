#pragma once
// What the window's keys mean: DOS key texts for the keyboard buffer, the
// window's own keys, and the keys that set the virtual card's inputs.

#include <SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdl {

// The DOS key text of a key press that brings no text input (Enter, Esc,
// cursor and function keys, Ctrl+letter): one character, or character 0
// followed by the scan character. Empty optional for keys that arrive as
// text or mean nothing to the keyboard buffer.
std::optional<std::string> dosKeyForPress(SDL_Keycode key, uint16_t mod);

// One DOS key a character of typed text (UTF-8), in code page 437;
// characters outside the code page are dropped.
std::vector<std::string> dosKeysForText(const char* utf8);

// Alt+Enter switches between the window and the full screen.
bool isFullScreenToggle(SDL_Keycode key, uint16_t mod);

// F12 shows and hides the card panel beside the screen.
bool isPanelToggle(SDL_Keycode key, uint16_t mod);

// F11 shows and hides the timing diagram of the run over the card panel.
bool isTimelineToggle(SDL_Keycode key, uint16_t mod);

// Ctrl+Alt lets go of the mouse the window holds (a click in the window
// takes it).
bool isMouseReleaseKey(SDL_Keycode key, uint16_t mod);

struct CardInputs {
    uint8_t digital = 0;
    uint8_t analog = 0;
    bool operator==(const CardInputs&) const = default;
};

// Keys the program never uses set the virtual card's inputs: Ctrl+0 to
// Ctrl+7 toggle digital inputs 0 to 7 (bits 0 to 7), Ctrl+Up and Ctrl+Down
// change the analog input by 1, Ctrl+PgUp and Ctrl+PgDn by 10, within 0-255.
// True when the key was one of them (and so is not passed to the program).
bool applyCardKey(SDL_Keycode key, uint16_t mod, CardInputs& inputs);

// "VARMOLT", and while the virtual card is used without the panel its inputs
// as well; a card's fault; while the window holds the mouse, how to let go of
// it; where there is a card panel, the keys that show and hide it and the
// timing diagram over it.
std::string windowTitle(const CardInputs* card, bool mouseHeld = false, std::string_view cardFault = {},
                        bool panelKey = false);

}  // namespace platform::sdl
