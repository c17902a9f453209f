#pragma once
// The waits a run on the card and a simulation show alike, each at its own
// place on its own screen.

struct World;

// TIJD: the seconds left at row, col until the clock passes end; Enter ends
// the wait early, Esc stops the run.
void countDown(World& w, double end, int row, int col);
// TOETS: the space bar goes on, Esc stops the run.
void waitForSpaceBar(World& w);
