/*
 * Settles which folder a run works in and makes the user's own folder ready for it. One step
 * gathers three candidate places from the process and its environment; a second step picks among
 * them and is the only one that writes to disk. The choice rests on one test, whether a folder
 * holds a settings file. The two steps are apart, so a caller can alter the places, such as
 * setting settingsGiven, before the choice is made.
 */
#include "platform/setup/start_folder.h"

#include "platform/files/drives.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* settingsName = "WUXBMODU.INI";

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

// Tries XDG_DATA_HOME, then HOME, then the password database, and gives an empty path when none
// names a home. chooseStartFolder turns that empty path into its error message.
fs::path userFolder() {
    // The base directory rules want an absolute $XDG_DATA_HOME; any
    // other value is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "varmolt";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !*home) return {};
    return fs::path(home) / ".local" / "share" / "varmolt";
}

// The folder is found from the running program itself, so neither the current folder nor PATH
// matters: /usr/bin/x leads to /usr/share/varmolt first, then /usr/bin/start. A candidate counts
// only if it holds a settings file.
fs::path installedStartFiles() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path bin = exe.parent_path();
    for (const fs::path& candidate : {bin.parent_path() / "share" / "varmolt", bin / "start"})
        if (!settingsFileIn(candidate).empty()) return candidate;
    return {};
}

}  // namespace

fs::path settingsFileIn(const fs::path& folder) {
    std::error_code ec;
    // A folder that is missing or cannot be read sets ec, which ends the loop without an
    // exception, so the caller sees the same empty path as for a folder without settings. The path
    // returned keeps the spelling found on disk.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (upper(it->path().filename().string()) == settingsName && isRegularFile(it->path())) return it->path();
    return {};
}

StartFolderPlaces findStartFolderPlaces() {
    std::error_code ec;
    return StartFolderPlaces{.current = fs::current_path(ec), .user = userFolder(), .defaults = installedStartFiles()};
}

std::optional<StartFolder> chooseStartFolder(const StartFolderPlaces& places, std::string& error) {
    if (!settingsFileIn(places.current).empty())
        return StartFolder{.dir = places.current, .copied = {}, .defaults = {}};
    if (places.user.empty()) {
        error = "there is no settings file " + std::string(settingsName) +
                " in the current folder and no home folder to keep one in; start with --dir FOLDER";
        return std::nullopt;
    }

    StartFolder start{.dir = places.user, .copied = {}, .defaults = places.defaults};
    std::error_code ec;
    fs::create_directories(places.user, ec);
    if (ec || !fs::is_directory(places.user)) {
        error = "the start folder " + places.user.string() +
                " cannot be made: " + (ec ? ec.message() : "it is not a folder");
        return std::nullopt;
    }
    if (places.defaults.empty()) return start;  // the start-up names what is missing

    // The settings file is the user's to change; the pictures stay where
    // they are installed.
    if (places.settingsGiven || !settingsFileIn(places.user).empty()) return start;
    const fs::path from = settingsFileIn(places.defaults);
    if (from.empty()) return start;
    // Whole or not at all: a full disk or a kill leaves no short file that
    // every later start would take as the user's, and a file another run
    // made meanwhile stays as it is.
    FileError readError;
    const auto bytes = readHostFile(from, settingsName, readError);
    const std::string_view text = bytes ? std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())
                                        : "";
    // When the read failed, e stays 0, so bytes must be tested as well before e may be taken as
    // success. EEXIST is no failure: the settings file is there, but this call did not make it,
    // and so it is left out of start.copied.
    const int e = bytes ? writeHostFile(places.user / settingsName, text, false, nullptr, true) : 0;
    if (!bytes || (e != 0 && e != EEXIST)) {
        error = "cannot copy " + from.string() + " into the start folder " + places.user.string() + ": " +
                (bytes ? writeFailureText(e) : readError.detail);
        return std::nullopt;
    }
    if (e == 0) start.copied.push_back(settingsName);
    std::sort(start.copied.begin(), start.copied.end());
    return start;
}

}  // namespace platform
