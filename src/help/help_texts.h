#pragma once
// The texts of the help pages: each line a row, a column, a colour and a text.

#include <vector>

#include "help/help_pages.h"

struct HelpLine {
    int row, column, colour;
    const char* text;
};
using HelpScreen = std::vector<HelpLine>;

// The screens of a page in the order shown (the settings help has two).
const std::vector<HelpScreen>& helpScreens(HelpPage page);
