/*
 * Lets the user pick a robot program file for the shown step, then brings the editor screen back
 * from a saved picture.
 */
#include <string>

#include "disk/load_dialog.h"
#include "model/step_rules.h"
#include "program/action_editor.h"
#include "program/editor_regions.h"
#include "program/step_editor.h"
#include "ui/world.h"

void chooseRobotProgram(World& w) {
    Step& s = shownStep(w);
    w.images[ImageSlot::ScreenSave] = display::getImage(w.display, 0, 0, 319, 199);

    // The step program keeps its name: the choice names the step's robot
    // program only.
    const FileChoice choice = chooseProgramFile(w, {"*.ROB", true});
    // Any result other than 2 empties the name, which the end of this function takes as no action.
    s.robotProgramName = choice.result == 2 ? choice.name : "";

    w.pointer.hotkeys = editorHotkeys;
    if (const float number = stepDriveNumber(choice.drive)) s.robotProgramDrive = number;
    display::putImage(w.display, 0, 0, w.images[ImageSlot::ScreenSave], display::Put::Replace);

    if (!s.robotProgramName.empty()) {
        // Comes after the picture is restored, which would otherwise cover the new panel.
        drawActionPanel(w);
    } else {
        s.actionKind = 0;
        s.robotProgramDrive = 0;
    }
}
