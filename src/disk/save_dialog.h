#pragma once
// The save dialog: typing the name a program is to be written under,
// refusing a name that is already on the disk, and the choice to write or
// leave.

struct World;

// Reads the extension (".prg" or ".ROB") from w.disk.listingPattern. Ends
// with w.disk.dialogResult 2 and the program name set to the typed name when
// the user chose to write; otherwise dialogResult 0 and the name unchanged.
// listingPattern is "*.prg" afterwards. An empty typed name is checked as
// GEENNAAM, the name the caller writes it under.
void enterSaveName(World& w);

// The dialog's notice that the name is on the disk already, shown until a
// click, space or Enter: also for a file another program made after the
// name was checked.
void nameExistsNotice(World& w);

// The name an empty typed name is written under.
inline constexpr const char* noNameGiven = "GEENNAAM";
