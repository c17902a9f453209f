#pragma once
// What each main-menu row starts, and the help page shown instead of it on a
// help request.

#include <optional>

#include "help/help_pages.h"

struct World;

struct MenuEntry {
    int column, row;
    void (*screen)(World&);
    std::optional<HelpPage> help;
};

// The entry of a row, or nullptr for a row without one.
const MenuEntry* menuEntry(int column, int row);
// Starts the chosen row: its help page when `helpRequest` asks for one and
// the row has one, its screen otherwise.
void dispatchMenuChoice(World& w);
