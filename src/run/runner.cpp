#include "run/runner.h"

#include <array>
#include <string>

#include "run/interface_ports.h"
#include "run/robot_step.h"
#include "run/runner_screen.h"
#include "run/step_logic.h"
#include "run/step_waits.h"
#include "ui/menu_mode.h"
#include "ui/notices.h"
#include "ui/world.h"

namespace {

using display::End;

void waitTime(World& w, RunState&, const Step& step) {
    display::Display& d = w.display;
    const float v = step.conditionValue;
    printAt(d, 11, 20, "WACHTEN. AANTAL SECONDEN IS ===>       ");
    printUsingAt(d, 11, 74, "##.#", v / 10);
    if (v == 0) return;

    const double end = display::clock(d) + double(v) / 10;
    printAt(d, 19, 70, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
    printAt(d, 20, 70, "\xBA      \xBA");
    printAt(d, 21, 70, "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
    countDown(w, end, 20, 72);
    for (int row = 19; row <= 21; ++row) printAt(d, row, 70, "        ");
}

void waitDigital(World& w, RunState& s, const Step& step) {
    display::Display& d = w.display;
    const float v = step.conditionValue, m = step.conditionMode;
    attentionTones(w);
    printAt(d, 11, 20, "WACHTEN OP SCHAKELSTAND DIGITAAL", End::Stay);

    if (isOrPattern(v)) {
        const float p = orPattern(v);
        display::color(d, 15);
        display::print(d, "  OR. ");
        display::color(d, 10);
        printUsingAt(d, 11, 74, "### ", p);
        s.watchedInputs = inputsNamedBy(p);
        for (;;) {
            showInputs(w);
            const bool found = orMet(s.watchedInputs, p, readDigital(w));
            if (digitalWaits(m)) {
                if (found) return;
            } else {
                // Ada, and any mode no editor writes: test once.
                if (!found) skipToNext(s);
                return;
            }
            if (w.pointer.escape != 0) return;
        }
    }

    display::color(d, 15);
    display::print(d, "  AND. ");
    display::color(d, 10);
    printUsingAt(d, 11, 74, "### ", v);
    for (;;) {
        if (!digitalWaits(m)) {
            if (!andMet(v, readDigital(w))) skipToNext(s);
            return;
        }
        if (andMet(v, readDigital(w))) return;
        showInputs(w);
        if (w.pointer.escape != 0) return;
    }
}

// The operator shown for each mode: waiting 0 to 2, testing once 3 to 5.
const std::array<const char*, 6> analogOperators = {" =    ", " <=   ", " =>   ", " =    ", " <=   ", " =>   "};

void waitAnalog(World& w, RunState& s, const Step& step) {
    display::Display& d = w.display;
    const float v = step.conditionValue, m = step.conditionMode;
    printAt(d, 11, 20, "WACHTEN OP WAARDE ANALOOG IN.    ", End::Stay);
    const int mode = analogMode(m);
    if (mode >= 0) {
        display::color(d, 15);
        display::print(d, analogOperators[size_t(mode)], End::Stay);
        display::color(d, 10);
    }
    printUsingAt(d, 11, 74, "### ", v);
    attentionTones(w);

    for (;;) {
        const int a = readAnalog(w);
        if (mode >= 3) {
            if (!analogMet(mode, a, v)) skipToNext(s);
            return;
        }
        if (mode >= 0 && analogMet(mode, a, v)) return;
        showInputs(w);
        if (w.pointer.escape != 0) return;
    }
}

void waitSpace(World& w, RunState&, const Step&) {
    display::Display& d = w.display;
    attentionTones(w);
    printAt(d, 11, 20, "WACHTEN OP INDRUKKEN VAN DE SPATIEBALK.");
    printAt(d, 11, 74, "    ");
    waitForSpaceBar(w);
}

void showCompare(World& w, RunState& s, const Step& step) {
    display::Display& d = w.display;
    printAt(d, 11, 20, "VERGELIJK DE WAARDE VAN TELLER.        ");
    printAt(d, 11, 74, "    ");
    compareCounter(s, step);
}

void handleCondition(World& w, RunState& s, const Step& step) {
    const float k = step.conditionKind;
    if (isKind(k, Tijd)) waitTime(w, s, step);
    else if (isKind(k, Digit)) waitDigital(w, s, step);
    else if (isKind(k, AnaloogIn)) waitAnalog(w, s, step);
    else if (isKind(k, Toets)) waitSpace(w, s, step);
    else if (isKind(k, Vergelijk)) showCompare(w, s, step);
}

void showDigitalOut(display::Display& d, const RunState& s) { printUsingAt(d, 6, 26, "###", s.digitalOut); }
void showAnalogOut(display::Display& d, const RunState& s) { printUsingAt(d, 6, 7, "#.##", s.analogOut / 100); }

void raiseCounter(World& w, RunState& s, const Step& step) {
    display::Display& d = w.display;
    s.counter += step.counterIncrement;
    printAt(d, 13, 20, "DE WAARDE VAN TELLER MET 1 VERHOOGD.     ");
    printUsingAt(d, 13, 74, "###", s.counter);
    printUsingAt(d, 19, 22, "###", s.counter);
    if (step.digitalIncrement != 0) {
        s.digitalOut = clampByte(s.digitalOut + step.digitalIncrement);
        showDigitalOut(d, s);
        writeDigital(w, s.digitalOut);
    }
    if (step.analogIncrement != 0) {
        s.analogOut = clampByte(s.analogOut + step.analogIncrement);
        showAnalogOut(d, s);
        writeAnalog(w, s.analogOut);
    }
}

void doAction(World& w, RunState& s, const Step& step) {
    display::Display& d = w.display;
    const float k = step.actionKind, a = step.actionValue;
    if (isKind(k, GaNaar)) {
        printAt(d, 13, 20, "SPRONG NAAR STAP NUMMER ===>             ");
        printUsingAt(d, 13, 74, "###", a);
        s.stepNumber = a - 1;
    } else if (isKind(k, DigitaalUit)) {
        printAt(d, 13, 20, "WAARDE OP DE UITGANG DIGITAAL ===>       ");
        printUsingAt(d, 13, 74, "###", a);
        s.digitalOut = a;
        showDigitalOut(d, s);
        writeDigital(w, s.digitalOut);
    } else if (isKind(k, AnaloogUit)) {
        printAt(d, 13, 20, "WAARDE OP DE UITGANG ANALOOG ===>        ");
        printUsingAt(d, 13, 74, "###", a);
        s.analogOut = a;
        showAnalogOut(d, s);
        writeAnalog(w, s.analogOut);
    } else if (isKind(k, Verhoog)) {
        raiseCounter(w, s, step);
    } else if (isKind(k, Robotarm)) {
        printAt(d, 13, 20, "UITVOEREN ROBOTPROGRAMMA : ", End::Stay);
        display::printUsing(d, "\\      \\", step.robotProgramName);
        runRobotStep(w, int(s.stepNumber));
    }
}

// The once-a-second task: the inputs on screen, and Esc from the keyboard.
void refreshInputs(World& w) {
    display::Display& d = w.display;
    const int row = d.row, col = d.col;
    showInputs(w);
    display::locate(d, row, col);
    if (display::inkey(d) == display::escKey) w.pointer.escape = 1;
}

}  // namespace

void runProgram(World& w) {
    display::Display& d = w.display;
    display::setMode(d, display::Mode::Text);
    display::clearScreen(d);
    drawRunScreen(w);

    RunState s;
    w.pointer.escape = 0;
    {
        const display::OnceASecond refresh(d, [&w] { refreshInputs(w); });

        // The run stops at the first step without an action, or at a step
        // number no step has.
        while (hasAction(w.program, s.stepNumber) && w.pointer.escape != 1) {
            const Step& step = w.program.step(int(s.stepNumber));
            printUsingAt(d, 17, 22, "###", s.stepNumber);
            printUsingAt(d, 19, 22, "###", s.counter);
            showInputs(w);
            handleCondition(w, s, step);
            if (w.pointer.escape == 1) s.skipAction = 1;
            if (s.skipAction != 1) {
                doAction(w, s, step);
                s.stepNumber += 1;
            }
            s.skipAction = 0;
        }

        w.pointer.escape = 0;
        display::locate(d, 25, 30);
        display::color(d, 31);
        display::print(d, "Druk op de SPATIE-balk voor het hoofdmenu...", End::Stay);
        attentionTones(w);
        waitForSelection(w);
        switchOff(w);
    }
    leaveTextScreen(w);
}
