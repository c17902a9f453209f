// Parses the command line, picks the backends once, builds the world and
// starts the program; every way out switches the card off first.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "disk/program_files.h"
#include "disk/recovery.h"
#include "platform/files/host_config.h"
#include "platform/host/last_resort.h"
#include "platform/host/memory.h"
#include "platform/host/suspension.h"
#include "platform/host/trace_file.h"
#include "platform/screen/window_options.h"
#include "platform/script/screen_text.h"
#include "platform/script/script_player.h"
#include "platform/setup/devices.h"
#include "platform/setup/run_config.h"
#include "platform/setup/run_options.h"
#include "platform/setup/start_folder.h"
#include "platform/text/visible_text.h"
#include "run/interface_ports.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "ui/world.h"

namespace {

namespace fs = std::filesystem;
using platform::RunOptions;

std::optional<std::string> readWhole(const std::string& path) {
    platform::FileError error;
    const auto bytes = platform::readHostFile(path, path, error);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// What the screen says of a failure nobody foresaw; stderr has the details.
constexpr const char* internalErrorText =
    "Interne fout: het programma stopt. De kaart is uitgeschakeld; de melding staat op stderr.";

// The report of a fatal error: `message` on stderr, `shown` on the screen in
// text mode; a window waits for a key or ten seconds so that it can be read.
// A text screen stays under the report: on the loading screen it names the
// file that was being loaded.
void reportFatal(World& w, const std::string& message, bool window, const std::string& shown) {
    platform::sayOnStderr(message);
    try {
        if (w.display.fb().mode == display::Mode::Text) {
            display::color(w.display, 15, 0);
            display::locate(w.display, 23, 1);
        } else {
            display::setMode(w.display, display::Mode::Text);
            display::color(w.display, 7, 0);
            display::locate(w.display, 1, 1);
        }
        display::print(w.display, platform::screenMessage(shown));
        if (window) {
            w.host.presentNow();
            w.host.pause(10);
            w.host.readKey();
        }
    } catch (const platform::RunEnd&) {
        // closed or stopped while the report was shown
    }
}

// A start that cannot go on: the message for stderr and the exit status.
struct StartFailure {
    int status;
    std::string message;
};

platform::Script readScript(const std::string& path) {
    const auto text = readWhole(path);
    if (!text) throw StartFailure{2, "the script " + path + " cannot be read"};
    std::string error;
    auto script = platform::parseScript(*text, path, error);
    if (!script) throw StartFailure{2, error};
    return std::move(*script);
}

platform::StartFolder startFolder(const RunOptions& o) {
    if (!o.dir.empty()) {
        if (!fs::is_directory(o.dir)) throw StartFailure{2, "the start directory " + o.dir + " does not exist"};
        return {.dir = o.dir, .copied = {}, .defaults = {}};
    }
    std::string error;
    auto places = platform::findStartFolderPlaces();
    places.settingsGiven = !o.settings.empty();
    auto start = platform::chooseStartFolder(places, error);
    if (!start) throw StartFailure{1, error};
    if (!start->copied.empty())
        platform::sayOnStderr("the start folder " + start->dir.string() + " was made ready with " +
                              std::to_string(start->copied.size()) + " start files");
    return std::move(*start);
}

void mapDrives(platform::Drives& drives, const platform::StartFolder& start, const RunOptions& o) {
    const fs::path& startDir = start.dir;
    drives.mapStart(startDir);
    if (!start.defaults.empty()) drives.mapStartDefaults(start.defaults);
    // A school's settings file, used where it lies.
    if (!o.settings.empty()) drives.fixStartFile("WUXBMODU.INI", o.settings);
    // A floppy drive is a folder of the start folder, holding a disk once it exists.
    drives.map('A', startDir / "A");
    drives.map('B', startDir / "B");
    drives.map('C', startDir);
    for (const auto& [letter, folder] : o.drives) drives.map(letter, folder);
    // What a save killed in an earlier run left beside the files goes.
    std::vector<fs::path> folders = {startDir, startDir / "A", startDir / "B"};
    for (const auto& [letter, folder] : o.drives) folders.emplace_back(folder);
    for (const fs::path& folder : folders)
        for (const std::string& name : platform::removeKilledWrites(folder))
            platform::sayOnStderr("removed " + (folder / name).string() + ", left by a write that was killed");
}

// A way out that cannot ask keeps the unsaved work in the start folder.
void keepUnsavedWork(World& w) noexcept {
    try {
        rescueUnsavedWork(w);
    } catch (...) {
        std::fputs("varmolt: the unsaved work could not be kept\n", stderr);
    }
}

// The work the last run here kept that way is named once, over the screen.
void tellRescuedWork(World& w) {
    const std::vector<std::string> files = takeRescuedWork(w);
    if (files.empty()) return;
    std::string names;
    for (const std::string& f : files) names += " " + f;
    platform::sayOnStderr("the last run kept its unsaved work in the start folder:" + names);
    w.host.setOverlay({rescuedWorkNotice(files), {"Verder"}, 0});
}

// The program from start-up to its end: the exit status. A run that fails
// switches the card off before it reports, as the report may stay up a while;
// one that a stop signal or a failure ends keeps the unsaved work first.
int runProgram(World& w, const RunOptions& o, platform::LastResort& lastResort) {
    try {
        tellRescuedWork(w);
        startUp(w);
        if (!o.load.empty()) {
            platform::FileError error;
            if (!loadStepProgramFromHost(w, o.load, error)) throw platform::FatalError(error.detail);
        }
        mainLoop(w);
    } catch (const platform::RunEnd& end) {
        // A stop signal (status 128 + the signal).
        if (end.status > 128) {
            lastResort.switchOff();
            keepUnsavedWork(w);
        }
        return end.status;
    } catch (const platform::FatalError& e) {
        lastResort.switchOff();
        keepUnsavedWork(w);
        reportFatal(w, e.what(), !o.headless, e.what());
        return 1;
    } catch (const std::bad_alloc&) {
        // Nothing more is allocated to say so.
        lastResort.switchOff();
        std::fputs("varmolt: out of memory; the card is switched off\n", stderr);
        return 1;
    } catch (const std::exception& e) {
        // not foreseen, but reported the same way
        lastResort.switchOff();
        keepUnsavedWork(w);
        reportFatal(w, std::string("Internal error: ") + e.what(), !o.headless, internalErrorText);
        return 1;
    } catch (...) {
        lastResort.switchOff();
        keepUnsavedWork(w);
        reportFatal(w, "Internal error", !o.headless, internalErrorText);
        return 1;
    }
    return 0;
}

int run(const RunOptions& o) {
    std::optional<platform::Script> script;
    if (!o.script.empty()) script = readScript(o.script);
    platform::TraceFile traceFile;
    if (std::string error; !o.trace.empty() && !traceFile.open(o.trace, error)) throw StartFailure{2, error};
    const platform::StartFolder start = startFolder(o);
    const fs::path& startDir = start.dir;

    // The devices, chosen once.
    std::optional<platform::Devices> devices;
    try {
        devices.emplace(o, startDir, traceFile, platform::openWindowBackend);
    } catch (const platform::FatalError& e) {
        throw StartFailure{1, e.what()};
    }
    platform::Drives drives(*devices->host);
    mapDrives(drives, start, o);
    World w(*devices->host, *devices->card, *devices->lpt, drives);
    w.commandLine = o.dosArgument;
    // What a close of the window would lose, for its question.
    devices->host->setUnsavedWork([&w] { return unsavedWork(w); });
    // The way out switches off the ports the settings name at that moment.
    devices->card->useAddresses([&w] { return cardAddresses(w); });
    devices->view.arrow = [&w] { return std::pair<double, double>(w.pointer.x, w.pointer.y); };

    std::unique_ptr<platform::ScriptPlayer> player;
    if (script) {
        platform::ScriptDevices scripted{devices->card.get(), devices->lpt.get(),
                                         [&w] { return std::pair<double, double>(w.pointer.x, w.pointer.y); },
                                         !keysOnly(o.dosArgument), &devices->view};
        if (std::string problem = platform::checkScript(*script, scripted); !problem.empty())
            throw StartFailure{2, problem};
        player = std::make_unique<platform::ScriptPlayer>(std::move(*script), scripted, o.headless, o.scriptTimeout);
        devices->host->addTraceListener([p = player.get()](const platform::TraceEvent& e) { p->traced(e); });
        devices->play(player.get());
    }

    platform::LastResort lastResort(*devices->host, [&devices] { devices->card->switchOffNow(); });
    // A lost display ends the process from inside the window system's library.
    lastResort.setRescue([&w] { keepUnsavedWork(w); });
    const platform::Suspension suspension(
        *devices->host, [&devices] { devices->card->switchOffForAWhile(); }, [&devices] { devices->card->putBack(); });
    int status = runProgram(w, o, lastResort);
    lastResort.switchOff();
    devices->host->setUnsavedWork({});
    devices->play(nullptr);
    if (player) status = player->finish(status);
    // A headless run (a class being graded) never passes on the wrong card.
    if (o.headless && devices->noBoardChosen()) {
        platform::sayOnStderr("no board was set up: the run went on with the virtual card");
        if (status == 0) status = 1;
    }
    // A trace cut short is a failed run, for whoever checks it by its status.
    if (traceFile.failed()) {
        platform::sayOnStderr("the trace file " + o.trace + " could not be written");
        if (status == 0) status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    platform::returnFreedMemory();
    std::string error;
    // The school's defaults, then the user's, then the command line.
    std::vector<std::string> problems;
    const auto args = platform::argumentsWithConfig(std::vector<std::string>(argv + 1, argv + argc),
                                                    platform::schoolConfigFile, platform::hostConfigPath(),
                                                    platform::loginName(), problems);
    for (const std::string& p : problems) platform::sayOnStderr(p + " (left out)");
    const auto options = platform::parseRunOptions(args, error);
    if (!options) {
        platform::sayOnStderr(error);
        std::fputs(platform::runUsage(), stderr);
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
    try {
        return run(*options);
    } catch (const StartFailure& f) {
        platform::sayOnStderr(f.message);
        return f.status;
    }
}
