#include "shell/main_menu.h"

#include "shell/menu_dispatch.h"
#include "shell/menu_layout.h"
#include "ui/key_effects.h"
#include "ui/menu_mode.h"
#include "ui/world.h"

namespace {
using display::Put;

void xorArrow(World& w) {
    display::putImage(w.display, w.pointer.prevX, w.pointer.prevY, w.images[ImageSlot::Pijl], Put::Xor);
}

void xorRowBar(World& w, const MenuColumn& c, int row) {
    display::putImage(w.display, c.rowBarX, rowBarY(row), w.images[ImageSlot::RowBar], Put::Xor);
}

void xorTitleStrip(World& w, const MenuColumn& c) {
    display::putImage(w.display, c.titleX, 2, w.images[ImageSlot::TitleStrip], Put::Xor);
}

void showProgramName(World& w) {
    display::Display& d = w.display;
    display::fillBox(d, 0, 190, 319, 199, 0);
    display::locate(d, 25, 1);
    // No line end on the last row: it would scroll the screen.
    display::print(d, "Programmanaam : " + w.program.name, display::End::Stay);
    if (w.program.name.empty()) display::print(d, "Geen programma geladen.", display::End::Stay);
}

// The top level: waits until the pointer chooses a column title, or a
// column hotkey puts it on one.
void waitForColumn(World& w) {
    PointerState& p = w.pointer;
    for (;;) {
        waitForChoice(w);
        for (const MenuColumn& c : menuColumns) {
            if (p.key.size() == 1 && p.key[0] == c.hotkey) {
                p.x = p.prevX = c.hotkeyX;
                p.y = p.prevY = c.hotkeyY;
            }
        }
        if (p.y < 15) return;
    }
}

int rowHotkey(const MenuColumn& c, const std::string& key) {
    if (key.size() != 1) return 0;
    for (int row = 1; row <= 4; ++row)
        if (c.rowHotkeys[row - 1] != ' ' && c.rowHotkeys[row - 1] == key[0]) return row;
    return 0;
}

// One column open: the row bar follows the pointer until a choice, Esc or
// the pointer leaving the column.
int chooseRow(World& w, const MenuColumn& c) {
    PointerState& p = w.pointer;
    display::Display& d = w.display;
    display::putImage(d, c.dropDownX, c.dropDownY, w.images[c.dropDownSlot], Put::Replace);
    w.images[ImageSlot::TitleStrip] = display::getImage(d, 1, 120, c.titleWidth, 130);
    xorTitleStrip(w, c);

    p.x = p.prevX = c.startX;
    p.y = p.prevY = c.startY;
    xorArrow(w);
    int row = 1;
    xorRowBar(w, c, row);
    // The hotkey that opened the column has done its work: a first poll that
    // finds the mouse moving does not read the keyboard, and must not take
    // the old key for a row hotkey ("U" opens column 3 and is also its row 1).
    p.key.clear();
    for (;;) {
        pollPointer(w);
        if (p.clicked == 1) return row;
        if (p.key == "\x1b") return 0;
        movePointer(w, 1, 1);
        if (p.x < c.minX || p.x > c.maxX || p.y < c.minY || p.y > c.maxY) return 0;
        const int under = rowAt(p.y, row);
        if (under != row) {
            xorRowBar(w, c, under);
            xorRowBar(w, c, row);
            row = under;
        }
        if (!p.key.empty()) {
            p.key = upperCased(p.key);
            if (int chosen = rowHotkey(c, p.key)) return chosen;
        }
    }
}
}  // namespace

void drawMainScreen(World& w) {
    display::fillBox(w.display, 0, 16, 319, 199, 1);
    drawTitleBar(w);
}

void chooseFromMenu(World& w) {
    showProgramName(w);
    waitForColumn(w);
    w.menuColumn = columnAt(w.pointer.x);
    const MenuColumn& c = menuColumns[size_t(w.menuColumn - 1)];
    w.menuRow = chooseRow(w, c);
    xorArrow(w);
    if (w.menuRow == 0) {
        xorTitleStrip(w, c);
        display::fillBox(w.display, 0, 16, 319, 90, 1);
    }
}

void mainLoop(World& w) {
    for (;;) {
        do {
            w.pointer.hotkeys = "IDUR";
            chooseFromMenu(w);
        } while (w.menuRow == 0);
        w.pointer.hotkeys = "";
        dispatchMenuChoice(w);
        drawMainScreen(w);
    }
}
