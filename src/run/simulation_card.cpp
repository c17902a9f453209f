#include "run/simulation_card.h"

#include <array>
#include <cmath>

#include "model/step_rules.h"
#include "ui/world.h"

namespace {

// The wires from the card's terminals to the meters, each ending in an arrow
// head, and the terminal ring at its end.
struct Wire {
    const char* path;
    double ringX, ringY;
};
constexpr std::array<Wire, 4> wires = {{
    {"C2BM220,102R16U51R30BR4BU2C3NU6BL4BU2M+8,+8", 270, 51},
    {"C2BM100,97D18R166BR4BU2C3NU10BL4BU2M+8,+8", 270, 115},
    {"C1BM70,98D23R226U3BU5C3NU10BL4BU2M+8,+8", 296, 115},
    {"BM243,120C1U3BU4U56R53U4BU4C3NU6BL4BU2M+8,+8 ", 296, 51},
}};

struct FramePiece {
    bool box;  // an outline, or a line
    int x1, y1, x2, y2, colour;
};
// The frames of the number panel under the card, in the order they are drawn.
constexpr std::array<FramePiece, 7> panelFrame = {{
    {true, 4, 142, 241, 153, 2},
    {true, 4, 158, 241, 169, 1},
    {true, 4, 173, 316, 196, 2},
    {false, 160, 173, 160, 196, 1},
    {false, 76, 173, 76, 196, 2},
    {false, 241, 173, 241, 196, 2},
    {true, 0, 140, 319, 199, 3},
}};

constexpr int switchX1 = 126, switchX2 = 138;
int switchTop(int k) { return 10 + 11 * k; }

// The output lamps light on the card's own lamp row, under "UITGANGEN 0 1 ..
// 7": below the card, at y 160, they would lie across the action line.
constexpr double ledY = 68;

}  // namespace

void drawSimulationCard(World& w) {
    display::Display& d = w.display;
    display::putImage(d, 0, 0, w.images[ImageSlot::Intface]);
    display::putImage(d, 248, 0, w.images[ImageSlot::Anameter]);

    display::fillBox(d, 248, 60, 318, 105, 3);
    display::fillBox(d, 250, 62, 316, 103, 0);
    printAt(d, 23, 2, "DIGITAAL  IN    0    ANALOOG   IN    0");
    printAt(d, 24, 2, "         UIT    0             UIT    0");
    for (const FramePiece& f : panelFrame) {
        if (f.box)
            display::box(d, f.x1, f.y1, f.x2, f.y2, f.colour);
        else
            display::line(d, f.x1, f.y1, f.x2, f.y2, f.colour);
    }
    for (const Wire& wire : wires) {
        display::draw(d, wire.path);
        display::circle(d, wire.ringX, wire.ringY, 3, 3);
    }
    display::arc(d, 242, 115, 2, 1, 1.5, 4.7);
    display::draw(d, "C2BM190,103D12");
    printAt(d, 17, 24, "<Esc> = stoppen.");

    display::putImage(d, 248, 60, w.images[ImageSlot::Anameter], display::Put::Xor);
}

int switchAt(float y) {
    for (int k = 0; k < 8; ++k)
        if (y >= switchTop(k) && y <= switchTop(k) + 4) return k;
    return -1;
}

void drawSwitch(display::Display& d, int k, bool on) {
    const int y = switchTop(k);
    display::fillBox(d, switchX1, y, switchX2, y + 4, 0);
    if (on)
        display::fillBox(d, 132, y, 137, y + 4, 1);
    else
        display::fillBox(d, 127, y, 131, y + 4, 1);
}

void showLeds(display::Display& d, float byte) {
    // The bits of the byte the card is given: the low eight of the nearest
    // whole number.
    const long long bits = wholeBits(byte);
    for (int n = 7; n >= 0; --n) {
        const double x = 89 - 11 * (7 - n);
        const int colour = ((bits >> n) & 1) ? 2 : 0;
        display::circle(d, x, ledY, 3, colour);
        display::paint(d, x, ledY, colour, colour);
    }
}

void showOutputBar(display::Display& d, float value) {
    display::fillBox(d, 258, 23, 309, 28, 0);
    display::fillBox(d, 258, 23, 258 + value / 5, 26, 3);
}
