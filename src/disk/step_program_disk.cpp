#include "disk/step_program_disk.h"

#include "disk/file_error_notice.h"
#include "disk/load_dialog.h"
#include "disk/program_files.h"
#include "disk/save_dialog.h"
#include "ui/world.h"

void saveStepProgram(World& w) {
    const std::string previousName = w.program.name.empty() ? noNameGiven : w.program.name;
    w.disk.listingPattern = ".prg";
    enterSaveName(w);
    if (w.program.name.empty()) w.program.name = noNameGiven;
    if (w.disk.dialogResult != 2) return;
    std::string error;
    if (!writeStepProgramFile(w, error)) {
        // The name stays that of the program's last file, as after leaving.
        w.program.name = previousName;
        fileErrorNotice(w, "FOUT BIJ SCHRIJVEN NAAR DISK.", error);
    }
}

void loadStepProgram(World& w) {
    const std::string previousName = w.program.name;
    w.disk.listingPattern = "*.prg";
    chooseProgramFile(w);
    if (w.disk.dialogResult == 2) {
        std::string error;
        if (!readStepProgramFile(w, error)) {
            w.program.name = previousName;
            fileErrorNotice(w, "FOUT BIJ LEZEN VAN DISK.", error);
        }
    }
    selectDriveOf(w, w.drive.workDrive);
}
