#pragma once

struct World;

// Runs the step program on the interface card on the text-mode status screen;
// returns in the graphics mode with the screen cleared.
void runProgram(World& w);
