/*
 * Writes unsaved programs to numbered files in the start folder and passes their names on through
 * a list file beside them. rescueUnsavedWork makes the files first and then adds their names to
 * the list; takeRescuedWork reads that list back and removes it, and rescuedWorkNotice turns the
 * names into the text to show. Failures to write go to stderr.
 */
#include "disk/recovery.h"

#include <cstdio>

#include "disk/program_files.h"
#include "platform/text/visible_text.h"
#include "ui/world.h"

namespace {

// The list of the rescued files, in the start folder beside them.
constexpr const char* listName = "HERSTEL.LST";
constexpr int mostFiles = 999;

// Up to 999 the name is 12 characters, as in HERST001.PRG, which fits the buffer and is the length
// takeRescuedWork checks for.
std::string numbered(int n, const char* extension) {
    char name[16];
    std::snprintf(name, sizeof name, "HERST%03d.%s", n, extension);
    return name;
}

// Writes `text` under the first free name; "" when none could be made.
std::string writeFree(World& w, const std::string& text, const char* extension) {
    for (int n = 1; n <= mostFiles; ++n) {
        const std::string name = numbered(n, extension);
        platform::FileError error;
        if (w.drives.writeStartNew(name, text, error)) return name;
        // Only a taken name is worth another try; any other error ends the search at once. The
        // extensions count separately, so HERST001.PRG does not block HERST001.ROB.
        if (error.fault != platform::FileFault::Exists) {
            platform::sayOnStderr("the unsaved work could not be kept: " + error.detail);
            return "";
        }
    }
    platform::sayOnStderr(
        std::string("the unsaved work could not be kept: no free name HERST001 to HERST999 in the start folder"));
    return "";
}

}  // namespace

std::vector<std::string> rescueUnsavedWork(World& w) {
    std::vector<std::string> files;
    const UnsavedWork unsaved = unsavedPrograms(w);
    if (unsaved.step)
        if (std::string f = writeFree(w, stepProgramText(w.program), "PRG"); !f.empty()) files.push_back(f);
    if (unsaved.robot)
        if (std::string f = writeFree(w, robotProgramText(w.robotProgram), "ROB"); !f.empty()) files.push_back(f);
    if (files.empty()) return files;

    // The list grows when an earlier one was not yet shown.
    std::string list;
    platform::FileError error;
    if (const auto old = w.drives.readStart(listName, error)) list.assign(old->begin(), old->end());
    for (const std::string& f : files) {
        list += f + "\r\n";
        platform::sayOnStderr("the unsaved work is kept in " + w.drives.startHostPath(f).string());
    }
    // A failure here is only reported: the rescued files exist already and their names are still
    // returned.
    if (!w.drives.writeStart(listName, list, error)) platform::sayOnStderr(error.detail);
    return files;
}

std::vector<std::string> takeRescuedWork(World& w) {
    platform::FileError error;
    const auto bytes = w.drives.readStart(listName, error);
    if (!bytes) return {};
    // The bytes are already in memory, so the list can go before it is parsed; the next call then
    // finds nothing to report.
    w.drives.removeStart(listName);
    std::vector<std::string> files;
    std::string line;
    // A name counts only once its line feed is reached, so a last line without one is dropped.
    for (const uint8_t b : *bytes) {
        if (b == '\r') continue;
        if (b != '\n') {
            line += char(b);
            continue;
        }
        // Only names the list itself could hold are shown.
        if (platform::isDosName(line.substr(0, line.find('.'))) && line.size() == 12 && line.starts_with("HERST"))
            files.push_back(line);
        line.clear();
    }
    return files;
}

std::vector<std::string> rescuedWorkNotice(const std::vector<std::string>& files) {
    std::vector<std::string> lines{"Bij het vorige afsluiten was werk", "niet bewaard. Het staat nu in:"};
    for (const std::string& f : files) lines.push_back("  " + f);
    return lines;
}
