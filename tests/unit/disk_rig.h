#pragma once
// A test rig for the disk dialogs: the 320 x 200 graphics mode, the working
// images the dialogs xor (selection bar, drive mark, hotkey mark) as start-up
// makes them, C: as the working drive, and helpers for the files on C:.

#include <string>
#include <vector>

#include "disk/load_dialog.h"
#include "test_rig.h"

struct DiskRig : TestRig {
    DiskRig() {
        display::Display& d = w.display;
        display::setMode(d, platform::Mode::Graphics);
        display::fillBox(d, 0, 0, 20, 14, 3);
        w.images[ImageSlot::Block21] = display::getImage(d, 0, 0, 20, 14);
        display::fillBox(d, 0, 0, 131, 12, 2);
        w.images[ImageSlot::Block132] = display::getImage(d, 0, 0, 131, 12);
        display::fillBox(d, 0, 0, 8, 10, 3);
        w.images[ImageSlot::HotkeyMark] = display::getImage(d, 0, 0, 8, 10);
        display::clearScreen(d);
        w.drive.startPath = "C:\\";
        w.drive.workDrive = "C:";
        w.settings.driveChangeAllowed = 1;
        w.pointer.x = w.pointer.prevX = 250;
    }
    // Empty files NAME.PRG for each name.
    void putPrograms(const std::vector<std::string>& names) const {
        for (const std::string& n : names) putFile(n + ".PRG", " 0 \r\n");
    }
    // Runs the load dialog on the request with a script; its choice is kept
    // in `choice`.
    FileChoice choice;
    int choose(std::string_view script, const FileRequest& request = {}) {
        return run(script, [this, request](World& world) { choice = chooseProgramFile(world, request); });
    }
    std::vector<std::string> tones() const { return events("tone"); }
    // The name shown in list row k (0 to 4) and in the name field.
    std::string listRow(int k) { return textAt(11 + 2 * k, 6, 8); }
    std::string nameField() { return textAt(7, 11, 8); }
};
