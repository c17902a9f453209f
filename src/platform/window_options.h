#pragma once
// How the window opens: what the command line says of it.

namespace platform {

struct WindowOptions {
    bool fullScreen = false;
};

}  // namespace platform
