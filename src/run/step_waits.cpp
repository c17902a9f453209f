/*
 * Polling loops that end on a key or the clock; Esc is passed on through w.pointer.escape, which
 * the step loop reads after the condition.
 */
#include "run/step_waits.h"

#include <string>

#include "ui/world.h"

void countDown(World& w, double end, int row, int col) {
    display::Display& d = w.display;
    for (;;) {
        if (display::clock(d) > end) return;
        const std::string key = display::inkey(d);
        if (key == display::escKey) {
            w.pointer.escape = true;
            return;
        }
        // Unlike Esc this leaves no mark, so the step's action is still done.
        if (key == display::enterKey) return;
        display::printUsingAt(d, row, col, "##.#", float(end - display::clock(d)));
    }
}

void waitForSpaceBar(World& w) {
    for (;;) {
        const std::string key = display::inkey(w.display);
        if (key == " ") return;
        if (key == display::escKey) {
            w.pointer.escape = true;
            return;
        }
    }
}
