#pragma once
// The simulation's picture of the card: its drawing, the input switches, the
// output LEDs and bars, and the texts at the rows and columns of the 40 x 25
// grid.

#include <string_view>

#include "display/display.h"

struct World;

void printAt(display::Display& d, int row, int col, std::string_view text,
             display::End end = display::End::Line);
void printNumberAt(display::Display& d, int row, int col, std::string_view pattern, float v,
              display::End end = display::End::Line);

// The card with its meters, wires and frames, all switches and LEDs off.
void drawSimulationCard(World& w);

// The switch whose slot holds height y, or -1 between and beside them.
int switchAt(float y);
// Switch k's slot cleared and its knob on the right (on) or the left (off).
void drawSwitch(display::Display& d, int k, bool on);

// The output byte on the eight LEDs, the analog output on its bar.
void showLeds(display::Display& d, float byte);
void showOutputBar(display::Display& d, float value);
