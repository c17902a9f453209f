#pragma once
// The direct control screen: two dial meters for the analog input and output,
// eight output switches and eight input circles, worked by the keyboard. The
// outputs and the output needle are kept in World::direct between visits.

struct World;

// Called and returning in the 320 x 200 graphics mode; the card is off after.
void directControl(World& w);
