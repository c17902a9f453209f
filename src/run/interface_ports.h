#pragma once
// The program's only access to the interface card: one byte at a time at the
// two port addresses of the settings, read anew at every call.

struct World;

int readDigital(World& w);
void writeDigital(World& w, float value);  // rounded, the low eight bits written
int readAnalog(World& w);
void writeAnalog(World& w, float value);
void switchOff(World& w);  // digital 0, then analog 0
