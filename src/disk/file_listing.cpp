// The listing of program files and the check for a disk in a floppy drive.

#include "disk/load_dialog.h"
#include "display/display.h"
#include "ui/notices.h"
#include "ui/world.h"

namespace {
constexpr double secondsADay = 86400;

// Seconds from `start` to `now` on a clock that starts again at midnight.
double secondsSince(double start, double now) {
    const double elapsed = now - start;
    return elapsed < 0 ? elapsed + secondsADay : elapsed;
}

void waitOneSecond(World& w) {
    const double start = display::clock(w.display);
    while (secondsSince(start, display::clock(w.display)) < 1) {
    }
}
}  // namespace

void listFiles(World& w, const std::string& pattern) {
    DiskDialogState& disk = w.disk;
    disk.fileCount = 0;
    disk.fileNames.fill("");

    const std::vector<std::string> found = w.drives.find(w.drive.workDrive.substr(0, 2) + pattern);
    if (found.empty()) {
        attentionTones(w);
        return;
    }
    // Names beyond the table are left out.
    for (const std::string& file : found) {
        if (disk.fileCount == int(disk.fileNames.size())) break;
        const std::string name = file.substr(0, file.find('.'));
        disk.fileNames[size_t(disk.fileCount++)] = name;
        // The search ends when it brings the name it brought last.
        if (disk.fileCount > 1 && name == disk.fileNames[size_t(disk.fileCount - 2)]) break;
    }
}

void checkDiskReady(World& w) {
    DiskDialogState& disk = w.disk;
    disk.diskState = 0;
    const std::string drive = w.drive.workDrive.substr(0, 2);
    if (drive != "A:" && drive != "B:") {
        disk.diskState = -1;
        return;
    }
    // A drive that has just been given a disk may fail the first look.
    w.drives.holdsDisk(drive[0]);
    waitOneSecond(w);
    disk.diskState = w.drives.holdsDisk(drive[0]) ? -1 : 1;
}
