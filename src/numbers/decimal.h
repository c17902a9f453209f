#pragma once
// A single-precision value as the decimal digits it shows: at most seven
// significant digits, trailing zeros removed. value = 0.d1d2d3... x 10^(exponent + 1),
// that is, the first digit stands at the place 10^exponent.

#include <string>

namespace numbers {

struct Decimal {
    bool negative = false;
    std::string digits = "0";  // "0" for zero, otherwise without leading or trailing zeros
    int exponent = 0;
    bool zero() const { return digits == "0"; }
};

Decimal sevenDigits(float v);

}  // namespace numbers
