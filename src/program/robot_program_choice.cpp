#include "program/action_editor.h"
#include "program/editor_regions.h"
#include "shell/notices.h"
#include "world.h"

// The load dialog that chooses the robot program is still to come: the
// not-ready notice, and the step stays without an action.
void chooseRobotProgram(World& w) {
    Step& s = shownStep(w);
    w.images[ScreenSave] = display::getImage(w.display, 0, 0, 319, 199);
    notReadyNotice(w);
    display::putImage(w.display, 0, 0, w.images[ScreenSave], display::Put::Replace);
    s.actionKind = 0;
    s.robotProgramDrive = 0;
}
