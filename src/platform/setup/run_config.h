#pragma once
// The school's and the user's defaults for the command line: lines of
// "name = value" in /etc/varmolt/varmolt.conf (the administrator's) and in
// the user's ~/.config/varmolt/varmolt.conf ($XDG_CONFIG_HOME/varmolt),
// read in that order before the command line, so that the user's file wins
// over the school's and the command line over both. "#" starts a comment.
//
//   card = virtual | devport[:PATH] | firmata[:DEVICE][@BAUD][,map=FILE]
//   lpt = arm[:FILE] | spool[:FILE] | device:PATH | lp[:QUEUE] | pdf[:FILE]
//   panel = on | off
//   dir = FOLDER                the start folder
//   A = FOLDER (B, C)           a drive; %u in it is the user's login name
//   settings = FILE             a settings file used in place, never written
//
// A line that is not one of these, or whose value the command line would
// refuse, is named with its file and line and left out.

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The options the file's lines stand for, as command-line arguments
// ("--card", "firmata:/dev/ttyACM0"), in the file's order. A missing file
// gives none; each bad line is a message "FILE:LINE: ..." in `problems`.
// `login` replaces %u in folders.
std::vector<std::string> configArguments(const std::filesystem::path& file, const std::string& login,
                                         std::vector<std::string>& problems);

// The arguments a run is started with: the school's file, then the user's,
// then the command line.
std::vector<std::string> argumentsWithConfig(const std::vector<std::string>& commandLine,
                                             const std::filesystem::path& schoolFile,
                                             const std::filesystem::path& userFile, const std::string& login,
                                             std::vector<std::string>& problems);

// The school's file, and the user's login name from the password database.
inline constexpr const char* schoolConfigFile = "/etc/varmolt/varmolt.conf";
std::string loginName();

}  // namespace platform
