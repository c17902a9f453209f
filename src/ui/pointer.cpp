/*
 * Gathers mouse and keyboard into the one record w.pointer and moves the arrow by it. A poll
 * clears the old click and motion, looks at the mouse in mouse mode, and reads the keyboard when
 * no motion was found; movePointer then applies the motion. The arrow is drawn with Xor, so
 * drawing it again on the same spot removes it, and prevX and prevY must hold the spot where it
 * stands.
 */
#include "ui/pointer.h"

#include <algorithm>

#include "ui/key_effects.h"
#include "ui/world.h"

namespace {
constexpr int leftButton = 1, rightButton = 2;

void readMotion(World& w) {
    int dx = 0, dy = 0;
    w.host.mouseMotion(dx, dy);
    w.pointer.dx = float(dx);
    w.pointer.dy = float(dy);
}

void xorArrow(World& w, float x, float y) {
    display::putImage(w.display, x, y, w.images[ImageSlot::Pijl], display::Put::Xor);
}
}  // namespace

void pollPointer(World& w) {
    PointerState& p = w.pointer;
    p.clicked = 0;
    p.helpRequest = 0;
    p.dx = 0;
    p.dy = 0;
    if (p.mouseMode == 1) {
        // A click is reported when the button comes up again; a second
        // button pressed meanwhile ends the wait as well.
        int buttons = w.host.mouseButtons();
        if (buttons == rightButton) {
            while (buttons == rightButton) buttons = w.host.mouseButtons();
            p.clicked = 1;
            if (w.settings.rightButtonHelp != 0) p.helpRequest = 1;
        }
        // Tests the value that ended the wait above: if the left button alone is down by then, it
        // is waited out too and the help request stays.
        if (buttons == leftButton) {
            while (buttons == leftButton) buttons = w.host.mouseButtons();
            p.clicked = 1;
        }
        // Skipped on a click, so the click counts at the place where the pointer stood.
        if (p.clicked == 0) readMotion(w);
    }
    if (p.dx == 0 && p.dy == 0) pollKeyboard(w);
}

// Reports the left button while it is down instead of on release, so a held button gives a click
// at every poll.
void pollPointerHeld(World& w) {
    PointerState& p = w.pointer;
    p.clicked = 0;
    p.dx = 0;
    p.dy = 0;
    if (p.mouseMode == 1) {
        if (w.host.mouseButtons() == leftButton)
            p.clicked = 1;
        else
            readMotion(w);
    }
    if (p.dx == 0 && p.dy == 0) pollKeyboard(w);
}

void pollKeyboard(World& w) {
    PointerState& p = w.pointer;
    p.key = display::inkey(w.display);
    if (p.key.empty()) {
        p.escape = false;
        return;
    }
    const KeyEffect e = keyEffect(p.key, w.settings.rightButtonHelp != 0);
    // Only effects that are set are copied, so a key without one does not cancel a mouse click
    // found in the same poll.
    if (e.clicked) p.clicked = 1;
    if (e.helpRequest) p.helpRequest = 1;
    if (e.dx != 0) p.dx = e.dx;
    if (e.dy != 0) p.dy = e.dy;
    if (e.escape) p.escape = true;
    if (e.storedAs) p.key = e.storedAs;
}

void movePointer(World& w, float minX, float minY) {
    PointerState& p = w.pointer;
    p.x += p.dx;
    p.y += p.dy;
    if (p.x == p.prevX && p.y == p.prevY) return;
    p.y = std::clamp(p.y, minY, pointerMaxY);
    p.x = std::clamp(p.x, minX, pointerMaxX);
    // At the right edge a step of 10 gives 304, held back to 294: the arrow is erased and redrawn
    // on the same spot.
    xorArrow(w, p.prevX, p.prevY);
    xorArrow(w, p.x, p.y);
    p.prevX = p.x;
    p.prevY = p.y;
}

// Esc does not end this wait, and motion is dropped, so the pointer stays where it is.
void waitForSelection(World& w) {
    do {
        pollPointer(w);
    } while (w.pointer.clicked != 1);
}

void waitForChoice(World& w) {
    PointerState& p = w.pointer;
    // Drawn at x and y but erased by movePointer at prevX and prevY, so the two must be equal on
    // entry.
    xorArrow(w, p.x, p.y);
    for (;;) {
        pollPointer(w);
        if (p.clicked == 1 || p.escape) break;
        movePointer(w, pointerMinX, pointerMinY);
        if (!p.key.empty()) {
            p.key = upperCased(p.key);
            // With hotkeys "OSRI", the key "o" becomes "O" and ends the wait with clicked still 0;
            // the caller finds the letter in key.
            if (p.hotkeys.find(p.key) != std::string::npos) break;
        }
    }
    xorArrow(w, p.x, p.y);
}
