/*
 * Asks for a file name on a full-screen form until the disk has no file of that name, then lets
 * the user write or leave. enterSaveName drives the loop: each round redraws the form, reads the
 * keys and looks the name up through the listing in w.disk. The buttons appear once a name is
 * accepted. No file is written here; the choice and the typed name go back to the caller.
 */
#include "disk/save_dialog.h"

#include <array>
#include <string>

#include "disk/load_dialog.h"
#include "display/blinking_cursor.h"
#include "display/display.h"
#include "ui/key_effects.h"
#include "ui/notices.h"
#include "ui/pointer.h"
#include "ui/rect.h"
#include "ui/world.h"

namespace {
using display::End;

constexpr size_t maxNameLength = 8;
constexpr char cursorBlock = '\xDC';

void drawNameScreen(World& w) {
    display::Display& d = w.display;
    display::clearScreen(d);
    w.pointer.y = w.pointer.prevY = 30;
    display::box(d, 0, 0, 319, 199, 1);
    display::line(d, 0, 22, 319, 22, 1);
    display::fillBox(d, 2, 2, 317, 21, 2);
    display::fillBox(d, 7, 5, 312, 18, 0);
    display::printAt(w.display, 2, 3, "DISKFUNCTIE  SCHRIJVEN NAAR DISK.", End::Stay);
    display::fillBox(d, 110, 4, 112, 19, 2);
    display::box(d, 5, 68, 310, 82, 1);
    display::box(d, 5, 83, 140, 98, 2);
    display::printAt(w.display, 10, 2, "TYP EEN NAAM IN. (MAXIMAAL 8 LETTERS)", End::Stay);
    display::printAt(w.display, 12, 2, "NAAM :", End::Stay);
}

// A digit or a letter, upper-cased; 0 for any other key.
char nameCharacter(const std::string& key) {
    // inkey gives "" when no key waits and two characters for an extended key; neither can be part
    // of a name.
    if (key.size() != 1) return 0;
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return char(c - 32);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return 0;
}

// The name typed up to Enter, its cursor blinking once a second.
std::string typeName(World& w) {
    display::Display& d = w.display;
    std::string typed;
    // The cursor keeps a reference to typed, so it is declared after it: it is destroyed first,
    // and the once-a-second event is off before the string goes.
    const display::BlinkingCursor cursor(d, 12, 9, typed, cursorBlock);
    for (;;) {
        const std::string key = display::inkey(d);
        if (key == display::enterKey) break;
        if (const char c = nameCharacter(key)) {
            if (typed.size() < maxNameLength) typed += c;
            display::printAt(w.display, 12, 9, typed, End::Line);
        } else if (key == display::backspaceKey && !typed.empty()) {
            typed.pop_back();
            // Nine blanks clear columns 9 to 17: eight characters and the cursor cell behind them.
            // When "ABC" becomes "AB", printing alone would leave the C in column 11.
            display::printAt(w.display, 12, 9, "         ", End::Stay);
            display::printAt(w.display, 12, 9, typed, End::Line);
        }
    }
    return typed;
}

// True when a file of the name and the extension is on the current drive.
bool nameOnDisk(World& w, const std::string& name, const std::string& extension) {
    display::printAt(w.display, 22, 10, "Even geduld a.u.b.   ", End::Stay);
    // Typed names hold just letters and digits, so no wildcard gets into the pattern. The answer
    // is the count the listing leaves in w.disk.
    listFiles(w, name + extension);
    display::printAt(w.display, 22, 10, std::string(20, ' '), End::Stay);
    return w.disk.fileCount >= 1;
}

}  // namespace

// Paints over the screen and does not restore it; enterSaveName draws its form again at the top of
// its loop.
void nameExistsNotice(World& w) {
    display::Display& d = w.display;
    display::fillBox(d, 4, 25, 316, 180, 1);
    display::fillBox(d, 15, 50, 307, 98, 0);
    display::fillBox(d, 15, 105, 307, 140, 0);
    display::printAt(w.display, 8, 4, "DEZE NAAM KOMT AL OP DE DISK VOOR.", End::Stay);
    display::printAt(w.display, 10, 10, "HET PROGRAMMA WORDT NIET", End::Stay);
    display::printAt(w.display, 12, 10, "WEGGESCHREVEN ! ! ! ", End::Stay);
    display::printAt(w.display, 15, 4, "DRUK SPATIE VOOR HET INVOEREN VAN", End::Stay);
    display::printAt(w.display, 17, 18, "EEN NIEUWE NAAM.", End::Stay);
    waitForSelection(w);
}

namespace {

void drawButtons(World& w) {
    display::printAt(w.display, 17, 26, "SCHRIJF.", End::Stay);
    display::printAt(w.display, 18, 28, "programma.", End::Stay);
    display::printAt(w.display, 21, 26, "VERLAAT", End::Stay);
    display::printAt(w.display, 22, 28, "diskfunctie.", End::Stay);
    drawDialogButtons(w, 126);
}

// The buttons leave their side edges (x 190 and 310) out.
constexpr Rect writeButton{191, 126, 309, 145}, leaveButton{191, 158, 309, 173};

// True for write, false for leave.
bool chooseWrite(World& w) {
    PointerState& p = w.pointer;
    for (;;) {
        waitForChoice(w);
        // A click on a button wins over a hotkey from the same poll. One between the buttons, say
        // at y 150, falls through to the key test and then waits again.
        if (p.clicked == 1) {
            if (writeButton.contains(p.x, p.y)) return true;
            if (leaveButton.contains(p.x, p.y)) return false;
        }
        // A hotkey read in the same poll as a click elsewhere still counts.
        const std::string key = upperCased(p.key);
        if (key == "S") return true;
        if (key == "V") return false;
    }
}

}  // namespace

SaveChoice enterSaveName(World& w, const std::string& extension) {
    // The same two letters chooseWrite tests; they have to change together.
    w.pointer.hotkeys = "SV";
    std::string typed;
    for (;;) {
        drawNameScreen(w);
        typed = typeName(w);
        // An empty name is written as GEENNAAM, so that file is checked.
        if (!nameOnDisk(w, typed.empty() ? noNameGiven : typed, extension)) break;
        nameExistsNotice(w);
    }
    drawButtons(w);
    return {chooseWrite(w), typed};
}
