#pragma once
// The notice for a program file that could not be read or written: what went
// wrong in a few Dutch words, and that the program in memory is kept.

#include <string>

#include "platform/files/file_error.h"

struct World;

// The reason the notice gives for a fault ("Het bestand is niet gevonden.").
std::string faultText(const platform::FileError& error);

// Writes the error's detail (host path, the system's text) to stderr, draws
// the notice over the screen with the file's name and the reason, sounds the
// attention tones (when the signal is on) and waits for a click, space or
// Enter.
void fileErrorNotice(World& w, const std::string& title, const platform::FileError& error);
