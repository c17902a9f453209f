#pragma once
// The one step interpreter of a run on the card and of a simulation: the
// loop over the steps, what each condition and action does to the run state
// and the card, when a step is skipped, jumped or stopped. What differs is
// the screen's: where the texts go and how the inputs are read and waited
// for. Each screen gives that as one constant StepScreen (runner.cpp,
// simulation.cpp).

#include <string>

#include "run/step_logic.h"

struct World;

// Which text an action shows, with its value.
enum class ActionText { Jump, DigitalOut, AnalogOut, Raise };

struct StepScreen {
    // Before each step; true ends the run (the simulation reads one key a
    // step: Esc).
    bool (*stopBeforeStep)(World&);
    // The step number and the counter of the step that has become current.
    void (*showStep)(World&, const RunState&);

    // TIJD: its text; when it waits, a box around the seconds left, which
    // are written at countdownRow, countdownCol, and the box taken away.
    void (*showTime)(World&, float tenths);
    void (*openCountdown)(World&);
    void (*closeCountdown)(World&);
    int countdownRow, countdownCol;

    // DIGIT: its text (the value as stored). Every pass of the wait asks
    // `beforeDigitalTest` (false ends it), tests `digitalIn` and, while the
    // pattern is not met and the step waits, asks `afterDigitalMiss` (false
    // ends it).
    void (*showDigitalWait)(World&, float value);
    bool (*beforeDigitalTest)(World&, bool orCombination);
    int (*digitalIn)(World&);
    bool (*afterDigitalMiss)(World&, bool orCombination);

    // ANALOOG IN the same way, with the operator mode (-1 for none); the
    // wait ends with `endAnalogWait`.
    void (*showAnalogWait)(World&, float value, int mode);
    int (*analogIn)(World&);
    bool (*afterAnalogMiss)(World&);
    void (*endAnalogWait)(World&);

    // TOETS and VERGELIJK: their texts.
    void (*showSpaceWait)(World&);
    void (*showCompare)(World&, const RunState&, const Step&);

    // The actions' texts, and the outputs where the screen shows them.
    void (*showActionText)(World&, ActionText, float value);
    void (*showRobotText)(World&, const std::string& robotProgramName);
    void (*showDigitalOut)(World&, float value);
    void (*showAnalogOut)(World&, float value);
};

// Runs the step program from step 1 until a step without an action, a step
// number no step has, or a stop; each step that becomes current is traced
// ("step N").
void runSteps(World& w, const StepScreen& screen);
