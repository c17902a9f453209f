#include "program/printout.h"

#include "display/display.h"
#include "shell/notices.h"
#include "shell/pointer.h"
#include "world.h"

namespace {

struct Button {
    float x1, x2;
    int choice;
};
// The two buttons of a notice, inside which the pointer must stand.
constexpr Button buttons[] = {{54, 174, 1}, {180, 300, 0}};
constexpr float buttonTop = 100, buttonBottom = 114;

void noticeBox(World& w, const char* title, const char* buttonTexts, int c1, int c2) {
    display::Display& d = w.display;
    display::fillBox(d, 50, 60, 310, 118, 0);
    display::box(d, 52, 62, 308, 116, 3);
    display::line(d, 52, 98, 308, 98, 3);
    display::locate(d, 10, 9);
    display::print(d, title);
    display::locate(d, 12, 9);
    display::print(d, "Klik in het vak van Uw keuze..");
    display::locate(d, 14, 10);
    display::print(d, buttonTexts);
    display::fillBox(d, 54, 100, 68, 114, c1);
    display::fillBox(d, 180, 100, 194, 114, c2);
    display::box(d, 54, 100, 174, 114, c1);
    display::box(d, 180, 100, 300, 114, c2);
}

// Waits until a selection leaves the pointer inside one of the buttons.
int waitForButton(World& w) {
    for (;;) {
        waitForChoice(w);
        const PointerState& p = w.pointer;
        for (const Button& b : buttons)
            if (p.x > b.x1 && p.x < b.x2 && p.y > buttonTop && p.y < buttonBottom) return b.choice;
    }
}

void printListing(World& w) {
    const std::string listing = printoutListing(w.program);
    size_t start = 0;
    while (start < listing.size()) {
        const size_t end = listing.find("\r\n", start) + 2;
        w.lpt.write(std::string_view(listing).substr(start, end - start));
        start = end;
    }
    w.lpt.flush();
}

}  // namespace

void printProgram(World& w) {
    noticeBox(w, "PRINTEN PROGRAMMA.", "Printen.....    Hoofdmenu...", 2, 1);
    int printChoice = waitForButton(w);
    if (printChoice == 1) {
        if (w.lpt.status() != platform::Lpt::ready) {
            noticeBox(w, "Fout met printer.", "Negeren.....    Hoofdmenu...", 1, 2);
            attentionTones(w);
            printChoice = waitForButton(w);
        }
        if (printChoice == 1) printListing(w);
    }
    w.pointer.escape = 0;
}
