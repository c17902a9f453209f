#include "run/simulation.h"

#include <array>
#include <string>

#include "run/interface_ports.h"
#include "run/robot_step.h"
#include "run/simulation_card.h"
#include "run/simulation_waits.h"
#include "run/step_logic.h"
#include "run/step_waits.h"
#include "ui/notices.h"
#include "ui/world.h"

namespace {

using display::End;

// The condition line (row 19) and the action line (row 21) are blanked to
// the width of their frames before each text: the texts differ in length,
// and a shorter one would leave digits of the one before.
constexpr int conditionRow = 19, actionRow = 21, lineWidth = 29;  // columns 2 to 30

void startLine(display::Display& d, int row) {
    printAt(d, row, 2, std::string(lineWidth, ' '), End::Stay);
    display::locate(d, row, 2);
}

void waitTime(World& w, RunState&, const Step& step) {
    display::Display& d = w.display;
    const float v = step.conditionValue;
    startLine(d, conditionRow);
    display::print(d, "WACHTEN : ", End::Stay);
    display::printUsing(d, "##.#", v / 10, End::Stay);
    display::print(d, " SEC.         ");
    if (v == 0) return;

    display::box(d, 0, 114, 50, 132, 3);
    display::box(d, 2, 116, 48, 130, 2);
    const double end = display::clock(d) + double(v) / 10;
    countDown(w, end, 16, 2);
    display::fillBox(d, 0, 114, 50, 132, 0);
}

void waitDigital(World& w, RunState& s, const Step& step) {
    display::Display& d = w.display;
    const float v = step.conditionValue;
    startLine(d, conditionRow);
    display::print(d, "WACHTEN OP DIGITAAL ", End::Stay);
    if (isOrPattern(v)) {
        display::print(d, "OR  ", End::Stay);
        display::printUsing(d, "###", orPattern(v));
    } else {
        display::print(d, "AND ", End::Stay);
        display::printUsing(d, "###", v);
    }
    waitSimDigital(w, s, step);
}

// The operator shown for each mode: waiting 0 to 2, testing once 3 to 5.
const std::array<const char*, 6> analogOperators = {" = ", "<= ", "=> ", " = ", "<= ", "=> "};

void waitAnalog(World& w, RunState& s, const Step& step) {
    display::Display& d = w.display;
    startLine(d, conditionRow);
    display::print(d, "WACHTEN OP ANALOOG IN.", End::Stay);
    const int mode = analogMode(step.conditionMode);
    if (mode >= 0) display::print(d, analogOperators[size_t(mode)], End::Stay);
    display::printUsing(d, "###", step.conditionValue);
    waitSimAnalog(w, s, step);
}

void waitSpace(World& w, RunState&, const Step&) {
    display::Display& d = w.display;
    attentionTones(w);
    startLine(d, conditionRow);
    display::print(d, "DRUK SPATIE VOOR VERVOLG.   ");
    waitForSpaceBar(w);
}

void showCompare(World& w, RunState& s, const Step& step) {
    display::Display& d = w.display;
    startLine(d, conditionRow);
    display::print(d, "VERGELIJK (", End::Stay);
    display::printUsing(d, "###", s.counter, End::Stay);
    display::print(d, ") MET : ", End::Stay);
    display::printUsing(d, "##", step.conditionMode, End::Stay);
    display::print(d, "  ");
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

void raiseCounter(World& w, RunState& s, const Step& step) {
    display::Display& d = w.display;
    s.counter += step.counterIncrement;
    startLine(d, actionRow);
    display::print(d, "WAARDE VERHOOGD TELLER = ", End::Stay);
    display::printUsing(d, "###", s.counter);
    if (step.digitalIncrement != 0) {
        s.digitalOut = clampByte(s.digitalOut + step.digitalIncrement);
        showLeds(d, s.digitalOut);
        writeDigital(w, s.digitalOut);
        printUsingAt(d, 24, 16, "###", s.digitalOut);
    }
    if (step.analogIncrement != 0) {
        s.analogOut = clampByte(s.analogOut + step.analogIncrement);
        showOutputBar(d, s.analogOut);
        printUsingAt(d, 24, 37, "###", s.analogOut);
        writeAnalog(w, s.analogOut);
    }
}

void doAction(World& w, RunState& s, const Step& step) {
    display::Display& d = w.display;
    const float k = step.actionKind, a = step.actionValue;
    if (isKind(k, GaNaar)) {
        startLine(d, actionRow);
        display::print(d, "SPRONG NAAR STAP NO : ", End::Stay);
        display::printUsing(d, "##", a, End::Stay);
        display::print(d, "     ");
        s.stepNumber = a - 1;
    } else if (isKind(k, DigitaalUit)) {
        startLine(d, actionRow);
        display::print(d, "WAARDE OP DE UITGANG : ", End::Stay);
        display::printUsing(d, "###", a, End::Stay);
        display::print(d, "  ");
        printUsingAt(d, 24, 16, "###", a);
        s.digitalOut = a;
        showLeds(d, s.digitalOut);
        writeDigital(w, s.digitalOut);
    } else if (isKind(k, AnaloogUit)) {
        startLine(d, actionRow);
        display::print(d, "WAARDE ANALOOG UIT : ", End::Stay);
        display::printUsing(d, "###", a, End::Stay);
        display::print(d, "    ");
        showOutputBar(d, a);
        s.analogOut = a;
        printUsingAt(d, 24, 37, "###", s.analogOut);
        writeAnalog(w, s.analogOut);
    } else if (isKind(k, Verhoog)) {
        raiseCounter(w, s, step);
    } else if (isKind(k, Robotarm)) {
        startLine(d, actionRow);
        display::print(d, "Robot programma : ", End::Stay);
        display::printUsing(d, "\\      \\", step.robotProgramName);
        runRobotStep(w, int(s.stepNumber));
    }
}

}  // namespace

void simulateProgram(World& w) {
    display::Display& d = w.display;
    display::clearScreen(d);
    RunState s;
    w.pointer.escape = 0;
    drawSimulationCard(w);
    printAt(d, 19, 33, "STAP ");
    printAt(d, 21, 33, "TEL ");

    // One key is read at every step: Esc stops between steps as well. The
    // simulation also stops at a step number no step has.
    for (;;) {
        const bool escRead = display::inkey(d) == display::escKey;
        if (!hasAction(w.program, s.stepNumber) || escRead || w.pointer.escape == 1) break;
        const Step& step = w.program.step(int(s.stepNumber));
        printUsingAt(d, 19, 38, "##", s.stepNumber);
        printUsingAt(d, 21, 37, "###", s.counter);
        handleCondition(w, s, step);
        if (w.pointer.escape == 1) s.skipAction = 1;
        if (s.skipAction != 1) {
            doAction(w, s, step);
            s.stepNumber += 1;
        }
        s.skipAction = 0;
    }

    // The switches start off again next time; the whole card is drawn anew then.
    w.sim = SimulatedInputs{};
    printAt(d, 17, 10, "druk <spatie> voor hoofdmenu...");
    waitForSelection(w);
    switchOff(w);
}
