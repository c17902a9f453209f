#include <emscripten.h>

#include "platform/host.h"
#include "platform/window_options.h"

namespace platform {

std::unique_ptr<Backend> openWindowBackend(const WindowOptions&) {
    throw FatalError("there is no window under node: run with --headless");
}

}  // namespace platform
