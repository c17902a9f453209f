/*
 * Runs a step program: runSteps finds the current step, handleCondition waits or tests, and
 * doAction follows unless skipAction is set. All three share one RunState, made fresh for each
 * run, while Esc travels separately through w.pointer.escape. A condition that sets skipAction
 * also sets the next step number, since runSteps adds 1 only after an action.
 */
#include "run/step_interpreter.h"

#include "run/interface_ports.h"
#include "run/robot_step.h"
#include "run/step_waits.h"
#include "ui/notices.h"
#include "ui/world.h"

namespace {

void waitTime(World& w, const StepScreen& screen, const Step& step) {
    const float v = step.conditionValue;
    screen.showTime(w, v);
    if (v == 0) return;
    // The value counts tenths of a second: 25 ends the wait 2.5 seconds from now.
    const double end = display::clock(w.display) + double(v) / 10;
    screen.openCountdown(w);
    countDown(w, end, screen.countdownRow, screen.countdownCol);
    screen.closeCountdown(w);
}

void waitDigital(World& w, const StepScreen& screen, RunState& s, const Step& step) {
    const float v = step.conditionValue;
    // 503 is an OR of pattern 3, so either input 0 or input 1 will do; a plain 3 needs exactly
    // those two on.
    const bool orCombination = isOrPattern(v);
    const float pattern = orCombination ? orPattern(v) : v;
    screen.showDigitalWait(w, v);
    if (orCombination) s.watchedInputs = inputsNamedBy(pattern);
    for (;;) {
        // Ending the wait here sets no skip, so the action is still done unless w.pointer.escape
        // is set.
        if (!screen.beforeDigitalTest(w, orCombination)) return;
        const int inputs = screen.digitalIn(w);
        const bool met = orCombination ? orMet(s.watchedInputs, pattern, inputs) : andMet(pattern, inputs);
        if (!digitalWaits(step.conditionMode)) {
            // Ada, and any mode no editor writes: test once.
            if (!met) skipToNext(s);
            return;
        }
        if (met) return;
        if (!screen.afterDigitalMiss(w, orCombination)) return;
    }
}

void waitAnalog(World& w, const StepScreen& screen, RunState& s, const Step& step) {
    const float v = step.conditionValue;
    const int mode = analogMode(step.conditionMode);
    screen.showAnalogWait(w, v, mode);
    for (;;) {
        const int input = screen.analogIn(w);
        // Modes 3 and up test once and skip the action on a miss; 0 to 2 wait. Mode -1 is never
        // met, so only afterAnalogMiss can end it. Every way out is a break, so that endAnalogWait
        // runs.
        if (mode >= 3) {
            if (!analogMet(mode, input, v)) skipToNext(s);
            break;
        }
        if (mode >= 0 && analogMet(mode, input, v)) break;
        if (!screen.afterAnalogMiss(w)) break;
    }
    screen.endAnalogWait(w);
}

// Kind 0, or any code no editor writes, does nothing.
void handleCondition(World& w, const StepScreen& screen, RunState& s, const Step& step) {
    const float k = step.conditionKind;
    if (kindOf(k) == Tijd) {
        waitTime(w, screen, step);
    } else if (kindOf(k) == Digit) {
        waitDigital(w, screen, s, step);
    } else if (kindOf(k) == AnaloogIn) {
        waitAnalog(w, screen, s, step);
    } else if (kindOf(k) == Toets) {
        attentionTones(w);
        screen.showSpaceWait(w);
        waitForSpaceBar(w);
    } else if (kindOf(k) == Vergelijk) {
        // Shown first, because compareCounter may set the counter to 0 and change the step number.
        screen.showCompare(w, s, step);
        compareCounter(s, step);
    }
}

void setDigitalOut(World& w, const StepScreen& screen, RunState& s, float value) {
    s.digitalOut = value;
    screen.showDigitalOut(w, s.digitalOut);
    writeDigital(w, s.digitalOut);
}

void setAnalogOut(World& w, const StepScreen& screen, RunState& s, float value) {
    s.analogOut = value;
    screen.showAnalogOut(w, s.analogOut);
    writeAnalog(w, s.analogOut);
}

void doAction(World& w, const StepScreen& screen, RunState& s, const Step& step) {
    const float k = step.actionKind, a = step.actionValue;
    if (kindOf(k) == GaNaar) {
        screen.showActionText(w, ActionText::Jump, a);
        // runSteps adds 1 after the action, so a jump to 7 stores 6.
        s.stepNumber = a - 1;
    } else if (kindOf(k) == DigitaalUit) {
        screen.showActionText(w, ActionText::DigitalOut, a);
        setDigitalOut(w, screen, s, a);
    } else if (kindOf(k) == AnaloogUit) {
        screen.showActionText(w, ActionText::AnalogOut, a);
        setAnalogOut(w, screen, s, a);
    } else if (kindOf(k) == Verhoog) {
        s.counter += step.counterIncrement;
        screen.showActionText(w, ActionText::Raise, s.counter);
        // An increment of 0 leaves the output unwritten. With 250 out, an increment of 10 gives
        // 255.
        if (step.digitalIncrement != 0) setDigitalOut(w, screen, s, clampByte(s.digitalOut + step.digitalIncrement));
        if (step.analogIncrement != 0) setAnalogOut(w, screen, s, clampByte(s.analogOut + step.analogIncrement));
    } else if (kindOf(k) == Robotarm) {
        screen.showRobotText(w, step.robotProgramName);
        runRobotStep(w, int(s.stepNumber));
    }
}

}  // namespace

void runSteps(World& w, const StepScreen& screen) {
    RunState s;
    w.host.trace(platform::TraceEvent::run(w.program.name));
    for (;;) {
        const bool stopped = screen.stopBeforeStep(w);
        // hasAction must pass before the number is cast to int and looked up, as a jump can leave
        // any float here.
        if (!hasAction(w.program, s.stepNumber) || stopped || w.pointer.escape) return;
        w.host.trace(platform::TraceEvent::step(int(s.stepNumber)));
        const Step& step = w.program.step(int(s.stepNumber));
        screen.showStep(w, s);
        handleCondition(w, screen, s, step);
        // Esc during the condition must keep the action from being done; the flag is tested again
        // at the top of the loop.
        if (w.pointer.escape) s.skipAction = true;
        if (!s.skipAction) {
            doAction(w, screen, s, step);
            s.stepNumber += 1;
        }
        s.skipAction = false;
    }
}
