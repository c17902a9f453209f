#pragma once
// Reading and writing the settings file WUXBMODU.INI.

#include <string>
#include <string_view>

#include "model/settings.h"

struct World;

// Fills the settings from "wuxbmodu.ini" in the current directory; a missing
// or short file throws platform::FatalError ("File not found", "Input past
// end of file") naming it.
void readSettings(World& w);
// The settings in the bytes of a settings file; a short file throws
// platform::FatalError naming `shownName`.
Settings parseSettings(std::string_view bytes, const std::string& shownName);
// Writes the file on the start drive; a failed write is reported on screen
// and stderr, the old file stays, and the settings stay in memory.
void writeSettings(World& w);

// The settings file is a school's, used in place and never written.
bool settingsFixed(const World& w);
