#pragma once
// Steps for the run and simulation tests, written as the editor would leave
// them.

#include <cstdint>

#include "model/step_program.h"

inline Step condition(float kind, float value, float mode, float action, float actionValue) {
    Step s;
    s.conditionKind = kind;
    s.conditionValue = value;
    s.conditionMode = mode;
    s.actionKind = action;
    s.actionValue = actionValue;
    return s;
}

// A step without a condition: its action is done at once.
inline Step action(float kind, float value) { return condition(0, 0, 0, kind, value); }

// VERHOOG.. with its three increments.
inline Step raise(int16_t counter, int16_t digital, int16_t analog) {
    Step s = action(Verhoog, 0);
    s.counterIncrement = counter;
    s.digitalIncrement = digital;
    s.analogIncrement = analog;
    return s;
}
