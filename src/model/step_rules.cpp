/*
 * Maps a step's raw floats to codes, whole numbers and drives, with a fallback for values that
 * match nothing.
 */
#include "model/step_rules.h"

#include <array>
#include <cmath>

int kindOf(float code) {
    for (int k = 1; k <= 10; ++k)
        if (code == float(k)) return k;
    return 0;
}

std::optional<long long> nearestWhole(float v) {
    // Keeps NaN, infinities and huge values from the cast below, which is undefined for them.
    if (!std::isfinite(v) || std::fabs(v) > 1e15f) return std::nullopt;
    return static_cast<long long>(std::nearbyint(v));
}

long long wholeBits(float v) { return nearestWhole(v).value_or(0); }

// NaN fails the range test and 2.5 the floor test, so both give -1.
int analogMode(float mode) { return (mode >= 0 && mode <= 5 && mode == std::floor(mode)) ? int(mode) : -1; }

namespace {
// The index is the drive number in both lookups below.
constexpr std::array<std::string_view, 4> stepDrives = {"", "A:", "B:", "C:"};
}  // namespace

std::string_view stepDriveName(float number) {
    for (size_t n = 1; n < stepDrives.size(); ++n)
        if (number == float(n)) return stepDrives[n];
    return "";
}

float stepDriveNumber(std::string_view drive) {
    for (size_t n = 1; n < stepDrives.size(); ++n)
        if (drive == stepDrives[n]) return float(n);
    return 0;
}
