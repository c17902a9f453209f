/*
 * Looks up the names of step kinds, measures a program and empties it in two ways. The length is
 * worked out from the steps themselves, not from stepCount.
 */
#include "model/step_program.h"

#include <cmath>

std::string_view kindName(float code) {
    // Tested before the conversion: a file may hold any number, even one no
    // int can take.
    if (!(code >= 0 && code <= 10) || code != std::floor(code)) return "";
    return kindNames[size_t(code)];
}

int programLength(const StepProgram& p) {
    // Filled steps after a gap do not count: with steps 1, 2 and 4 filled the result is 2. A full
    // program stops at n = 100 and gives 99.
    int n = 1;
    while (n < 100 && (p.step(n).actionKind != 0 || p.step(n).conditionKind != 0)) ++n;
    return n - 1;
}

void clear(StepProgram& p) {
    p.name.clear();
    for (int n = 1; n <= 99; ++n) {
        Step& s = p.step(n);
        s.conditionKind = s.conditionValue = s.conditionMode = 0;
        s.actionKind = s.actionValue = 0;
        s.counterIncrement = s.digitalIncrement = s.analogIncrement = 0;
    }
    p.stepCount = 0;
    p.currentStep = 1;
}

// Unlike clear, this leaves the name, stepCount and currentStep as they were.
void resetForLoad(StepProgram& p) {
    for (int n = 1; n <= 99; ++n) {
        Step& s = p.step(n);
        s.conditionKind = s.conditionValue = s.conditionMode = 0;
        s.actionKind = s.actionValue = 0;
        s.robotProgramName.clear();
        s.robotProgramDrive = 0;
    }
}
