#pragma once

struct World;

// Asks, checks the printer, and prints the step program on LPT1.
void printProgram(World& w);
