/*
 * Shows 17 of the 99 steps at a time in a framed text table and lets the keys move that window.
 * runOverview paints the frame once, then alternates between drawListing and waitForKey until Esc.
 * The two share firstShownStep, which waitForKey changes in place and keeps between 1 and 83.
 */
#include "program/overview.h"

#include "display/display.h"
#include "numbers/numbers.h"
#include "program/listing_frame.h"
#include "program/step_texts.h"
#include "ui/menu_mode.h"
#include "ui/world.h"

namespace {

using display::End;
using namespace listing_frame;

constexpr int frameColour = 10, stepColour = 11, conditionColour = 14, actionColour = 15;
// The listing fills rows 6 to 22, between the rule on row 5 and the one on row 23.
constexpr int firstListingRow = 6, listingRows = 17;
constexpr int lastFirstStep = 99 - listingRows + 1;  // 83: the last page shows 83 to 99

// Rows are written with the cursor left after them, so that row 25 does not
// scroll the screen.
void put(display::Display& d, int colour, std::string_view text) {
    display::color(d, colour);
    display::print(d, text, End::Stay);
}

// Paints what stays the same on every page. The column lines stand at columns 1, 8, 44 and 80, and
// drawListing has to write between them.
void drawFrame(World& w) {
    display::Display& d = w.display;
    const std::string v(1, vertical);
    display::locate(d, 1, 1);
    put(d, frameColour, fullLine(topLeft, topRight));
    display::locate(d, 2, 1);
    put(d, frameColour, v);
    put(d, conditionColour, titleText(w.program.name));
    put(d, frameColour, std::string(23, ' ') + v);
    display::locate(d, 3, 1);
    put(d, frameColour, ruleLine(teeRight, teeDown, teeLeft));
    display::locate(d, 4, 1);
    put(d, frameColour, v);
    put(d, stepColour, stepHeading);
    put(d, frameColour, v);
    put(d, conditionColour, conditionHeading);
    put(d, frameColour, v);
    put(d, actionColour, actionHeading);
    put(d, frameColour, v);
    display::locate(d, 5, 1);
    put(d, frameColour, ruleLine(teeRight, cross, teeLeft));
    for (int r = firstListingRow; r < firstListingRow + listingRows; ++r) {
        display::locate(d, r, 1);
        put(d, frameColour, v + std::string(6, ' ') + v + std::string(35, ' ') + v + std::string(35, ' ') + v);
    }
    display::locate(d, 23, 1);
    put(d, frameColour, ruleLine(teeRight, teeUp, teeLeft));
    display::locate(d, 24, 1);
    put(d, frameColour, v + " Page UP / Page DOWN     Pijl OMHOOG / Pijl OMLAAG   ESC                      " + v);
    display::locate(d, 25, 1);
    put(d, frameColour, fullLine(bottomLeft, bottomRight));
}

// Writes over the previous page without clearing it, so the new texts must cover the old ones.
void drawListing(World& w, int firstShownStep) {
    display::Display& d = w.display;
    for (int r = firstListingRow; r < firstListingRow + listingRows; ++r) {
        // With the window at its last position, 83, row 22 shows step 83 + 22 - 6 = 99, so no step
        // past the end is asked for.
        const int n = firstShownStep + r - firstListingRow;
        const Step& s = w.program.step(n);
        display::color(d, stepColour);
        display::printAt(d, r, 3, numbers::numberText(static_cast<float>(n)), End::Stay);
        display::color(d, conditionColour);
        display::printAt(d, r, 10, overviewConditionText(s), End::Stay);
        display::color(d, actionColour);
        display::printAt(d, r, 47, overviewActionText(s), End::Stay);
    }
}

// Reads keys until one moves the page or leaves; only the last character of
// a key counts. Returns false for Esc.
bool waitForKey(World& w, int& firstShownStep) {
    for (;;) {
        const std::string key = display::inkey(w.display);
        // Has to come before key.back(), which is undefined for an empty string.
        if (key.empty()) continue;
        switch (key.back()) {
        case 'H':
            // At the first step the key is dropped and the wait goes on, so nothing is redrawn.
            // The downward key does the same at step 83.
            if (firstShownStep > 1) {
                --firstShownStep;
                return true;
            }
            break;
        case 'P':
            if (firstShownStep < lastFirstStep) {
                ++firstShownStep;
                return true;
            }
            break;
        // A page moves 16 steps, one less than is shown, so one row of the old page stays in
        // sight. From 17 it goes to 1, and smaller starts also end at 1.
        case 'I': firstShownStep = firstShownStep > 16 ? firstShownStep - 16 : 1; return true;
        // 67 moves to 83 exactly; from 68 on the sum would pass the last page, so 83 is set
        // directly.
        case 'Q': firstShownStep = firstShownStep < 68 ? firstShownStep + 16 : lastFirstStep; return true;
        case '\x1b': return false;
        default: break;
        }
    }
}

}  // namespace

void runOverview(World& w) {
    display::Display& d = w.display;
    int firstShownStep = 1;
    bool leaveOverview = false;
    display::setMode(d, display::Mode::Text);
    display::clearScreen(d);
    display::color(d, frameColour, 0);
    drawFrame(w);
    while (!leaveOverview) {
        // Drawn before the first wait, so the opening page appears without a key.
        drawListing(w, firstShownStep);
        leaveOverview = !waitForKey(w, firstShownStep);
    }
    leaveTextScreen(w);
}
