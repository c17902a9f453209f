#pragma once
// The save dialog: typing the name a program is to be written under,
// refusing a name that is already on the disk, and the choice to write or
// leave.

#include <string>

struct World;

// What the user chose in the save dialog.
struct SaveChoice {
    bool write = false;  // write, rather than leave
    std::string name;    // the typed name; "" is written as GEENNAAM
};

// Asks the name for a program of the extension (".prg" or ".ROB"), until one
// that is not on the disk yet (an empty one is checked as GEENNAAM, the name
// the caller writes it under), then whether to write. The program name is
// not touched.
SaveChoice enterSaveName(World& w, const std::string& extension);

// The dialog's notice that the name is on the disk already, shown until a
// click, space or Enter: also for a file another program made after the
// name was checked.
void nameExistsNotice(World& w);

// The name an empty typed name is written under.
inline constexpr const char* noNameGiven = "GEENNAAM";
