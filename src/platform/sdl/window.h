#pragma once
// The real window: SDL video, keyboard, mouse and speaker, and the card
// panel beside the screen.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/card.h"
#include "platform/host.h"
#include "platform/panel/panel_source.h"

namespace platform {

struct WindowOptions {
    bool fullScreen = false;
    // The virtual card, when it is the card in use: keys in the window set
    // its inputs and the title shows them.
    VirtualCard* card = nullptr;
    // The card panel's hold on the devices; none: no panel.
    const panel::PanelSource* panel = nullptr;
    bool panelShown = true;
    // Where F12 remembers whether the panel is shown ("": nowhere).
    std::filesystem::path configFile;
};

// Opens the window; throws FatalError with SDL's message when it cannot.
std::unique_ptr<Backend> openWindowBackend(const WindowOptions& options);

// Gives the window the virtual card when it is made after the window (the
// card needs the host, the host needs the window); nullptr for none.
void useVirtualCard(Backend& window, VirtualCard* card);

// Sets the virtual card's inputs from any thread: the window applies them at
// its next turn and wakes up for it. Does nothing when no window is open.
void postCardInputs(uint8_t digital, uint8_t analog);

}  // namespace platform
