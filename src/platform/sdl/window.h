#pragma once
// The real window: SDL video, keyboard, mouse and speaker, and the card
// panel beside the screen.

#include <cstdint>
#include <memory>

#include "platform/host/host.h"
#include "platform/screen/window_options.h"

namespace platform {

// openWindowBackend (window_options.h) opens it, with SDL's message when it
// cannot; a virtual card's inputs show in its title, set by keys.

// Sets the virtual card's inputs from any thread: the window applies them at
// its next turn and wakes up for it. Does nothing when no window is open.
void postCardInputs(uint8_t digital, uint8_t analog);

}  // namespace platform
