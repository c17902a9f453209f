/*
 * Takes the program from its command line to the cleared main screen: starting values and a text
 * loading screen first, then the settings, the check of the card port and the pictures, then
 * graphics mode, the working images and the title box. Later steps use what earlier ones left in
 * the World, so the order counts: the title bar needs both a loaded picture and the captured
 * hotkey mark. A picture that cannot be read or a refused port stops the start with
 * platform::FatalError.
 */
#include "shell/startup.h"

#include <string>

#include "run/interface_ports.h"
#include "settings/settings_file.h"
#include "ui/key_effects.h"
#include "ui/menu_mode.h"
#include "ui/notices.h"
#include "ui/world.h"

namespace {
using display::End;

void setStartingValues(World& w) {
    w.program.currentStep = 1;
    w.program.name = "";
    w.direct.outputNeedle = 125;
    w.direct.drawnOutputNeedle = 125;
    PointerState& p = w.pointer;
    // Position and drawn position start equal, because movePointer takes a difference between them
    // for a move.
    p.x = p.prevX = 250;
    p.y = p.prevY = 160;
    p.dx = p.dy = 0;
    p.hotkeys = "";
    p.clicked = p.helpRequest = 0;
    p.escape = false;
}

void loadPicture(World& w, const PictureFile& file) {
    // Each name is printed over the one before it at the same place; names of 12 characters leave
    // nothing of the last one standing.
    display::printAt(w.display, 10, 18, file.displayName, End::Stay);
    platform::FileError error;  // "File not found: analogin.GRP (...)" and the like
    auto bytes = w.drives.readStart(file.fileName, error);
    if (!bytes) throw platform::FatalError(error.detail);
    w.images[file.slot] = display::readGrpFile(
        *bytes, slotCapacity(file.slot),
        std::string(file.fileName) + " (" + w.drives.startHostPath(file.fileName).string() + ")");
}

// The highlight blocks, the row bar and the hotkey mark are drawn on the
// cleared screen and captured.
void makeWorkingImages(World& w) {
    display::Display& d = w.display;
    display::clearScreen(d);
    // Captured while the screen is still blank, so it has to come before the first fill.
    w.images[ImageSlot::TitleStrip] = display::getImage(d, 0, 100, 150, 110);
    display::fillBox(d, 0, 180, 150, 192, 3);
    w.images[ImageSlot::RowBar] = display::getImage(d, 0, 180, 150, 192);
    display::fillBox(d, 0, 180, 150, 192, 1);
    display::fillBox(d, 0, 0, 80, 12, 3);
    display::fillBox(d, 0, 181, 8, 189, 0);
    w.images[ImageSlot::HotkeyMark] = display::getImage(d, 0, 180, 8, 190);
    // Both corners belong to the image: x from 0 to 80 makes 81 columns.
    w.images[ImageSlot::Block81] = display::getImage(d, 0, 0, 80, 12);
    w.images[ImageSlot::Block29] = display::getImage(d, 0, 0, 28, 12);
    w.images[ImageSlot::Block49] = display::getImage(d, 0, 0, 48, 12);
    w.images[ImageSlot::Block21] = display::getImage(d, 0, 0, 20, 14);
    display::fillBox(d, 0, 0, 131, 12, 2);
    w.images[ImageSlot::Block132] = display::getImage(d, 0, 0, 131, 12);
    w.images[ImageSlot::ScreenSave] = {};
    w.images[ImageSlot::DialogSave] = {};
}
}  // namespace

bool keysOnly(const std::string& commandLine) {
    const size_t start = commandLine.find_first_not_of(' ');
    // Blanks after the argument are kept: "  /c" gives true, "/C " gives false, and a line of
    // blanks becomes "" and gives false.
    const std::string arg = upperCased(start == std::string::npos ? "" : commandLine.substr(start));
    return arg == "/C" || arg == "C";
}

void startUp(World& w) {
    display::Display& d = w.display;
    // Comes first because the message for a refused port takes the drive letter from startPath.
    rememberStartPath(w);
    setStartingValues(w);

    display::setMode(d, display::Mode::Text);
    display::color(d, 15, 0);
    display::clearScreen(d);

    if (keysOnly(w.commandLine)) {
        display::printAt(w.display, 20, 40, "Cursortoetsbesturing.", End::Stay);
        w.pointer.mouseMode = 0;
    } else {
        display::printAt(w.display, 20, 40, "Muis- Cursortoetsbesturing.", End::Stay);
        w.pointer.mouseMode = 1;
    }

    display::color(d, 11, 0);
    display::printAt(w.display, 5, 10, "BESTURING INTERFACE VARMOLT.", End::Stay);
    display::printAt(w.display, 7, 10, "LADEN PROGRAMMA. EVEN GEDULD A.U.B.", End::Stay);
    display::printAt(w.display, 10, 10, "LADEN :", End::Stay);

    display::color(d, 14);
    display::printAt(w.display, 10, 18, "WUXBMODU.INI", End::Stay);
    readSettings(w);
    // A real card on a port of the PC's own could reset or hang the PC.
    if (const std::string refused = refusedPortMessage(w); !refused.empty())
        throw platform::FatalError(refused + ". Set a free card port (the card's own are 768 and 769) in " +
                                   w.drives.hostPath(w.drive.startPath.substr(0, 2) + "WUXBMODU.INI").string() +
                                   ", or on the settings screen of a run with --card virtual.");
    for (const PictureFile& file : pictureFiles) loadPicture(w, file);

    // The pictures are in memory by now; the working images have to wait for this mode, since they
    // are drawn on its screen.
    display::setMode(d, display::Mode::Graphics);
    applyDriveChoice(w);
    makeWorkingImages(w);

    display::fillBox(d, 0, 0, 319, 199, 1);
    drawTitleBar(w);
    w.pointer.x = w.pointer.prevX = 250;
    w.pointer.y = w.pointer.prevY = 160;
    showTitleBox(w);
    // Starts at y = 16 to wipe the area under the title bar and leave the bar standing.
    display::fillBox(d, 0, 16, 319, 199, 1);
}

// Blocks until the box is closed, then wipes it with 61 shrinking outlines in colour 1; the last
// one is the line y = 90 from x = 110 to 210.
void showTitleBox(World& w) {
    display::Display& d = w.display;
    drawNoticeFrame(w);
    display::printAt(w.display, 10, 9, "VARMOLT Onderwijs", End::Stay);
    display::printAt(w.display, 11, 14, "Dorpsstraat", End::Stay);
    display::printAt(w.display, 12, 14, "1991 VARMOLT-team", End::Stay);
    display::printAt(w.display, 14, 14, "versie 3.40", End::Stay);
    // With no hotkeys, only a selection or Esc ends the wait.
    w.pointer.hotkeys = "";
    waitForChoice(w);
    // Outlines closing in from the frame to its middle line; odd steps give
    // half pixels in y, which are rounded.
    for (int i = 0; i <= 60; ++i) display::box(d, 50 + i, 60 + i / 2.0, 270 - i, 120 - i / 2.0, 1);
}
