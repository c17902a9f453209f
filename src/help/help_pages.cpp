#include "help/help_pages.h"

#include <string>

#include "help/help_texts.h"
#include "ui/menu_mode.h"
#include "ui/world.h"

namespace {
using display::End;

// One box of the frame: top, title row, divider, text rows, bottom.
void drawBox(display::Display& d, int top, int bottom) {
    const std::string inner(78, ' ');
    const std::string rule(78, char(205));
    auto row = [&](int r, char left, const std::string& middle, char right) {
        display::printAt(d, r, 1, std::string(1, left) + middle + std::string(1, right), End::Stay);
    };
    row(top, char(201), rule, char(187));
    row(top + 1, char(186), inner, char(186));
    row(top + 2, char(204), rule, char(185));
    for (int r = top + 3; r < bottom; ++r) row(r, char(186), inner, char(186));
    row(bottom, char(200), rule, char(188));
}

void drawHelpFrame(World& w) {
    display::Display& d = w.display;
    display::setMode(d, display::Mode::Text);
    display::color(d, 11, 0);
    display::clearScreen(d);
    drawBox(d, 1, 10);
    display::color(d, 14);
    drawBox(d, 11, 24);
    display::color(d, 15);
    display::locate(d, 25, 50);
    // No line end on the last row: it would scroll the page.
    display::print(d, "Druk muistoets of spatie...", End::Stay);
    display::color(d, 14);
}

void showScreen(World& w, const HelpScreen& lines) {
    drawHelpFrame(w);
    for (const HelpLine& l : lines) {
        display::color(w.display, l.colour);
        display::printAt(w.display, l.row, l.column, l.text);
    }
    // The arrow is not drawn in the text mode; any selection turns the page.
    waitForSelection(w);
}
}  // namespace

void showHelpPage(World& w, HelpPage page) {
    for (const HelpScreen& screen : helpScreens(page)) showScreen(w, screen);
    returnToMenuMode(w);
}
