/*
 * Turns the menu choice held in World into a running screen. A constant table pairs a column and
 * row with a function and an optional help page; the dispatcher looks the pair up and makes the
 * call, which takes the same World. When the screen returns, control goes back to the main loop,
 * which redraws the menu.
 */
#include "shell/menu_dispatch.h"

#include <array>

#include "disk/delete_program.h"
#include "disk/step_program_disk.h"
#include "program/overview.h"
#include "program/printout.h"
#include "program/step_editor.h"
#include "robot/robot_menu.h"
#include "run/direct_control.h"
#include "run/runner.h"
#include "run/simulation.h"
#include "settings/settings_screen.h"
#include "shell/startup.h"
#include "ui/notices.h"
#include "ui/world.h"

namespace {
// Gives showHelpPage the one-argument form that the table's function pointer requires.
void generalHelp(World& w) { showHelpPage(w, HelpPage::General); }

// Screens that are still to come show the not-ready notice.
const std::array<MenuEntry, 15> entries = {{
    {1, 1, runOverview, HelpPage::Overview},
    {1, 2, runStepEditor, HelpPage::StepByStep},
    {1, 3, enterRobotModule, std::nullopt},
    {1, 4, settingsScreen, HelpPage::Settings},
    {2, 1, saveStepProgram, HelpPage::WriteToDisk},
    {2, 2, loadStepProgram, HelpPage::ReadFromDisk},
    {2, 3, notReadyNotice, std::nullopt},
    {3, 1, runProgram, HelpPage::Run},
    {3, 2, simulateProgram, HelpPage::Simulation},
    {3, 3, directControl, HelpPage::DirectControl},
    {3, 4, printProgram, std::nullopt},
    {4, 1, generalHelp, std::nullopt},
    {4, 2, deleteProgram, std::nullopt},
    {4, 3, showTitleBox, std::nullopt},
    {4, 4, exitQuestion, std::nullopt},
}};
}  // namespace

const MenuEntry* menuEntry(int column, int row) {
    // Column 2 has no row 4, so (2, 4) runs through the whole table without a match.
    for (const MenuEntry& e : entries)
        if (e.column == column && e.row == row) return &e;
    return nullptr;
}

void dispatchMenuChoice(World& w) {
    const MenuEntry* e = menuEntry(w.menuColumn, w.menuRow);
    if (!e) return;
    // A help request on a row without a page, such as (1, 3), still starts the screen.
    if (e->help && w.pointer.helpRequest == 1)
        showHelpPage(w, *e->help);
    else
        e->screen(w);
}
