#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/step_program.h"

struct World;

// Asks, checks the printer, and prints the step program on LPT1.
void printProgram(World& w);

// The printed listing in code page 437: an empty line, the framed header,
// one line for each step up to the first step without an action, the closing
// line; every line ended by CR LF.
std::string printoutListing(const StepProgram& p);

// The lines of a text as they go to the printer one by one, each with its
// CR LF; a rest without one is the last line.
std::vector<std::string_view> printedLines(std::string_view text);
