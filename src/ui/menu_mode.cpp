/*
 * Draws the title bar and brings the display back to the menu's graphics mode; coming back leaves
 * an empty screen, without the bar.
 */
#include "ui/menu_mode.h"

#include "ui/world.h"

void drawTitleBar(World& w) {
    display::Display& d = w.display;
    display::putImage(d, 0, 0, w.images[ImageSlot::Wuxhoofm], display::Put::Replace);
    // Xor would erase marks already there, but the Replace above has just removed them.
    for (float x : {6.0f, 95.0f, 151.0f, 279.0f})
        display::putImage(d, x, 2, w.images[ImageSlot::HotkeyMark], display::Put::Xor);
}

void returnToMenuMode(World& w) {
    display::setMode(w.display, display::Mode::Graphics);
    applyDriveChoice(w);
    display::clearScreen(w.display);
}

void leaveTextScreen(World& w) {
    display::setMode(w.display, display::Mode::Text);
    display::color(w.display, 15, 0);
    display::clearScreen(w.display);
    returnToMenuMode(w);
}
