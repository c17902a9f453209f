#pragma once
// The direct control screen: two dial meters for the analog input and output,
// eight output switches and eight input circles, worked by the keyboard. The
// outputs and the output needle are kept in World::direct between visits.

struct World;

// Called and returning in the 320 x 200 graphics mode; the card is off after.
void directControl(World& w);
// Paints the eight input circles from direct.inputByte and remembers it as shown.
void drawInputCircles(World& w);
// Moves the output needle to direct.outputNeedle and writes the analog output.
void moveOutputNeedle(World& w);
// Moves the input needle to the analog input `a` just read.
void moveInputNeedle(World& w, int a);
