#pragma once
// The host program's own small settings file, apart from the settings file
// of the program (whose format is fixed): what the window remembers between
// runs, such as whether the card panel is shown. It lives in the user's
// configuration folder, $XDG_CONFIG_HOME/varmolt/varmolt.conf (by default
// ~/.config/varmolt/varmolt.conf): lines of "name = value", "#" for comments.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct HostConfig {
    std::optional<bool> panel;  // nothing when no choice was ever made
};

// The file's place from the environment; empty when neither XDG_CONFIG_HOME
// nor HOME is set.
std::filesystem::path hostConfigPath();

// A missing or unreadable file, or a line it does not know, gives no choice.
HostConfig readHostConfig(const std::filesystem::path& file);

// Writes the choices made, keeping every other line of the file as it was
// (through a temporary file renamed into place). False with a message when
// it cannot.
bool writeHostConfig(const std::filesystem::path& file, const HostConfig& config, std::string& error);

}  // namespace platform
