#include "run/robot_step.h"

#include "disk/load_dialog.h"
#include "disk/program_files.h"
#include "model/step_rules.h"
#include "platform/text/visible_text.h"
#include "robot/arm_commands.h"
#include "ui/drives.h"
#include "ui/notices.h"
#include "ui/world.h"

namespace {

constexpr double notReadyPause = 0.3;  // seconds: a moment, well under a typical step

// The drive the file is looked for and read on: the step's drive, made the
// current and the working drive; without one, the current drive.
void selectStepDrive(World& w, float number) {
    const std::string_view drive = stepDriveName(number);
    if (drive.empty()) {
        w.drive.workDrive = currentDriveName(w);
        return;
    }
    selectDrive(w, std::string(drive));
    // The working drive in small letters, as the original wrote it.
    w.drive.workDrive = {char(drive[0] - 'A' + 'a'), ':'};
}

// The step's robot program, read into a table of its own: the taught program
// stays as it is. It is read from the drive the listing found it on. A file
// that cannot be read counts as missing.
bool readStepRobotProgram(World& w, const std::string& name, RobotProgram& p) {
    const std::string file = w.drive.workDrive.substr(0, 2) + name + ".rob";
    platform::FileError error;
    if (readRobotProgram(w, file, p, error)) return true;
    platform::sayOnStderr(error.detail);
    return false;
}

// Two beeps when the file is not there exactly once (or cannot be read).
void sendStepRobotProgram(World& w, const std::string& name) {
    RobotProgram p;
    bool found = false;
    if (platform::isDosName(name)) {
        listFiles(w, name + ".rob");
        found = w.disk.fileCount == 1 && readStepRobotProgram(w, name, p);
    } else {
        // Only a DOS name is looked for: a wildcard would match other
        // files. Anything else finds nothing, as an empty listing sounds.
        attentionTones(w);
    }
    if (!found) {
        display::beep(w.display);
        display::beep(w.display);
        return;
    }
    for (int r = 1; r <= int(p.rowCount); ++r) sendRow(w, p.rows[size_t(r)]);
}

}  // namespace

void runRobotStep(World& w, int n) {
    if (!armReady(w)) {
        display::tone(w.display, 2000, 10);
        w.host.pause(notReadyPause);
        return;
    }
    const Step& step = w.program.step(n);
    const std::string rememberedDrive = w.drive.workDrive;
    selectStepDrive(w, step.robotProgramDrive);
    sendStepRobotProgram(w, step.robotProgramName);
    w.drive.workDrive = rememberedDrive;
}
