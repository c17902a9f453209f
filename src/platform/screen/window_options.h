#pragma once
// How the window opens: what the command line says of it.

#include <filesystem>

namespace platform {

struct WindowOptions {
    bool fullScreen = false;
    // The card panel beside the screen at the start.
    bool panelShown = true;
    // Where F12 remembers whether the panel is shown ("": nowhere).
    std::filesystem::path configFile;
};

}  // namespace platform
