// Parses the command line, picks the backends once, builds the world and
// starts the program; every way out switches the card off first.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "disk/program_files.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/screen_text.h"
#include "platform/headless/script_player.h"
#include "platform/setup/run_options.h"
#include "platform/setup/start_folder.h"
#include "platform/visible_text.h"
#include "platform/sdl/window.h"
#include "platform/trace_file.h"
#include "run/interface_ports.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "ui/world.h"

namespace {

namespace fs = std::filesystem;
using platform::RunOptions;

// The backend the host is built on. The window is opened after the host
// (it needs the virtual card, which needs the host), so this one forwards to
// the backend chosen later; in a window it also plays the script.
struct RunBackend : platform::Backend {
    double now() override { return to->now(); }
    double startOfDay() override { return to->startOfDay(); }
    void service(platform::Host& host) override {
        to->service(host);
        if (player) player->service(host);
    }
    void present(const platform::Framebuffer& fb) override { to->present(fb); }
    void idle(platform::Host& host, double until) override {
        if (player) {
            player->idle();
            if (auto deadline = player->nextDeadline()) until = std::min(until, *deadline);
        }
        to->idle(host, until);
    }
    void startTone(double hz, double seconds) override { to->startTone(hz, seconds); }
    void elapse(platform::Host& host, double seconds) override { to->elapse(host, seconds); }

    platform::Backend* to = nullptr;
    platform::ScriptPlayer* player = nullptr;  // a script played into a window
};

// The card as the program sees it: it remembers whether the program ever
// wrote to it. A run that ends before the settings gave the port addresses
// (and so before any write) leaves the card alone rather than write to
// address 0.
struct WatchedCard : platform::Card {
    explicit WatchedCard(platform::Card& card) : card(card) {}
    uint8_t read(platform::CardPort port, int address) override { return card.read(port, address); }
    void write(platform::CardPort port, int address, uint8_t value) override {
        written = true;
        card.write(port, address, value);
    }
    std::string refusedPort(int address) const override { return card.refusedPort(address); }
    platform::Card& card;
    bool written = false;
};

// The host a signal ends the run of; set before the handlers are installed.
platform::Host* signalledHost = nullptr;

void onSignal(int sig) { signalledHost->requestStop(128 + sig); }

std::optional<std::string> readWhole(const std::string& path) {
    platform::FileError error;
    const auto bytes = platform::readHostFile(path, path, error);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// The report of a fatal error: on stderr, and on the screen in text mode; a
// window waits for a key or ten seconds so that it can be read. A text screen
// stays under the report: on the loading screen it names the file that was
// being loaded.
void reportFatal(World& w, const std::string& message, bool window) {
    std::fprintf(stderr, "varmolt: %s\n", platform::visibleMessage(message).c_str());
    try {
        if (w.display.fb().mode == display::Mode::Text) {
            display::color(w.display, 15, 0);
            display::locate(w.display, 23, 1);
        } else {
            display::setMode(w.display, display::Mode::Text);
            display::color(w.display, 7, 0);
            display::locate(w.display, 1, 1);
        }
        display::print(w.display, platform::screenMessage(message));
        if (window) {
            w.host.presentNow();
            w.host.pause(10);
            w.host.readKey();
        }
    } catch (const platform::RunEnd&) {
        // closed or stopped while the report was shown
    }
}

void switchOffSafely(World& w, const WatchedCard& card) {
    if (!card.written && w.settings.digitalPort == 0 && w.settings.analogPort == 0) return;
    try {
        switchOff(w);
    } catch (...) {
        // nothing below the card's ports is expected to throw; the run ends anyway
    }
}

int run(const RunOptions& o) {
    std::optional<platform::Script> script;
    if (!o.script.empty()) {
        auto text = readWhole(o.script);
        if (!text) {
            std::fprintf(stderr, "varmolt: the script %s cannot be read\n", o.script.c_str());
            return 2;
        }
        std::string error;
        script = platform::parseScript(*text, o.script, error);
        if (!script) {
            std::fprintf(stderr, "varmolt: %s\n", platform::visibleMessage(error).c_str());
            return 2;
        }
    }

    platform::TraceFile traceFile;
    if (!o.trace.empty()) {
        std::string error;
        if (!traceFile.open(o.trace, error)) {
            std::fprintf(stderr, "varmolt: %s\n", error.c_str());
            return 2;
        }
    }

    fs::path startDir = o.dir;
    if (startDir.empty()) {
        std::string error;
        const auto start = platform::chooseStartFolder(platform::findStartFolderPlaces(), error);
        if (!start) {
            std::fprintf(stderr, "varmolt: %s\n", platform::visibleMessage(error).c_str());
            return 1;
        }
        startDir = start->dir;
        if (!start->copied.empty())
            std::fprintf(stderr, "varmolt: the start folder %s was made ready with %zu start files\n",
                         platform::visibleMessage(startDir.string()).c_str(), start->copied.size());
    } else if (!fs::is_directory(startDir)) {
        std::fprintf(stderr, "varmolt: the start directory %s does not exist\n", startDir.string().c_str());
        return 2;
    }

    // The backend, chosen once.
    platform::HeadlessBackend* headless = nullptr;
    std::unique_ptr<platform::Backend> backend;
    if (o.headless) {
        auto b = std::make_unique<platform::HeadlessBackend>(platform::HeadlessOptions{.realtime = o.realtime});
        headless = b.get();
        backend = std::move(b);
    }
    RunBackend runBackend;
    runBackend.to = backend.get();
    platform::Host host(runBackend);
    if (traceFile.isOpen()) host.setTraceSink([&traceFile](const std::string& line) { traceFile.write(line); });

    std::unique_ptr<platform::Card> realCard;
    std::unique_ptr<platform::VirtualCard> virtualCard;
    std::unique_ptr<platform::Lpt> lpt;
    try {
        if (o.card == RunOptions::CardKind::DevPort) {
            realCard = platform::openDevPortCard(host, o.cardPath);
            host.setRealCardPolling(true);
        } else {
            virtualCard = std::make_unique<platform::VirtualCard>(host);
        }
        switch (o.lpt) {
        case RunOptions::LptKind::Spool:
            lpt = platform::openSpoolLpt(host, o.lptTarget.empty() ? (startDir / "LPT1.PRN").string() : o.lptTarget);
            break;
        case RunOptions::LptKind::Device: lpt = platform::openDeviceLpt(host, o.lptTarget); break;
        case RunOptions::LptKind::Queue: lpt = platform::openQueueLpt(host, o.lptTarget); break;
        }
        if (!headless) {
            platform::WindowOptions options;
            options.card = virtualCard.get();
            backend = platform::openWindowBackend(options);
            runBackend.to = backend.get();
        }
    } catch (const platform::FatalError& e) {
        std::fprintf(stderr, "varmolt: %s\n", platform::visibleMessage(e.what()).c_str());
        return 1;
    }
    WatchedCard card(realCard ? *realCard : static_cast<platform::Card&>(*virtualCard));

    platform::Drives drives(host);
    drives.mapStart(startDir);
    // A floppy drive is a folder of the start folder, holding a disk once it exists.
    drives.map('A', startDir / "A");
    drives.map('B', startDir / "B");
    drives.map('C', startDir);
    for (const auto& [letter, folder] : o.drives) drives.map(letter, folder);
    World w(host, card, *lpt, drives);
    w.commandLine = o.dosArgument;

    std::unique_ptr<platform::ScriptPlayer> player;
    if (script) {
        platform::ScriptDevices devices{virtualCard.get(), lpt.get(),
                                        [&w] { return std::pair<double, double>(w.pointer.x, w.pointer.y); },
                                        !keysOnly(o.dosArgument)};
        if (std::string problem = platform::checkScript(*script, devices); !problem.empty()) {
            std::fprintf(stderr, "varmolt: %s\n", platform::visibleMessage(problem).c_str());
            return 2;
        }
        player = std::make_unique<platform::ScriptPlayer>(std::move(*script), devices, o.headless, o.scriptTimeout);
        host.addTraceListener([p = player.get()](const platform::TraceEvent& e) { p->traced(e); });
        if (headless)
            headless->setPlayer(player.get());
        else
            runBackend.player = player.get();
    } else if (headless) {
        headless->setEndWhenWaiting(true);
    }

    signalledHost = &host;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    int status = 0;
    try {
        startUp(w);
        if (!o.load.empty()) {
            platform::FileError error;
            if (!loadStepProgramFromHost(w, o.load, error)) throw platform::FatalError(error.detail);
        }
        mainLoop(w);
    } catch (const platform::RunEnd& end) {
        status = end.status;
    } catch (const platform::FatalError& e) {
        reportFatal(w, e.what(), !o.headless);
        status = 1;
    } catch (const std::exception& e) {
        // not foreseen, but reported the same way, and the card goes off
        reportFatal(w, std::string("Internal error: ") + e.what(), !o.headless);
        status = 1;
    }
    switchOffSafely(w, card);
    if (player) status = player->finish(status);
    if (traceFile.failed()) std::fprintf(stderr, "varmolt: the trace file %s could not be written\n", o.trace.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = platform::parseRunOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "varmolt: %s\n%s", error.c_str(), platform::runUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(platform::runUsage(), stdout);
        return 0;
    }
    if (options->version) {
        std::puts("varmolt " VARMOLT_VERSION);
        return 0;
    }
    return run(*options);
}
