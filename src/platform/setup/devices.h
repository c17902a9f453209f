#pragma once
// The one place that chooses and opens the run's devices from its options:
// the screen (a window, or the headless backend), the host over it, the card
// and the printer port behind their wrappers, and the window's view of them.
// A new kind of card or printer port is one more case here.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/card.h"
#include "platform/devices/lpt.h"
#include "platform/headless/headless_backend.h"
#include "platform/host/host.h"
#include "platform/host/trace_file.h"
#include "platform/panel/device_view.h"
#include "platform/screen/window_options.h"
#include "platform/setup/run_options.h"
#include "platform/timeline/live.h"

namespace platform {

// What takes a run's printouts: a printer of the kind and target, with the
// virtual arm in front of it or not. Without --lpt the virtual card brings
// the arm, and a run in a window prints to `defaultQueue()` when it names a
// queue, else (and always headless) to LPT1.PRN; a queue not named is the
// default one, named for the panel.
struct PrinterChoice {
    RunOptions::LptKind kind;  // Spool, Device, Queue or Pdf
    std::string target;        // "" the start folder's LPT1.PRN / LPT1.PDF
    bool arm = false;
};
PrinterChoice choosePrinter(const RunOptions& options, bool window, const std::function<std::string()>& defaultQueue);

// Opens the window (the SDL backend's openWindowBackend): main hands it in,
// so that only the executable links the window.
using WindowOpener = std::function<std::unique_ptr<Backend>(const WindowOptions&)>;

struct Devices {
    // Opens what the options name, the card and the printer port first (so
    // that a card that cannot be opened never opens a window); the trace, when
    // open, receives every line. Throws FatalError with a clear message.
    Devices(const RunOptions& options, const std::filesystem::path& startDir, TraceFile& trace,
            const WindowOpener& openWindow);
    ~Devices();
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    // A script played into the run, headless or in the window.
    void play(ScriptPlayer* player) { backend->play(player); }

    // Why the board the options name is not the card, shown over the
    // screen of a window run (before the card: it is made with it).
    Overlay cardNotice;
    std::vector<std::string> boardChoice;  // the boards it asks among, when it asks
    // The question among the boards was asked and no board is the card: it
    // is still waiting, or the board chosen could not be set up (the run is
    // on the virtual card). Choosing none is not counted.
    bool noBoardChosen() const;
    // Destroyed in the reverse order: the wrappers before their devices and
    // the host, the window last but for the live diagram, which the host and
    // the window draw from.
    std::unique_ptr<timeline::LivePanel> timeline;  // the last seconds of the run, over the card panel
    std::unique_ptr<CardDevice> cardDevice;
    std::unique_ptr<LptDevice> lptDevice;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<Host> host;
    std::unique_ptr<Card> card;
    std::unique_ptr<Lpt> lpt;
    DeviceView view;
    int inputsHook = -1;  // the live diagram's look at the card's inputs at every poll
};

}  // namespace platform
