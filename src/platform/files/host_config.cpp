#include "platform/files/host_config.h"

#include "platform/files/drives.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// "name = value": the name, or "" for a comment or another line.
std::string nameOf(const std::string& line, std::string* value = nullptr) {
    const std::string t = trimmed(line);
    if (t.empty() || t[0] == '#') return "";
    const size_t eq = t.find('=');
    if (eq == std::string::npos) return "";
    if (value) *value = trimmed(t.substr(eq + 1));
    return trimmed(t.substr(0, eq));
}

// Far more than any hand-written file of a few choices holds.
constexpr std::uintmax_t configLimit = 64 * 1024;

// The file's lines, read as every host file is (a regular file, bounded, no
// blocking open); nothing when it is missing or cannot be read, and then why.
std::optional<std::vector<std::string>> linesOf(const fs::path& file, FileError& error) {
    const auto bytes = readHostFile(file, file.filename().string(), error, configLimit);
    if (!bytes) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    for (const uint8_t b : *bytes) {
        if (b != '\n')
            line += char(b);
        else
            lines.push_back(std::move(line)), line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

fs::path hostConfigPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
    if (xdg && *xdg && xdg[0] == '/') return fs::path(xdg) / "varmolt" / "varmolt.conf";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".config" / "varmolt" / "varmolt.conf";
    return {};
}

HostConfig readHostConfig(const fs::path& file) {
    HostConfig config;
    if (file.empty()) return config;
    FileError ignored;
    for (const std::string& line : linesOf(file, ignored).value_or(std::vector<std::string>{})) {
        std::string value;
        if (nameOf(line, &value) != "panel") continue;
        if (value == "on")
            config.panel = true;
        else if (value == "off")
            config.panel = false;
    }
    return config;
}

bool writeHostConfig(const fs::path& file, const HostConfig& config, std::string& error) {
    if (file.empty()) {
        error = "no place for the settings of the window (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    // A file that is there but cannot be read is not written over: its
    // other lines would be lost, and a link to /dev/null stays one.
    FileError readError;
    std::vector<std::string> lines;
    if (auto read = linesOf(file, readError))
        lines = std::move(*read);
    else if (readError.fault != FileFault::NotFound && readError.fault != FileFault::NoDisk) {
        error = "the choice is not remembered in " + file.string() + ": " + readError.detail;
        return false;
    }
    if (config.panel) {
        const std::string line = std::string("panel = ") + (*config.panel ? "on" : "off");
        std::vector<std::string> kept;
        bool written = false;
        for (std::string& l : lines) {
            if (nameOf(l) != "panel")
                kept.push_back(std::move(l));
            else if (!written)
                kept.push_back(line), written = true;
        }
        if (!written) kept.push_back(line);
        lines.swap(kept);
    }
    std::string text;
    for (const std::string& l : lines) text += l + '\n';
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (const int e = writeHostFile(file, text); e != 0) {
        error = "cannot write " + file.string() + ": " + writeFailureText(e);
        return false;
    }
    return true;
}

}  // namespace platform
