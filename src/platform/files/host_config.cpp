#include "platform/files/host_config.h"

#include "platform/files/drives.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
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

std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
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
    for (const std::string& line : linesOf(file)) {
        std::string value;
        if (nameOf(line, &value) != "panel") continue;
        if (value == "on") config.panel = true;
        else if (value == "off") config.panel = false;
    }
    return config;
}

bool writeHostConfig(const fs::path& file, const HostConfig& config, std::string& error) {
    if (file.empty()) {
        error = "no place for the settings of the window (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    std::vector<std::string> lines = linesOf(file);
    if (config.panel) {
        const std::string line = std::string("panel = ") + (*config.panel ? "on" : "off");
        std::vector<std::string> kept;
        bool written = false;
        for (std::string& l : lines) {
            if (nameOf(l) != "panel") kept.push_back(std::move(l));
            else if (!written) kept.push_back(line), written = true;
        }
        if (!written) kept.push_back(line);
        lines.swap(kept);
    }
    std::string text;
    for (const std::string& l : lines) text += l + '\n';
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (const int e = writeHostFile(file, text); e != 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(e);
        return false;
    }
    return true;
}

}  // namespace platform
