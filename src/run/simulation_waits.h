#pragma once
// The two conditions a simulation meets with the picture of the card: DIGIT
// by clicking its switches, ANALOOG IN with the plus/minus box.

#include "run/step_logic.h"

struct World;

void waitSimDigital(World& w, RunState& s, const Step& step);
void waitSimAnalog(World& w, RunState& s, const Step& step);
