#pragma once
// Numbers as text, text as numbers, and the formatted patterns ("##.#",
// "+###", "\      \", ...). Files, printouts and arm commands share these.

#include <string>
#include <string_view>

namespace numbers {

// " 5 ", "-2.5 ", " .5 ", " 1E+08 ": sign place, at most 7 significant
// digits of a single-precision value, a trailing blank.
std::string numberText(float v);
// The same without the trailing blank (converting a number to a string).
std::string numberString(float v);
// Skips leading blanks, takes a sign, digits, one point and an exponent, and
// stops at the first other character; text without a number is 0.
float readNumber(std::string_view text);
// One pattern with one numeric field and literal characters around it; a
// number that does not fit is written in full after a "%".
std::string formatNumber(std::string_view pattern, float v);
// A pattern with a string field "\  \" (n + 2 characters wide), cut or padded.
std::string formatString(std::string_view pattern, std::string_view s);

}  // namespace numbers
