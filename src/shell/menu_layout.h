#pragma once
// The fixed geometry of the main menu's four columns.

#include <array>

#include "ui/image_slots.h"

struct MenuColumn {
    char hotkey;             // opens the column from the top level
    float hotkeyX, hotkeyY;  // where the hotkey puts the pointer
    ImageSlot dropDownSlot;  // image of the drop-down
    float dropDownX, dropDownY;
    float startX, startY;          // pointer when the column opens
    float minX, maxX, minY, maxY;  // leaving these closes the column
    float titleWidth, titleX;      // inverted strip over the column title
    float rowBarX;
    const char* rowHotkeys;  // rows 1 to 4 (a blank: none)
};

extern const std::array<MenuColumn, 4> menuColumns;  // columns 1 to 4

// The column under pointer x at the top level (1 to 4).
int columnAt(float x);
// The row under pointer y in an open column (1 to 4), or `current` below row 4.
int rowAt(float y, int current);
// The top of the row bar for a row.
float rowBarY(int row);
