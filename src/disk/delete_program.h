#pragma once

struct World;

// Empties the step program in memory after a confirmation.
void deleteProgram(World& w);
