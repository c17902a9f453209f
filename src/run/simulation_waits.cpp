#include "run/simulation_waits.h"

#include "run/simulation_card.h"
#include "ui/key_effects.h"
#include "ui/pointer.h"
#include "ui/world.h"

namespace {

using display::Put;

// Where a click reaches the switches: the column between x 125 and 138.
bool inSwitchColumn(float x) { return x > 125 && x < 138; }

void toggleSwitchAt(World& w, float y) {
    const int k = switchAt(y);
    if (k < 0) return;
    SimulatedInputs& in = w.sim;
    const bool on = in.switchOn[size_t(k)] == 0;
    drawSwitch(w.display, k, on);
    in.switchOn[size_t(k)] = on ? 1 : 0;
    in.simDigitalIn += on ? (1 << k) : -(1 << k);
}

bool digitalMet(const Step& step, int inputs) {
    const float v = step.conditionValue;
    if (!isOrPattern(v)) return andMet(v, inputs);
    const float p = orPattern(v);
    return orMet(inputsNamedBy(p), p, inputs);
}

void drawPlusMinusBox(World& w) {
    display::Display& d = w.display;
    display::fillBox(d, 0, 114, 20, 138, 1);
    display::fillBox(d, 20, 114, 40, 138, 2);
    display::draw(d, "C0BM2,118R6");
    display::draw(d, "C0BM32,118R3NU3ND3R3");
    display::arc(d, 20, 126, 10, 0, 5.4, 4.1);
    display::draw(d, "BM14,133NL5U5BM26,133NR5U5");
    display::putImage(d, w.pointer.x, w.pointer.y, w.images[Pijl], Put::Xor);
}

// One press of the box: minus on the left half, plus on the right, the input
// bar growing or shrinking by one pixel column every five steps.
void adjustAnalogIn(World& w) {
    display::Display& d = w.display;
    int& a = w.sim.simAnalogIn;
    const float x = w.pointer.x;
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

// Whether the wait is over; modes 3 to 5 test once and are over either way.
bool analogDone(RunState& s, const Step& step, int input) {
    const int mode = analogMode(step.conditionMode);
    if (mode >= 3) {
        if (!analogMet(mode, input, step.conditionValue)) skipToNext(s);
        return true;
    }
    return mode >= 0 && analogMet(mode, input, step.conditionValue);
}

}  // namespace

void waitSimDigital(World& w, RunState& s, const Step& step) {
    display::Display& d = w.display;
    PointerState& p = w.pointer;
    printUsingAt(d, 23, 16, "###", float(w.sim.simDigitalIn));
    // The click that ended an earlier wait toggles nothing.
    p.clicked = 0;
    for (;;) {
        if (p.escape != 0) return;
        if (p.clicked == 1) toggleSwitchAt(w, p.y);
        printUsingAt(d, 23, 16, "###", float(w.sim.simDigitalIn));
        const bool met = digitalMet(step, w.sim.simDigitalIn);
        if (!digitalWaits(step.conditionMode)) {
            if (!met) skipToNext(s);
            return;
        }
        if (met) return;
        // A click beside the switch column is ignored.
        do {
            waitForChoice(w);
        } while (!(p.clicked == 1 && inSwitchColumn(p.x)) && p.escape == 0);
    }
}

void waitSimAnalog(World& w, RunState& s, const Step& step) {
    display::Display& d = w.display;
    PointerState& p = w.pointer;
    drawPlusMinusBox(w);
    while (!analogDone(s, step, w.sim.simAnalogIn)) {
        bool pressed = false;
        for (;;) {
            printUsingAt(d, 23, 37, "###", float(w.sim.simAnalogIn));
            pollPointerHeld(w);
            if (p.clicked == 1 && p.y > 114 && p.y < 138) {
                pressed = true;
                break;
            }
            if (p.escape != 0) break;
            movePointer(w, pointerMinX, pointerMinY);
        }
        if (!pressed) break;
        adjustAnalogIn(w);
        if (p.escape != 0) break;
    }
    display::putImage(d, p.x, p.y, w.images[Pijl], Put::Xor);
    display::fillBox(d, 0, 114, 40, 138, 0);
    printUsingAt(d, 23, 37, "###", float(w.sim.simAnalogIn));
}
