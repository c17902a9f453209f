#include "model/step_rules.h"

#include <cmath>

int kindOf(float code) {
    for (int k = 1; k <= 10; ++k)
        if (code == float(k)) return k;
    return 0;
}

std::optional<long long> nearestWhole(float v) {
    if (!std::isfinite(v) || std::fabs(v) > 1e15f) return std::nullopt;
    return static_cast<long long>(std::nearbyint(v));
}

long long wholeBits(float v) { return nearestWhole(v).value_or(0); }

int analogMode(float mode) { return (mode >= 0 && mode <= 5 && mode == std::floor(mode)) ? int(mode) : -1; }
