#pragma once

struct World;

// Runs the step program on the picture of the card: switches and a plus/minus
// box stand in for the inputs, LEDs and bars show the outputs, which go to
// the card as well. Called and returning in the 320 x 200 graphics mode.
void simulateProgram(World& w);
