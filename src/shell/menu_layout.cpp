/*
 * Turns a pointer position into a menu column or row by fixed pixel limits, and a row back into
 * the height of its bar; nothing here keeps state.
 */
#include "shell/menu_layout.h"

#include "ui/image_slots.h"

const std::array<MenuColumn, 4> menuColumns = {{
    {'I', 10, 5, ImageSlot::Wuxblto1, 0, 16, 140, 20, 1, 150, 15, 85, 80, 3, 2, "OSRI"},
    {'D', 100, 5, ImageSlot::Wuxblto2, 85, 16, 230, 20, 85, 240, 15, 65, 50, 88, 88, "SLO "},
    {'U', 150, 5, ImageSlot::Wuxblto3, 140, 16, 290, 20, 140, 300, 15, 85, 96, 143, 143, "USDR"},
    {'R', 310, 5, ImageSlot::Wuxblto4, 160, 16, 290, 20, 155, 300, 15, 85, 74, 243, 162, "UWCT"},
}};

int columnAt(float x) {
    if (x < 84) return 1;
    if (x <= 140) return 2;
    if (x <= 240) return 3;
    return 4;
}

int rowAt(float y, int current) {
    if (y < 35) return 1;
    if (y <= 52) return 2;
    if (y <= 70) return 3;
    if (y <= 82) return 4;
    return current;
}

// Rows are 18 pixels apart: row 1 gives 19, row 4 gives 73.
float rowBarY(int row) { return 19 + 18 * float(row - 1); }
