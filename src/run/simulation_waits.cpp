/*
 * Lets the pointer change the simulated inputs in w.sim while the step interpreter waits on a
 * condition. For the switches, awaitSwitchClick leaves the click in w.pointer, and the next
 * beforeSwitchTest turns it into a toggle before switchInputs is read. For the analog value,
 * awaitPlusMinusPress changes it at once, between openPlusMinusBox and closePlusMinusBox.
 */
#include "run/simulation_waits.h"

#include "run/simulation_card.h"
#include "ui/key_effects.h"
#include "ui/pointer.h"
#include "ui/world.h"

namespace {

using display::Put;

// Where a click reaches the switches: the column between x 125 and 138.
bool inSwitchColumn(float x) { return x > 125 && x < 138; }

// Keeps simDigitalIn equal to the sum of the bits of the switches that are on: turning on switch 3
// adds 8. A height between two slots changes nothing.
void toggleSwitchAt(World& w, float y) {
    const int k = switchAt(y);
    if (k < 0) return;
    SimulatedInputs& in = w.sim;
    const bool on = in.switchOn[size_t(k)] == 0;
    drawSwitch(w.display, k, on);
    in.switchOn[size_t(k)] = on ? 1 : 0;
    in.simDigitalIn += on ? (1 << k) : -(1 << k);
}

// One press of the box: minus on the left half, plus on the right, the input
// bar growing or shrinking by one pixel column every five steps.
void adjustAnalogIn(World& w) {
    display::Display& d = w.display;
    int& a = w.sim.simAnalogIn;
    const float x = w.pointer.x;
    // The value stays within 0 to 255. At x 20, where the halves meet, minus wins unless the value
    // is already 0.
    if (x >= 0 && x <= 20 && a > 0) {
        a -= 1;
        const double column = 258 + a / 5.0 + 1;
        display::line(d, column, 83, column, 86, 0);
    } else if (x >= 20 && x <= 40 && a < 255) {
        a += 1;
        const double column = 258 + a / 5.0;
        display::line(d, column, 83, column, 86, 3);
    }
}

}  // namespace

void startSwitchWait(World& w) {
    printUsingAt(w.display, 23, 16, "###", float(w.sim.simDigitalIn));
    w.pointer.clicked = 0;
}

bool beforeSwitchTest(World& w, bool) {
    PointerState& p = w.pointer;
    if (p.escape) return false;
    if (p.clicked == 1) toggleSwitchAt(w, p.y);
    printUsingAt(w.display, 23, 16, "###", float(w.sim.simDigitalIn));
    return true;
}

int switchInputs(World& w) { return w.sim.simDigitalIn; }

bool awaitSwitchClick(World& w, bool) {
    PointerState& p = w.pointer;
    // A click beside the switch column is ignored.
    do {
        waitForChoice(w);
    } while (!(p.clicked == 1 && inSwitchColumn(p.x)) && !p.escape);
    // Esc returns true as well; beforeSwitchTest then ends the wait.
    return true;
}

void openPlusMinusBox(World& w) {
    display::Display& d = w.display;
    display::fillBox(d, 0, 114, 20, 138, 1);
    display::fillBox(d, 20, 114, 40, 138, 2);
    display::draw(d, "C0BM2,118R6");
    display::draw(d, "C0BM32,118R3NU3ND3R3");
    display::arc(d, 20, 126, 10, 0, 5.4, 4.1);
    display::draw(d, "BM14,133NL5U5BM26,133NR5U5");
    display::putImage(d, w.pointer.x, w.pointer.y, w.images[ImageSlot::Pijl], Put::Xor);
}

int plusMinusValue(World& w) { return w.sim.simAnalogIn; }

bool awaitPlusMinusPress(World& w) {
    PointerState& p = w.pointer;
    for (;;) {
        printUsingAt(w.display, 23, 37, "###", float(w.sim.simAnalogIn));
        pollPointerHeld(w);
        // Only the height is tested here; a press right of x 40 changes nothing but still ends
        // this loop.
        if (p.clicked == 1 && p.y > 114 && p.y < 138) break;
        if (p.escape) return false;
        movePointer(w, pointerMinX, pointerMinY);
    }
    adjustAnalogIn(w);
    return !p.escape;
}

void closePlusMinusBox(World& w) {
    display::Display& d = w.display;
    // A second XOR at the same place takes the arrow away; done after the fill, it could leave a
    // pattern where the box was.
    display::putImage(d, w.pointer.x, w.pointer.y, w.images[ImageSlot::Pijl], Put::Xor);
    display::fillBox(d, 0, 114, 40, 138, 0);
    printUsingAt(d, 23, 37, "###", float(w.sim.simAnalogIn));
}
