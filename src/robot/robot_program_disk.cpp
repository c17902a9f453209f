/*
 * Takes the robot program to and from disk through the 320 x 200 dialogs. The file operations use
 * w.program.name, so both functions set the chosen name first and put the previous one back when
 * the operation fails. Both end by selecting the robot screen again, also after a cancelled
 * dialog.
 */
#include "robot/robot_program_disk.h"

#include "disk/file_error_notice.h"
#include "disk/load_dialog.h"
#include "disk/program_files.h"
#include "disk/save_dialog.h"
#include "robot/robot_screen.h"
#include "ui/world.h"

namespace {

void pointerTo40(World& w) {
    w.pointer.x = w.pointer.prevX = 40;
    w.pointer.y = w.pointer.prevY = 40;
}

}  // namespace

void saveRobotProgram(World& w) {
    display::setMode(w.display, display::Mode::Graphics);
    applyDriveChoice(w);
    const std::string previousName = w.program.name;
    for (;;) {
        display::clearScreen(w.display);
        pointerTo40(w);
        const SaveChoice choice = enterSaveName(w, ".ROB");
        if (!choice.write) break;
        w.program.name = choice.name.empty() ? noNameGiven : choice.name;
        platform::FileError error;
        if (writeRobotProgramFile(w, error)) break;
        // Only a name that already exists leads to another round of the dialog; other faults end
        // the loop after the notice. The old name is restored first in either case.
        w.program.name = previousName;
        if (error.fault != platform::FileFault::Exists) {
            fileErrorNotice(w, "FOUT BIJ SCHRIJVEN NAAR DISK.", error);
            break;
        }
        // Another program saved the name after the dialog checked it.
        nameExistsNotice(w);
    }
    selectRobotScreen(w);
}

void loadRobotProgram(World& w) {
    display::setMode(w.display, display::Mode::Graphics);
    display::clearScreen(w.display);
    pointerTo40(w);
    const FileChoice choice = chooseProgramFile(w, {"*.ROB", true});
    // While the robot module runs the program name is the robot program's.
    if (choice.result == 1) {
        w.program.name.clear();
    } else if (choice.result == 2) {
        const std::string previousName = w.program.name;
        w.program.name = choice.name.substr(0, 8);
        platform::FileError error;
        if (!readRobotProgramFile(w, error)) {
            w.program.name = previousName;
            fileErrorNotice(w, "FOUT BIJ LEZEN VAN DISK.", error);
        }
    }
    selectDriveOf(w, choice.drive);
    selectRobotScreen(w);
}
