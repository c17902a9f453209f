#pragma once
// The teacher's settings screen behind the access code.

struct World;

// Asks for the access code; with the right one the settings can be changed
// with the pointer until "Hoofdmenu.", which writes the settings file.
void settingsScreen(World& w);
// The port entry under the screen: up to three digits and Enter; the number
// typed, 0 when none was.
float enterPortNumber(World& w);
