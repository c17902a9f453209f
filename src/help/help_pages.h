#pragma once

struct World;

enum class HelpPage {
    General,
    Overview,
    StepByStep,
    Settings,
    WriteToDisk,
    ReadFromDisk,
    Run,
    Simulation,
    DirectControl,
    IfThenElse,
};

// Shows the page (the settings page is two), waits for a selection, and
// returns in the graphics mode with the screen cleared and the drive applied.
void showHelpPage(World& w, HelpPage page);
