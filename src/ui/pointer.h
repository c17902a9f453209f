#pragma once
// The arrow pointer and the keys: one program-wide record and the polls that
// fill it.

#include <string>

struct World;

struct PointerState {
    float x = 250, y = 160;          // pointer position, pixels of the 320 x 200 screen
    float prevX = 250, prevY = 160;  // where the arrow is drawn now
    float dx = 0, dy = 0;            // movement found by the last poll
    int clicked = 0;                 // the last poll saw a selection
    int helpRequest = 0;             // ... made with the right button or "?", help on
    bool escape = false;             // Esc was read; cleared by a poll finding no key
    std::string key;                 // last key read; PgUp "I", PgDn "Q"
    std::string hotkeys;             // letters that end waitForChoice
    int mouseMode = 1;               // 1 mouse and keys, 0 keys only
};

void pollPointer(World& w);
void pollPointerHeld(World& w);
void pollKeyboard(World& w);
void waitForChoice(World& w);
// Polls until a selection is made, the arrow not drawn: "press space" waits.
void waitForSelection(World& w);
// Moves the pointer by the motion the last poll found, held between the
// minimum given and the far edges of key_effects.h; the arrow follows.
void movePointer(World& w, float minX, float minY);
