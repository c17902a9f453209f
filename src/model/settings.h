#pragma once
// The eight settings the teacher keeps in WUXBMODU.INI.

#include <string>

struct Settings {
    float driveChoice = 0;         // 1 "A:", 2 "C:", 3 the start drive
    float attentionSignal = 0;     // attention tones on notices and prompts
    float driveChangeAllowed = 0;  // the disk dialogs may change drive
    float directOutput = 0;        // the editor puts output values on the card at once
    float analogPort = 0;          // I/O address of the card's analog port (769)
    float digitalPort = 0;         // I/O address of the card's digital port (768)
    float rightButtonHelp = 0;     // right button and "?" ask for help
    std::string accessCode;        // guards the settings screen; "" none
};
