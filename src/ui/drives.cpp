/*
 * Keeps the start path and the working drive as DOS-style texts and passes drive changes on to
 * w.drives as numbers, with A as 0. The start path has to be remembered before a drive choice is
 * applied, since choice 3 and the error text are built from it.
 */
#include "ui/drives.h"

#include <cstdio>

#include "ui/world.h"

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

}  // namespace

void rememberStartPath(World& w) {
    std::string d = w.drive.workDrive.empty() ? currentDriveName(w) : w.drive.workDrive;
    for (char& c : d) c = upper(c);
    // d holds at least a drive letter here, because an empty workDrive was replaced by the current
    // drive. If the directory cannot be read, both texts become empty.
    const auto directory = w.drives.currentDirectory(d[0]);
    w.drive.startPath = directory ? std::string(1, d[0]) + ":\\" + *directory : "";
    w.drive.workDrive = w.drive.startPath;
}

// Drive 2 gives 'C', as 65 is the code of 'A'.
std::string currentDriveName(World& w) { return std::string(1, char(w.drives.currentDrive() + 65)) + ":"; }

void applyDriveChoice(World& w) {
    const float choice = w.settings.driveChoice;
    if (choice == 1) {
        w.drive.workDrive = "A:";
    } else if (choice == 2) {
        w.drive.workDrive = "C:";
    } else if (choice == 3) {
        // With an empty startPath this is empty too, and selectDriveOf then leaves the current
        // drive alone.
        w.drive.workDrive = w.drive.startPath.substr(0, 2);
    } else {
        char value[32];
        std::snprintf(value, sizeof value, "%g", double(choice));
        // The settings file is the one of the start directory.
        const std::string file = w.drive.startPath.substr(0, 2) + "WUXBMODU.INI";
        throw platform::FatalError("Invalid settings file WUXBMODU.INI (" + w.drives.hostPath(file).string() +
                                   "): the drive choice is " + value + ", it must be 1, 2 or 3");
    }
    selectDriveOf(w, w.drive.workDrive);
}

namespace {
// The text starts with "A:", "B:" or "C:": a drive DOS can be switched to.
bool floppyOrHardDrive(const std::string& t) {
    return t.size() >= 2 && t[1] == ':' && (t[0] == 'A' || t[0] == 'B' || t[0] == 'C');
}
}  // namespace

void selectDriveOf(World& w, const std::string& path) {
    // A path on another drive, such as "D:", changes nothing.
    if (floppyOrHardDrive(path)) selectDrive(w, path);
}

void selectDrive(World& w, const std::string& drive) {
    // "c:" gives 2; an empty text or a character below 'A' ends up as 0, drive A.
    int n = drive.empty() ? 0 : upper(drive[0]) - 65;
    if (n < 0) n = 0;
    w.drives.selectDrive(n);
}
