/*
 * Rules on plain values and RunState, with no screen or card access, which the interpreter calls
 * to decide whether a condition is met and which step follows.
 */
#include "run/step_logic.h"

#include <cmath>

namespace {

// A jump target from a file may be anything: only the table's whole step
// numbers are steps.
bool isStep(float n) { return std::isfinite(n) && n >= 0 && n <= 100 && n == std::floor(n); }

}  // namespace

bool hasAction(const StepProgram& p, float stepNumber) {
    return isStep(stepNumber) && p.step(int(stepNumber)).actionKind != 0;
}

void skipToNext(RunState& s) {
    s.skipAction = true;
    // Added here because runSteps adds nothing when the action is skipped.
    s.stepNumber += 1;
}

bool isOrPattern(float v) { return v > 256; }
float orPattern(float v) { return v - 500; }

std::array<bool, 8> inputsNamedBy(float pattern) {
    const long long bits = wholeBits(pattern);
    std::array<bool, 8> named{};
    for (int n = 0; n < 8; ++n) named[size_t(n)] = (bits >> n) & 1;
    return named;
}

bool orMet(const std::array<bool, 8>& watched, float pattern, int inputs) {
    // Pattern 0 watches no input, so the loop below could never succeed; inputs of 254 meet it,
    // 255 does not.
    if (pattern == 0) return inputs != 255;
    for (int n = 0; n < 8; ++n)
        if (watched[size_t(n)] && ((inputs >> n) & 1)) return true;
    return false;
}

bool andMet(float pattern, int inputs) { return float(inputs) == pattern; }

bool digitalWaits(float mode) { return mode == float(Wachten); }

bool analogMet(int mode, int input, float v) {
    switch (analogComparison(mode)) {
    case Equal: return float(input) == v;
    case AtMost: return float(input) <= v;
    default: return float(input) >= v;
    }
}

void compareCounter(RunState& s, const Step& step) {
    if (step.conditionValue <= s.counter) {
        // The target is stored as it is, not less 1 as for a jump action, because skipAction keeps
        // runSteps from adding 1.
        s.stepNumber = step.conditionMode;
        s.counter = 0;
        s.skipAction = true;
    }
}

float clampByte(float v) { return v > 255 ? 255 : v < 0 ? 0 : v; }
