#include "program/printout.h"

#include "display/display.h"
#include "ui/notices.h"
#include "ui/pointer.h"
#include "ui/world.h"

namespace {

// Waits until a selection leaves the pointer inside one of the buttons;
// true for the first.
bool waitForButton(World& w) {
    for (;;) {
        waitForChoice(w);
        if (const int button = choiceButtonAt(w.pointer.x, w.pointer.y)) return button == 1;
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
    drawChoiceNotice(w, 3, "PRINTEN PROGRAMMA.", "Printen.....    Hoofdmenu...", 2, 1);
    bool print = waitForButton(w);
    if (print && w.lpt.status() != platform::Lpt::ready) {
        drawChoiceNotice(w, 3, "Fout met printer.", "Negeren.....    Hoofdmenu...", 1, 2);
        attentionTones(w);
        print = waitForButton(w);
    }
    if (print) printListing(w);
    w.pointer.escape = 0;
}
