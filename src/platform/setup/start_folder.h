#pragma once
// Where a run starts when no --dir is given. The program was always started
// in a folder that holds its settings file and pictures; a folder that holds
// the settings file is still taken as it is. Otherwise, as for an installed
// program started from the desktop menu, the run starts in the user's own
// folder ($XDG_DATA_HOME/varmolt), which is made ready from the installed
// start files: files that are missing are copied, files that are there are
// never touched.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct StartFolderPlaces {
    std::filesystem::path current;   // the current folder
    std::filesystem::path user;      // the user's own folder; empty when there is no home
    std::filesystem::path defaults;  // the installed start files; empty when none were found
    bool settingsGiven = false;      // a settings file is used in place (--settings)
};

struct StartFolder {
    std::filesystem::path dir;
    std::vector<std::string> copied;  // files made ready in the user's folder by this call
    // The installed start files, read where the user's folder lacks one;
    // empty for a folder that was found ready.
    std::filesystem::path defaults;
};

// The places as this process finds them: the environment ($XDG_DATA_HOME,
// $HOME), the folder the program is installed in (its start files in
// ../share/varmolt beside bin/, or start/ beside a program in its build
// folder).
StartFolderPlaces findStartFolderPlaces();

// The start folder, made ready when it is the user's. On failure an empty
// optional and a message naming the folder.
std::optional<StartFolder> chooseStartFolder(const StartFolderPlaces& places, std::string& error);

// The name of a settings file in `folder` (any case, as the drives look names
// up), or empty.
std::filesystem::path settingsFileIn(const std::filesystem::path& folder);

}  // namespace platform
