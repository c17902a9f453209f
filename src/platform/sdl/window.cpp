#include "platform/sdl/window.h"

namespace platform {

std::unique_ptr<Backend> openWindowBackend(const WindowOptions&) {
    throw FatalError("The window is not built yet.");
}

}  // namespace platform
