#pragma once
// The main menu's writing and reading of the step program: the dialog that
// chooses the name, then the file operation.

struct World;

// The save dialog for ".prg"; an empty program name becomes GEENNAAM
// whether or not the dialog was confirmed; the file is written only when it
// was. A failed write is reported on screen and nothing else changes.
void saveStepProgram(World& w);
// The load dialog for "*.prg"; the chosen file is read only when the dialog
// ended with load. A failed read is reported on screen; the program in memory
// and its name stay as they were. Afterwards the dialog's drive is current.
void loadStepProgram(World& w);
