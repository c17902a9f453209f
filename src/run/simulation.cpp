#include "run/simulation.h"

#include <array>
#include <string>

#include "run/interface_ports.h"
#include "run/simulation_card.h"
#include "run/simulation_waits.h"
#include "run/step_interpreter.h"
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

// One key is read at every step: Esc stops between steps as well.
bool escBetweenSteps(World& w) { return display::inkey(w.display) == display::escKey; }

void showStep(World& w, const RunState& s) {
    printUsingAt(w.display, 19, 38, "##", s.stepNumber);
    printUsingAt(w.display, 21, 37, "###", s.counter);
}

void showTime(World& w, float tenths) {
    display::Display& d = w.display;
    startLine(d, conditionRow);
    display::print(d, "WACHTEN : ", End::Stay);
    display::printUsing(d, "##.#", tenths / 10, End::Stay);
    display::print(d, " SEC.         ");
}

void openCountdown(World& w) {
    display::box(w.display, 0, 114, 50, 132, 3);
    display::box(w.display, 2, 116, 48, 130, 2);
}

void closeCountdown(World& w) { display::fillBox(w.display, 0, 114, 50, 132, 0); }

void showDigitalWait(World& w, float v) {
    display::Display& d = w.display;
    startLine(d, conditionRow);
    display::print(d, "WACHTEN OP DIGITAAL ", End::Stay);
    if (isOrPattern(v)) {
        display::print(d, "OR  ", End::Stay);
        display::printUsing(d, "###", orPattern(v));
    } else {
        display::print(d, "AND ", End::Stay);
        display::printUsing(d, "###", v);
    }
    startSwitchWait(w);
}

// The operator shown for each mode: waiting 0 to 2, testing once 3 to 5.
const std::array<const char*, 6> analogOperators = {" = ", "<= ", "=> ", " = ", "<= ", "=> "};

void showAnalogWait(World& w, float v, int mode) {
    display::Display& d = w.display;
    startLine(d, conditionRow);
    display::print(d, "WACHTEN OP ANALOOG IN.", End::Stay);
    if (mode >= 0) display::print(d, analogOperators[size_t(mode)], End::Stay);
    display::printUsing(d, "###", v);
    openPlusMinusBox(w);
}

void showSpaceWait(World& w) {
    startLine(w.display, conditionRow);
    display::print(w.display, "DRUK SPATIE VOOR VERVOLG.   ");
}

void showCompare(World& w, const RunState& s, const Step& step) {
    display::Display& d = w.display;
    startLine(d, conditionRow);
    display::print(d, "VERGELIJK (", End::Stay);
    display::printUsing(d, "###", s.counter, End::Stay);
    display::print(d, ") MET : ", End::Stay);
    display::printUsing(d, "##", step.conditionMode, End::Stay);
    display::print(d, "  ");
}

// An action's line: its text, the value, and blanks after it (none after
// the raised counter).
struct ActionLine {
    const char* text;
    const char* pattern;
    const char* after;
};

// By ActionText: Jump, DigitalOut, AnalogOut, Raise.
const std::array<ActionLine, 4> actionLines = {{
    {"SPRONG NAAR STAP NO : ", "##", "     "},
    {"WAARDE OP DE UITGANG : ", "###", "  "},
    {"WAARDE ANALOOG UIT : ", "###", "    "},
    {"WAARDE VERHOOGD TELLER = ", "###", nullptr},
}};

void showActionText(World& w, ActionText text, float value) {
    display::Display& d = w.display;
    const ActionLine& line = actionLines[size_t(text)];
    startLine(d, actionRow);
    display::print(d, line.text, End::Stay);
    display::printUsing(d, line.pattern, value, line.after ? End::Stay : End::Line);
    if (line.after) display::print(d, line.after);
}

void showRobotText(World& w, const std::string& name) {
    startLine(w.display, actionRow);
    display::print(w.display, "Robot programma : ", End::Stay);
    display::printUsing(w.display, "\\      \\", name);
}

void showDigitalOut(World& w, float value) {
    printUsingAt(w.display, 24, 16, "###", value);
    showLeds(w.display, value);
}

void showAnalogOut(World& w, float value) {
    showOutputBar(w.display, value);
    printUsingAt(w.display, 24, 37, "###", value);
}

const StepScreen simulationScreen = {
    .stopBeforeStep = escBetweenSteps,
    .showStep = showStep,
    .showTime = showTime,
    .openCountdown = openCountdown,
    .closeCountdown = closeCountdown,
    .countdownRow = 16,
    .countdownCol = 2,
    .showDigitalWait = showDigitalWait,
    .beforeDigitalTest = beforeSwitchTest,
    .digitalIn = switchInputs,
    .afterDigitalMiss = awaitSwitchClick,
    .showAnalogWait = showAnalogWait,
    .analogIn = plusMinusValue,
    .afterAnalogMiss = awaitPlusMinusPress,
    .endAnalogWait = closePlusMinusBox,
    .showSpaceWait = showSpaceWait,
    .showCompare = showCompare,
    .showActionText = showActionText,
    .showRobotText = showRobotText,
    .showDigitalOut = showDigitalOut,
    .showAnalogOut = showAnalogOut,
};

}  // namespace

void simulateProgram(World& w) {
    display::Display& d = w.display;
    display::clearScreen(d);
    w.pointer.escape = false;
    drawSimulationCard(w);
    printAt(d, 19, 33, "STAP ");
    printAt(d, 21, 33, "TEL ");

    runSteps(w, simulationScreen);

    // The switches start off again next time; the whole card is drawn anew then.
    w.sim = SimulatedInputs{};
    printAt(d, 17, 10, "druk <spatie> voor hoofdmenu...");
    waitForSelection(w);
    switchOff(w);
}
