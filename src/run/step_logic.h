#pragma once
// The rules of a step that a run on the card and a simulation share: the run
// state, which step numbers are steps, when a DIGIT or ANALOOG IN condition
// is met, VERGELIJK and the byte limits of VERHOOG...

#include <array>

#include "model/step_program.h"
#include "model/step_rules.h"

struct RunState {
    float stepNumber = 1;
    float counter = 0;
    float digitalOut = 0;
    float analogOut = 0;
    bool skipAction = false;  // the step's action is not done
    std::array<bool, 8> watchedInputs{};
};

// The run goes on while the step it stands at is a step with an action.
bool hasAction(const StepProgram& p, float stepNumber);

// The condition tested once was not met: the action is skipped and the run
// goes on with the next step.
void skipToNext(RunState& s);

// DIGIT: a value above 256 is an OR pattern stored as 500 + pattern; any other
// value an AND pattern. Mode 0 waits; any other tests once.
bool isOrPattern(float v);
float orPattern(float v);
std::array<bool, 8> inputsNamedBy(float pattern);
// OR is met when one of the watched inputs is on; pattern 0 names none and is
// met whenever not all eight are on.
bool orMet(const std::array<bool, 8>& watched, float pattern, int inputs);
// AND compares the whole byte: the named inputs on, all others off.
bool andMet(float pattern, int inputs);
bool digitalWaits(float mode);

// ANALOOG IN (analogMode): a mode no editor writes waits until Esc.
// Whether the input meets the test the mode's screen shows; for modes 3 to 5,
// whether the action is done.
bool analogMet(int mode, int input, float v);

// VERGELIJK: a counter that has reached the value jumps to the target and
// starts again at 0; the step's action is not done.
void compareCounter(RunState& s, const Step& step);

// The outputs VERHOOG.. raises stay within a byte.
float clampByte(float v);
