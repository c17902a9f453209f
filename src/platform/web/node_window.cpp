// Under node there is no page to show a window in.

#include "platform/host/host.h"
#include "platform/screen/window_options.h"

namespace platform {

std::unique_ptr<Backend> openWindowBackend(const WindowOptions&) {
    throw FatalError("there is no window under node: run with --headless");
}

}  // namespace platform
