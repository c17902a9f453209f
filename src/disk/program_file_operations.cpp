// Moving programs between memory and the files of the current drive.

#include <optional>

#include "disk/program_files.h"
#include "display/display.h"
#include "ui/key_effects.h"
#include "ui/world.h"

namespace {

// Each item number in turn, where the loading screen counts them.
void showItemNumbers(World& w, float count) {
    for (int n = 1; n <= static_cast<int>(count); ++n) {
        display::locate(w.display, 18, 35);
        display::printNumber(w.display, static_cast<float>(n));
    }
}

void showLoaded(World& w, float count) {
    display::Display& d = w.display;
    display::printAt(d, 16, 23, "Stappen : ", display::End::Stay);
    display::printNumber(d, count);
    display::printAt(d, 18, 23, "Laden stap :     ");
    showItemNumbers(w, count);
}

bool refuseName(const std::string& name, std::string& error) {
    error = "\"" + name + "\" is not a DOS file name";
    return false;
}

// The drive's report is the message; `error` is left alone on success.
bool writeFile(World& w, const std::string& file, const std::string& text, std::string& error) {
    std::string why;
    if (w.drives.write(file, text, why)) return true;
    error = why;
    return false;
}

std::optional<std::string> readFile(World& w, const std::string& file, std::string& error) {
    std::string why;
    const auto bytes = w.drives.read(file, why);
    if (!bytes) {
        error = why;
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

std::string stepProgramFileName(const World& w) { return w.program.name + ".PRG"; }

std::string robotProgramFileName(const World& w) { return w.program.name.substr(0, 8) + ".ROB"; }

bool writeStepProgramFile(World& w, std::string& error) {
    if (!platform::isDosName(w.program.name)) return refuseName(w.program.name, error);
    w.program.stepCount = static_cast<float>(programLength(w.program));
    return writeFile(w, stepProgramFileName(w), stepProgramText(w.program), error);
}

bool readStepProgramFile(World& w, std::string& error) {
    if (!platform::isDosName(w.program.name)) return refuseName(w.program.name, error);
    const std::string file = stepProgramFileName(w);
    const auto text = readFile(w, file, error);
    if (!text || !parseStepProgram(*text, file, w.program, error)) return false;
    showLoaded(w, w.program.stepCount);
    return true;
}

bool writeRobotProgramFile(World& w, std::string& error) {
    const std::string name = w.program.name.substr(0, 8);
    if (!platform::isDosName(name)) return refuseName(name, error);
    if (!writeFile(w, robotProgramFileName(w), robotProgramText(w.robotProgram), error)) return false;
    showItemNumbers(w, w.robotProgram.rowCount);
    return true;
}

bool readRobotProgramFile(World& w, std::string& error) {
    const std::string name = w.program.name.substr(0, 8);
    if (!platform::isDosName(name)) return refuseName(name, error);
    if (!readRobotProgram(w, robotProgramFileName(w), w.robotProgram, error)) return false;
    showLoaded(w, w.robotProgram.rowCount);
    return true;
}

bool readRobotProgram(World& w, const std::string& file, RobotProgram& p, std::string& error) {
    const auto text = readFile(w, file, error);
    return text && parseRobotProgram(*text, file, p, error);
}

bool loadStepProgramFromHost(World& w, const std::filesystem::path& file, std::string& error) {
    std::string why;
    const auto read = platform::readHostFile(file, file.filename().string(), why);
    if (!read) {
        error = file.string() + ": the file cannot be read (" + why.substr(0, why.find(':')) + ")";
        return false;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(read->data()), read->size());
    error.clear();
    if (!parseStepProgram(bytes, file.filename().string(), w.program, error)) return false;
    const std::string base = upperCased(file.stem().string());
    if (platform::isDosName(base)) w.program.name = base;
    return true;
}
