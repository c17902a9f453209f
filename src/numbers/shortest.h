#pragma once
// Floating-point numbers as the shortest text that reads back to the same
// value, and text read back as a number, on the C library alone: the same
// text in every build, whatever its C++ library offers.

#include <optional>
#include <string>
#include <string_view>

namespace numbers {

// The fewest significant digits that read back as `v`, in plain or
// exponent form, whichever is shorter (plain when both are as long):
// "0.1", "-2.5", "1e+22", "1.5e-07". Infinities are "inf", "-inf"; no NaN.
std::string shortestText(double v);
std::string shortestText(float v);

// The whole of `text` as a number in the C locale's form ("-1.5", ".5",
// "2e3"): nothing when it is not one, overflows or underflows to zero.
std::optional<double> readDouble(std::string_view text);
std::optional<float> readFloat(std::string_view text);

}  // namespace numbers
