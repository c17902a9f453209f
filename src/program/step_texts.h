#pragma once
// A step's condition and action in words, as the overview screen and the
// printout list them. The two lists differ in a few words and blanks; each
// text comes back at the width of its field, padded with blanks.

#include <string>

#include "model/step_program.h"

// The overview's condition field, columns 10 to 43 of the text screen.
constexpr size_t overviewConditionWidth = 34;
// The overview's action field, columns 47 to 79; the printout's two texts.
constexpr size_t stepTextWidth = 33;

std::string overviewConditionText(const Step& s);
std::string overviewActionText(const Step& s);
std::string printoutConditionText(const Step& s);
std::string printoutActionText(const Step& s);
