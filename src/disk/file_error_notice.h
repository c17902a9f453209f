#pragma once
// The notice for a program file that could not be read or written: what went
// wrong, and that the program in memory is kept.

#include <string>

struct World;

// Draws the notice over the screen, sounds the attention tones (when the
// signal is on) and waits for a click, space or Enter.
void fileErrorNotice(World& w, const std::string& title, const std::string& message);
