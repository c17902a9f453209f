/*
 * Runs the step program on the real card by giving the step interpreter a table of functions that
 * print on the text screen and read the card's ports. runProgram draws the frame, starts a
 * once-a-second refresh and calls runSteps with that table. The refresh and the waits share
 * w.pointer.escape: the refresh sets it on Esc, and the functions called after a missed condition
 * return false when they find it set. The refresh ends before the return to graphics mode.
 */
#include "run/runner.h"

#include <array>
#include <string>

#include "run/interface_ports.h"
#include "run/runner_screen.h"
#include "run/step_interpreter.h"
#include "ui/menu_mode.h"
#include "ui/notices.h"
#include "ui/world.h"

namespace {

using display::End;

// The run reads Esc with its once-a-second refresh and in its waits.
bool noStop(World&) { return false; }

void showStep(World& w, const RunState& s) {
    printUsingAt(w.display, 17, 22, "###", s.stepNumber);
    printUsingAt(w.display, 19, 22, "###", s.counter);
    showInputs(w);
}

// The value comes in tenths, so 25 shows as 2.5. The text is padded to 39 characters to cover a
// longer condition text before it.
void showTime(World& w, float tenths) {
    printAt(w.display, 11, 20, "WACHTEN. AANTAL SECONDEN IS ===>       ");
    printUsingAt(w.display, 11, 74, "##.#", tenths / 10);
}

// The frame takes columns 70 to 77 of rows 19 to 21, leaving columns 71 to 76 of row 20 free; the
// countdown position in runScreen, row 20, column 72, must stay inside.
void openCountdown(World& w) {
    printAt(w.display, 19, 70, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
    printAt(w.display, 20, 70, "\xBA      \xBA");
    printAt(w.display, 21, 70, "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
}

void closeCountdown(World& w) {
    for (int row = 19; row <= 21; ++row) printAt(w.display, row, 70, "        ");
}

void showDigitalWait(World& w, float v) {
    display::Display& d = w.display;
    attentionTones(w);
    printAt(d, 11, 20, "WACHTEN OP SCHAKELSTAND DIGITAAL", End::Stay);
    const bool orCombination = isOrPattern(v);
    // Only the OR or AND word is in colour 15; going back to 10 keeps the later texts in the usual
    // colour.
    display::color(d, 15);
    display::print(d, orCombination ? "  OR. " : "  AND. ");
    display::color(d, 10);
    printUsingAt(d, 11, 74, "### ", orCombination ? orPattern(v) : v);
}

// An OR wait shows the inputs before it reads them, an AND wait after a
// miss; both end at once when Esc was read.
bool beforeDigitalTest(World& w, bool orCombination) {
    if (orCombination) showInputs(w);
    return true;
}

bool afterDigitalMiss(World& w, bool orCombination) {
    if (!orCombination) showInputs(w);
    return !w.pointer.escape;
}

// The operator shown for each mode: waiting 0 to 2, testing once 3 to 5.
const std::array<const char*, 6> analogOperators = {" =    ", " <=   ", " =>   ", " =    ", " <=   ", " =>   "};

void showAnalogWait(World& w, float v, int mode) {
    display::Display& d = w.display;
    printAt(d, 11, 20, "WACHTEN OP WAARDE ANALOOG IN.    ", End::Stay);
    // A negative mode has no operator, so it must not index the table.
    if (mode >= 0) {
        display::color(d, 15);
        display::print(d, analogOperators[size_t(mode)], End::Stay);
        display::color(d, 10);
    }
    printUsingAt(d, 11, 74, "### ", v);
    attentionTones(w);
}

bool afterAnalogMiss(World& w) {
    showInputs(w);
    return !w.pointer.escape;
}

void endAnalogWait(World&) {}

void showSpaceWait(World& w) {
    printAt(w.display, 11, 20, "WACHTEN OP INDRUKKEN VAN DE SPATIEBALK.");
    printAt(w.display, 11, 74, "    ");
}

void showCompare(World& w, const RunState&, const Step&) {
    printAt(w.display, 11, 20, "VERGELIJK DE WAARDE VAN TELLER.        ");
    printAt(w.display, 11, 74, "    ");
}

// By ActionText: Jump, DigitalOut, AnalogOut, Raise.
const std::array<const char*, 4> actionTexts = {
    "SPRONG NAAR STAP NUMMER ===>             ",
    "WAARDE OP DE UITGANG DIGITAAL ===>       ",
    "WAARDE OP DE UITGANG ANALOOG ===>        ",
    "DE WAARDE VAN TELLER MET 1 VERHOOGD.     ",
};

// The enum value is the index, so actionTexts must keep the order of ActionText. Its texts are all
// 41 characters long, so each covers the one before.
void showActionText(World& w, ActionText text, float value) {
    printAt(w.display, 13, 20, actionTexts[size_t(text)]);
    printUsingAt(w.display, 13, 74, "###", value);
    // The raised counter goes into its own field as well.
    if (text == ActionText::Raise) printUsingAt(w.display, 19, 22, "###", value);
}

void showRobotText(World& w, const std::string& name) {
    printAt(w.display, 13, 20, "UITVOEREN ROBOTPROGRAMMA : ", End::Stay);
    display::printUsing(w.display, "\\      \\", name);
}

void showDigitalOut(World& w, float value) { printUsingAt(w.display, 6, 26, "###", value); }
// The output byte counts hundredths of a volt: 255 shows as 2.55.
void showAnalogOut(World& w, float value) { printUsingAt(w.display, 6, 7, "#.##", value / 100); }

const StepScreen runScreen = {
    .stopBeforeStep = noStop,
    .showStep = showStep,
    .showTime = showTime,
    .openCountdown = openCountdown,
    .closeCountdown = closeCountdown,
    .countdownRow = 20,
    .countdownCol = 72,
    .showDigitalWait = showDigitalWait,
    .beforeDigitalTest = beforeDigitalTest,
    .digitalIn = readDigital,
    .afterDigitalMiss = afterDigitalMiss,
    .showAnalogWait = showAnalogWait,
    .analogIn = readAnalog,
    .afterAnalogMiss = afterAnalogMiss,
    .endAnalogWait = endAnalogWait,
    .showSpaceWait = showSpaceWait,
    .showCompare = showCompare,
    .showActionText = showActionText,
    .showRobotText = showRobotText,
    .showDigitalOut = showDigitalOut,
    .showAnalogOut = showAnalogOut,
};

// The once-a-second task: the inputs on screen, and Esc from the keyboard.
void refreshInputs(World& w) {
    display::Display& d = w.display;
    // The cursor is put back because showInputs moves it, and a text printed in parts must go on
    // where it stopped.
    const int row = d.row, col = d.col;
    showInputs(w);
    display::locate(d, row, col);
    if (display::inkey(d) == display::escKey) w.pointer.escape = true;
}

}  // namespace

void runProgram(World& w) {
    display::Display& d = w.display;
    display::setMode(d, display::Mode::Text);
    display::clearScreen(d);
    drawRunScreen(w);

    // An Esc left from before must not end this run at its first wait.
    w.pointer.escape = false;
    {
        // The block ends the refresh before leaveTextScreen; it goes on through the closing wait,
        // so the inputs stay current there.
        const display::OnceASecond refresh(d, [&w] { refreshInputs(w); });
        runSteps(w, runScreen);

        w.pointer.escape = false;
        display::locate(d, 25, 30);
        display::color(d, 31);
        display::print(d, "Druk op de SPATIE-balk voor het hoofdmenu...", End::Stay);
        attentionTones(w);
        waitForSelection(w);
        switchOff(w);
    }
    leaveTextScreen(w);
}
