#pragma once
// The simulation's picture of the card: its drawing, the input switches, the
// output LEDs and bars.

#include "display/display.h"

struct World;

// The card with its meters, wires and frames, all switches and LEDs off.
void drawSimulationCard(World& w);

// The switch whose slot holds height y, or -1 between and beside them.
int switchAt(float y);
// Switch k's slot cleared and its knob on the right (on) or the left (off).
void drawSwitch(display::Display& d, int k, bool on);

// The output byte on the eight LEDs of the card's lamp row (bit k at x 12 +
// 11k), the analog output on its bar.
void showLeds(display::Display& d, float byte);
void showOutputBar(display::Display& d, float value);
