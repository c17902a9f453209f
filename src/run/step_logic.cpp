/*
 * Works out from plain values, without screen or card, whether a condition is met and where the
 * run goes next. The tests only give answers; skipToNext and compareCounter change the RunState,
 * setting the skip flag and the next step number together, as the run loop needs.
 */
#include "run/step_logic.h"

#include <cmath>

namespace {

// The bits of a pattern, taken from its nearest whole number.
long long patternBits(float p) {
    // Converting a float beyond the integer's range is undefined, so huge values, infinities and
    // NaN count as having no bits.
    if (!std::isfinite(p) || std::fabs(p) > 1e15f) return 0;
    return static_cast<long long>(std::nearbyint(p));
}

// A jump target from a file may be anything: only the table's whole step
// numbers are steps.
bool isStep(float n) { return std::isfinite(n) && n >= 0 && n <= 100 && n == std::floor(n); }

}  // namespace

bool isKind(float code, int kind) { return code == float(kind); }

bool hasAction(const StepProgram& p, float stepNumber) {
    // isStep comes first, so the table is never asked for a number outside 0 to 100.
    return isStep(stepNumber) && p.step(int(stepNumber)).actionKind != 0;
}

void skipToNext(RunState& s) {
    s.skipAction = 1;
    s.stepNumber += 1;
}

bool isOrPattern(float v) { return v > 256; }
float orPattern(float v) { return v - 500; }

std::array<bool, 8> inputsNamedBy(float pattern) {
    const long long bits = patternBits(pattern);
    std::array<bool, 8> named{};
    for (int n = 0; n < 8; ++n) named[size_t(n)] = (bits >> n) & 1;
    return named;
}

bool orMet(const std::array<bool, 8>& watched, float pattern, int inputs) {
    if (pattern == 0) return inputs != 255;
    for (int n = 0; n < 8; ++n)
        if (watched[size_t(n)] && ((inputs >> n) & 1)) return true;
    return false;
}

bool andMet(float pattern, int inputs) { return float(inputs) == pattern; }

bool digitalWaits(float mode) { return isKind(mode, Wachten); }

int analogMode(float mode) { return (mode >= 0 && mode <= 5 && mode == std::floor(mode)) ? int(mode) : -1; }

bool analogMet(int mode, int input, float v) {
    // Modes 3 to 5 fold onto 0 to 2: 4 leaves 1, the "<=" test. A mode of -1 must be kept out by
    // the caller, as it would land in the default.
    switch (mode % 3) {
    case Equal: return float(input) == v;
    case AtMost: return float(input) <= v;
    default: return float(input) >= v;
    }
}

void compareCounter(RunState& s, const Step& step) {
    // With value 3, target 10 and the counter at 3, the run stands at step 10 with the counter at
    // 0.
    if (step.conditionValue <= s.counter) {
        s.stepNumber = step.conditionMode;
        s.counter = 0;
        s.skipAction = 1;
    }
}

float clampByte(float v) { return v > 255 ? 255 : v < 0 ? 0 : v; }
