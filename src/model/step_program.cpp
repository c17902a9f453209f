#include "model/step_program.h"

std::array<std::string, 11> kindNames;

void fillKindNames() {
    kindNames = {"",        "TIJD",    "DIGIT",       "ANALOOGIN",  "TOETS",    "VERGELIJK",
                 "GA NAAR", "DIGITAALUIT", "ANALOOGUIT", "VERHOOG..", "ROBOTARM"};
}

const std::string& kindName(float code) {
    static const std::string none;
    const int n = static_cast<int>(code);
    if (static_cast<float>(n) != code || n < 0 || n > 10) return none;
    return kindNames[size_t(n)];
}

int programLength(const StepProgram& p) {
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

void resetForLoad(StepProgram& p) {
    for (int n = 1; n <= 99; ++n) {
        Step& s = p.step(n);
        s.conditionKind = s.conditionValue = s.conditionMode = 0;
        s.actionKind = s.actionValue = 0;
        s.robotProgramName.clear();
        s.robotProgramDrive = 0;
    }
}
