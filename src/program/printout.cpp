/*
 * Asks for confirmation, tests the printer and writes the finished listing to it line by line.
 */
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
        // Zero means the pointer is outside both buttons, and the wait starts again.
        if (const int button = choiceButtonAt(w.pointer.x, w.pointer.y)) return button == 1;
    }
}

void printListing(World& w) {
    // Needs its own variable: printedLines returns views into this text, which would dangle if it
    // were a temporary.
    const std::string listing = printoutListing(w.program);
    for (std::string_view line : printedLines(listing)) w.lpt.write(line);
    w.lpt.flush();
}

}  // namespace

std::vector<std::string_view> printedLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find("\r\n");
        // The CR LF counts as part of the line, so "a", CR LF, "b" gives lines of 3 and 1
        // characters.
        const size_t length = end == std::string_view::npos ? text.size() : end + 2;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

void printProgram(World& w) {
    drawChoiceNotice(w, 3, "PRINTEN PROGRAMMA.", "Printen.....    Hoofdmenu...", 2, 1);
    bool print = waitForButton(w);
    // Tested only after the user chose to print. Choosing "Negeren" prints without a second test.
    if (print && w.lpt.status() != platform::Lpt::ready) {
        drawChoiceNotice(w, 3, "Fout met printer.", "Negeren.....    Hoofdmenu...", 1, 2);
        attentionTones(w);
        print = waitForButton(w);
    }
    if (print) printListing(w);
    w.pointer.escape = false;
}
