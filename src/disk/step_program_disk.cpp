#include "disk/step_program_disk.h"

#include "disk/file_error_notice.h"
#include "disk/load_dialog.h"
#include "disk/program_files.h"
#include "disk/save_dialog.h"
#include "ui/world.h"

void saveStepProgram(World& w) {
    const std::string previousName = w.program.name.empty() ? noNameGiven : w.program.name;
    for (;;) {
        const SaveChoice choice = enterSaveName(w, ".prg");
        if (choice.write) w.program.name = choice.name;
        if (w.program.name.empty()) w.program.name = noNameGiven;
        if (!choice.write) return;
        platform::FileError error;
        if (writeStepProgramFile(w, error)) return;
        // The name stays that of the program's last file, as after leaving.
        w.program.name = previousName;
        if (error.fault != platform::FileFault::Exists) {
            fileErrorNotice(w, "FOUT BIJ SCHRIJVEN NAAR DISK.", error);
            return;
        }
        // Another program saved the name after the dialog checked it.
        nameExistsNotice(w);
    }
}

void loadStepProgram(World& w) {
    const FileChoice choice = chooseProgramFile(w, {"*.prg", false});
    if (choice.result == 1) {
        // Leaving forgets the name; the program in memory stays.
        w.program.name.clear();
    } else if (choice.result == 2) {
        const std::string previousName = w.program.name;
        w.program.name = choice.name;
        platform::FileError error;
        if (!readStepProgramFile(w, error)) {
            w.program.name = previousName;
            fileErrorNotice(w, "FOUT BIJ LEZEN VAN DISK.", error);
        }
    }
    selectDriveOf(w, choice.drive);
}
