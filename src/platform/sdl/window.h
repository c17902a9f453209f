#pragma once
// The real window: SDL video, keyboard, mouse and speaker.

#include <memory>

#include "platform/host.h"

namespace platform {

struct WindowOptions {
    bool fullScreen = false;
};

// Opens the window; throws FatalError with SDL's message when it cannot.
std::unique_ptr<Backend> openWindowBackend(const WindowOptions& options);

}  // namespace platform
