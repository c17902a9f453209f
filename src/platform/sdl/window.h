#pragma once
// The real window: SDL video, keyboard, mouse and speaker, and the card
// panel beside the screen.

#include <memory>

#include "platform/host/host.h"
#include "platform/screen/window_options.h"

namespace platform {

// openWindowBackend (window_options.h) opens it, with SDL's message when it
// cannot; a virtual card's inputs show in its title, set by keys.

}  // namespace platform
