// Moving programs between memory and the files of the current drive.

#include <optional>

#include "disk/program_files.h"
#include "display/display.h"
#include "ui/key_effects.h"
#include "ui/world.h"

namespace {

// Each item number in turn, where the loading screen counts them.
void showItemNumbers(World& w, float count) {
    // The cast drops any fraction of the count. Each number is drawn at the same spot as the one
    // before, and a count of 0 draws nothing.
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

// Always returns false, so a caller can return the refusal directly. The line is 0 because no file
// has been opened yet.
bool refuseName(const std::string& name, const char* extension, platform::FileError& error) {
    error = {platform::FileFault::BadName, name + extension, 0, "\"" + name + "\" is not a DOS file name"};
    return false;
}

std::optional<std::string> readFile(World& w, const std::string& file, platform::FileError& error) {
    const auto bytes = w.drives.read(file, error);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

std::string stepProgramFileName(const World& w) { return w.program.name + ".PRG"; }

// Names that share their first 8 characters share one robot file: ROBOTPROEF and ROBOTPROG both
// give ROBOTPRO.ROB.
std::string robotProgramFileName(const World& w) { return w.program.name.substr(0, 8) + ".ROB"; }

bool writeStepProgramFile(World& w, platform::FileError& error) {
    if (!platform::isDosName(w.program.name)) return refuseName(w.program.name, ".PRG", error);
    w.program.stepCount = static_cast<float>(programLength(w.program));
    const std::string text = stepProgramText(w.program);
    if (!w.drives.writeNew(stepProgramFileName(w), text, error)) return false;
    // Set only after the write succeeded, so a failed save leaves the program counted as unsaved.
    w.savedStepText = text;
    return true;
}

bool readStepProgramFile(World& w, platform::FileError& error) {
    if (!platform::isDosName(w.program.name)) return refuseName(w.program.name, ".PRG", error);
    const std::string file = stepProgramFileName(w);
    const auto text = readFile(w, file, error);
    if (!text || !parseStepProgram(*text, file, w.program, error)) return false;
    // Made anew from the program instead of kept from the file: a file with commas or other
    // spacing loads to the same program, but its own bytes would differ from the text
    // unsavedPrograms compares and so count as unsaved work.
    w.savedStepText = stepProgramText(w.program);
    showLoaded(w, w.program.stepCount);
    return true;
}

bool writeRobotProgramFile(World& w, platform::FileError& error) {
    // The cut comes before the check, so a longer name is judged only by the part that reaches the
    // file name.
    const std::string name = w.program.name.substr(0, 8);
    if (!platform::isDosName(name)) return refuseName(name, ".ROB", error);
    const std::string text = robotProgramText(w.robotProgram);
    if (!w.drives.writeNew(robotProgramFileName(w), text, error)) return false;
    w.savedRobotText = text;
    // The file is already written whole here; the numbers only count its rows on the screen.
    showItemNumbers(w, w.robotProgram.rowCount);
    return true;
}

bool readRobotProgramFile(World& w, platform::FileError& error) {
    const std::string name = w.program.name.substr(0, 8);
    if (!platform::isDosName(name)) return refuseName(name, ".ROB", error);
    if (!readRobotProgram(w, robotProgramFileName(w), w.robotProgram, error)) return false;
    w.savedRobotText = robotProgramText(w.robotProgram);
    showLoaded(w, w.robotProgram.rowCount);
    return true;
}

bool readRobotProgram(World& w, const std::string& file, RobotProgram& p, platform::FileError& error) {
    const auto text = readFile(w, file, error);
    return text && parseRobotProgram(*text, file, p, error);
}

bool loadStepProgramFromHost(World& w, const std::filesystem::path& file, platform::FileError& error) {
    const auto read = platform::readHostFile(file, file.filename().string(), error);
    if (!read) {
        // Only the part of the detail before its first colon is kept; without a colon, find gives
        // npos and the whole detail stays.
        error.detail = file.string() + ": the file cannot be read (" + error.detail.substr(0, error.detail.find(':')) +
                       ")";
        return false;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(read->data()), read->size());
    // A file given on the command line is told by its host path.
    if (!parseStepProgram(bytes, file.string(), w.program, error)) {
        // The parser put the full host path here; the bare file name replaces it, while the detail
        // keeps the path.
        error.file = file.filename().string();
        return false;
    }
    // A file proef1.prg gives PROEF1; a base that is no DOS name leaves the earlier program name
    // in place.
    const std::string base = upperCased(file.stem().string());
    if (platform::isDosName(base)) w.program.name = base;
    w.savedStepText = stepProgramText(w.program);
    return true;
}

UnsavedWork unsavedPrograms(const World& w) {
    // Work is compared as file text, so a change the file would not hold, such as an increment on
    // a step that is not Verhoog, does not count.
    const std::string step = stepProgramText(w.program), robot = robotProgramText(w.robotProgram);
    return {step != w.savedStepText && step != stepProgramText(StepProgram{}),
            robot != w.savedRobotText && robot != robotProgramText(RobotProgram{})};
}

std::vector<std::string> unsavedWork(const World& w) {
    std::vector<std::string> lines;
    const UnsavedWork unsaved = unsavedPrograms(w);
    if (unsaved.step) lines.push_back("het stappenprogramma" + (w.program.name.empty() ? "" : " " + w.program.name));
    if (unsaved.robot) lines.push_back("het robotprogramma");
    return lines;
}
