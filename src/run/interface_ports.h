#pragma once
// The program's only access to the interface card: one byte at a time at the
// two port addresses of the settings, read anew at every call.

#include <string>
#include <utility>

struct World;

// When the card refuses a port address of the settings (a real card, given a
// port of the PC's own): a message naming the port and why; otherwise "".
std::string refusedPortMessage(World& w);

int readDigital(World& w);
void writeDigital(World& w, float value);  // rounded, the low eight bits written
int readAnalog(World& w);
void writeAnalog(World& w, float value);
void switchOff(World& w);  // digital 0, then analog 0
// The digital and the analog port's addresses as the settings give them now.
std::pair<int, int> cardAddresses(const World& w);
