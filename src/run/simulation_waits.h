#pragma once
// How a simulation meets its input conditions with the picture of the card:
// DIGIT by clicking the switches, ANALOOG IN with the plus/minus box. The
// step interpreter tests the conditions; these show and change the inputs
// between its tests.

struct World;

// DIGIT. The wait starts with the input byte shown, and the click that ended
// an earlier wait toggles nothing.
void startSwitchWait(World& w);
// Before each test: false on Esc; a click toggles the switch at its height.
bool beforeSwitchTest(World& w, bool orCombination);
int switchInputs(World& w);
// A miss: waits for a click in the switch column, or Esc.
bool awaitSwitchClick(World& w, bool orCombination);

// ANALOOG IN. The box is drawn for the wait and taken away after it.
void openPlusMinusBox(World& w);
int plusMinusValue(World& w);
// A miss: waits for a press on the box, which changes the value; false on Esc.
bool awaitPlusMinusPress(World& w);
void closePlusMinusBox(World& w);
