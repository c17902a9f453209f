#pragma once
// The real window: SDL video, keyboard, mouse and speaker, and the card
// panel beside the screen.

#include <memory>

#include "platform/host/host.h"
#include "platform/screen/window_options.h"

namespace platform {

// Opens the window; throws FatalError with SDL's message when it cannot.
// The devices it is shown (Backend::show) appear in it: a virtual card's
// inputs in the title, set by keys. It plays a script it is given
// (Backend::play).
std::unique_ptr<Backend> openWindowBackend(const WindowOptions& options);

}  // namespace platform
