#pragma once
// The small rules of a step's numbers that the editors, the overview, the
// printout and a run all read alike. A file may hold any number in any
// field: each rule says what it makes of one no editor writes.

#include <optional>
#include <string_view>

// The kind code 1 (TIJD) to 10 (ROBOTARM), or 0 for anything else.
int kindOf(float code);

// The nearest whole number, halves to the even one as the original's number
// conversion does (0.5 is 0, 1.5 and 2.5 are 2); nothing for a value that is
// no number or lies beyond 10^15, far past every field.
std::optional<long long> nearestWhole(float v);
// The bits of a value, as the original takes a pattern or a byte: those of
// its nearest whole number; none for a value that has none.
long long wholeBits(float v);

// ANALOOG IN's mode: 0 to 2 wait until the input is "=", "<=" or "=>" the
// value, 3 to 5 test the same once. -1 for a mode no editor writes.
int analogMode(float mode);
// Whether a mode (0 to 5) waits, and its comparison: 0 "=", 1 "<=", 2 "=>".
inline bool analogWaits(int mode) { return mode <= 2; }
inline int analogComparison(int mode) { return mode % 3; }

// The drive of a step's robot program (Step::robotProgramDrive): 1 "A:",
// 2 "B:", 3 "C:"; "" for 0 (none) and anything else.
std::string_view stepDriveName(float number);
// The number of "A:", "B:" or "C:"; 0 for any other drive.
float stepDriveNumber(std::string_view drive);
