// Moving programs between memory and the files of the current drive.

#include <cctype>
#include <fstream>
#include <iterator>

#include "disk/program_files.h"
#include "display/display.h"
#include "world.h"

namespace {

void showLoading(World& w, float count) {
    display::Display& d = w.display;
    display::locate(d, 16, 23);
    display::print(d, "Stappen : ", display::End::Stay);
    display::printNumber(d, count);
    display::locate(d, 18, 23);
    display::print(d, "Laden stap :     ");
}

void showItemNumber(World& w, int n) {
    display::locate(w.display, 18, 35);
    display::printNumber(w.display, static_cast<float>(n));
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool refuseName(const std::string& name, std::string& error) {
    error = "\"" + name + "\" is not a program name of 1 to 8 letters and digits";
    return false;
}

}  // namespace

std::string stepProgramFileName(const World& w) { return w.program.name + ".PRG"; }

std::string robotProgramFileName(const World& w) { return w.program.name.substr(0, 8) + ".ROB"; }

bool writeStepProgramFile(World& w, std::string& error) {
    if (!isPlainName(w.program.name)) return refuseName(w.program.name, error);
    w.program.stepCount = static_cast<float>(programLength(w.program));
    const std::string file = stepProgramFileName(w);
    std::string why;
    if (w.drives.write(file, stepProgramText(w.program), why)) return true;
    error = why;
    return false;
}

bool readStepProgramFile(World& w, std::string& error) {
    const std::string file = stepProgramFileName(w);
    if (!isPlainName(w.program.name)) return refuseName(w.program.name, error);
    std::string why;
    const auto bytes = w.drives.read(file, why);
    if (!bytes) {
        error = why;
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!parseStepProgram(text, file, w.program, error)) return false;
    showLoading(w, w.program.stepCount);
    for (int s = 1; s <= static_cast<int>(w.program.stepCount); ++s) showItemNumber(w, s);
    return true;
}

bool writeRobotProgramFile(World& w, std::string& error) {
    const std::string name = w.program.name.substr(0, 8);
    if (!isPlainName(name)) return refuseName(name, error);
    const std::string file = robotProgramFileName(w);
    std::string why;
    if (!w.drives.write(file, robotProgramText(w.robotProgram), why)) {
        error = why;
        return false;
    }
    for (int r = 1; r <= static_cast<int>(w.robotProgram.rowCount); ++r) showItemNumber(w, r);
    return true;
}

bool readRobotProgramFile(World& w, std::string& error) {
    const std::string name = w.program.name.substr(0, 8);
    if (!isPlainName(name)) return refuseName(name, error);
    const std::string file = robotProgramFileName(w);
    std::string why;
    const auto bytes = w.drives.read(file, why);
    if (!bytes) {
        error = why;
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!parseRobotProgram(text, file, w.robotProgram, error)) return false;
    showLoading(w, w.robotProgram.rowCount);
    for (int r = 1; r <= static_cast<int>(w.robotProgram.rowCount); ++r) showItemNumber(w, r);
    return true;
}

bool loadStepProgramFromHost(World& w, const std::filesystem::path& file, std::string& error) {
    error = file.string() + ": the file cannot be read";
    // A folder opens as a stream on Linux, but reading it fails.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return false;
    }
    if (in.bad()) return false;
    error.clear();
    if (!parseStepProgram(bytes, file.filename().string(), w.program, error)) return false;
    const std::string base = upper(file.stem().string());
    if (isPlainName(base)) w.program.name = base;
    return true;
}
