#pragma once

struct World;

// The whole step program as a table in the text mode, paged by the keys.
void runOverview(World& w);
