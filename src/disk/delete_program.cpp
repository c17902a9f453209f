#include "disk/delete_program.h"

#include "shell/notices.h"
#include "world.h"

namespace {
struct Area {
    float x1, y1, x2, y2;
    bool holds(float x, float y) const { return x > x1 && x < x2 && y > y1 && y < y2; }
};
constexpr Area deleteArea{54, 100, 174, 114};
constexpr Area keepArea{180, 100, 300, 114};

void drawBox(World& w) {
    display::Display& d = w.display;
    display::fillBox(d, 50, 60, 310, 118, 0);
    display::box(d, 52, 62, 308, 116, 2);
    display::line(d, 52, 98, 308, 98, 2);
    display::locate(d, 10, 9);
    display::print(d, "WIS HET PROGRAMMA " + w.program.name + " ?");
    display::locate(d, 12, 9);
    display::print(d, "Klik in het vak van Uw keuze..");
    display::locate(d, 14, 10);
    display::print(d, "Wis........!    Niet wissen.");
    display::fillBox(d, 54, 100, 68, 114, 1);
    display::fillBox(d, 180, 100, 194, 114, 1);
    display::box(d, 54, 100, 174, 114, 1);
    display::box(d, 180, 100, 300, 114, 1);
    display::putImage(d, 71, 102, w.images[HotkeyMark], display::Put::Xor);
    display::putImage(d, 199, 102, w.images[HotkeyMark], display::Put::Xor);
}
}  // namespace

void deleteProgram(World& w) {
    PointerState& p = w.pointer;
    p.hotkeys = "WN";
    drawBox(w);
    soundAttentionTones(w);
    for (;;) {
        waitForChoice(w);
        const bool clickedIn = p.clicked == 1;
        if ((clickedIn && deleteArea.holds(p.x, p.y)) || p.key == "W") break;
        if ((clickedIn && keepArea.holds(p.x, p.y)) || p.key == "N") return;
    }
    attentionTones(w);
    clear(w.program);
}
