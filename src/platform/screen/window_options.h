#pragma once
// How the window opens: what the command line says of it.

#include <filesystem>
#include <memory>

namespace platform {

struct Backend;

struct WindowOptions {
    bool fullScreen = false;
    // The card panel beside the screen at the start.
    bool panelShown = true;
    // The window holds the mouse from a click on the screen on (relative
    // motion) rather than letting the arrow follow it.
    bool captureMouse = false;
    // Where F12 remembers whether the panel is shown ("": nowhere).
    std::filesystem::path configFile;
};

// Opens the window this build has (the SDL window on the desktop, the page's
// canvas in a browser); throws FatalError when it cannot. The devices it is
// shown (Backend::show) appear in it; it plays a script it is given
// (Backend::play).
std::unique_ptr<Backend> openWindowBackend(const WindowOptions& options);

}  // namespace platform
