// The interface card of the simulation screen, put at (0,0). The simulation
// draws the switch knobs into the switch slots, and the wires to the two
// meters from the card's terminals along its lower edge.

#include <array>
#include <string>

#include "canvas.h"
#include "pictures.h"
#include "run/simulation_card.h"

namespace pictures {

namespace {

constexpr int cardWidth = 248, cardHeight = 104;  // left of the meters at x 248
constexpr int boardX2 = 232, boardY2 = 94;        // wires run up at x 236 and 243

// An integrated circuit: a black body with white pins along its long sides.
void chip(display::Display& d, int x1, int y1, int x2, int y2) {
    display::fillBox(d, x1, y1, x2, y2, 0);
    for (int x = x1 + 2; x <= x2 - 2; x += 4) {
        display::line(d, x, y1 - 2, x, y1 - 1, 3);
        display::line(d, x, y2 + 1, x, y2 + 2, 3);
    }
    display::pset(d, x1 + 2, (y1 + y2) / 2, 3);
}

// Where the simulation's wires leave the card: the pin ends at (x, y).
struct Terminal {
    int x, y;
    const char* label;
};
constexpr std::array<Terminal, 4> terminals = {{
    {70, 98, "0V"},
    {100, 97, "IN"},
    {190, 103, "IN"},
    {220, 102, "UIT"},
}};

}  // namespace

display::Image interfaceCard(display::Display& d) {
    freshScreen(d);
    display::fillBox(d, 0, 0, boardX2, boardY2, 1);
    display::box(d, 0, 0, boardX2, boardY2, 3);

    // The input switches: slot k from (126, 10 + 11k) to (138, 14 + 11k), all
    // off (the knob on the left), as every simulation starts.
    display::fillBox(d, 122, 5, 142, 94, 0);
    for (int k = 0; k < 8; ++k) {
        const int y = 10 + 11 * k;
        display::box(d, 125, y - 1, 139, y + 5, 3);
        display::fillBox(d, 127, y, 131, y + 4, 1);
        letters(d, 113, y - 1, std::to_string(k), 0);
    }
    letters(d, 148, 4, "INGANGEN", 0);
    display::line(d, 148, 12, 210, 12, 0);

    // The outputs: the number of bit k over its lamp at x 12 + 11k, the
    // lamps drawn dark exactly as the simulation switches them off.
    letters(d, 8, 42, "UITGANGEN", 0);
    display::line(d, 8, 50, 78, 50, 0);
    for (int k = 0; k < 8; ++k) letters(d, 12 + 11 * k - 3, 55, std::to_string(k), 0);
    showLeds(d, 0);

    // The chips of the card and its name.
    chip(d, 10, 9, 58, 19);
    chip(d, 10, 27, 58, 33);
    chip(d, 72, 9, 104, 37);
    chip(d, 158, 23, 222, 35);
    chip(d, 168, 45, 212, 55);
    lettersCentred(d, 190, 64, "VARMOLT", 0);

    // The terminals along the lower edge.
    for (const Terminal& t : terminals) {
        display::fillBox(d, t.x - 3, boardY2 - 4, t.x + 3, boardY2, 3);
        display::line(d, t.x, boardY2 + 1, t.x, t.y - 1, 3);
        lettersCentred(d, t.x + 1, boardY2 - 13, t.label, 0);
    }
    return display::getImage(d, 0, 0, cardWidth - 1, cardHeight - 1);
}

}  // namespace pictures
