#pragma once
// The text-mode status screen of a run on the card.

struct World;

// The frame with its labels and the starting values: step 1, counter 0,
// 0.00 volt and 0 on both sides.
void drawRunScreen(World& w);
// The inputs as they are now: the digital byte at row 6, column 67, then the
// analog input in volts at row 6, column 48.
void showInputs(World& w);
