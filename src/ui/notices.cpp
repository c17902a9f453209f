/*
 * Draws message boxes over the current screen and handles their answers in three ways. The
 * not-ready notice waits through the pointer's wait loop, the exit question reads the keyboard
 * itself, and the two-button notice is only drawn, with choiceButtonAt to tell which button the
 * pointer is on. No function here puts back the screen under its box.
 */
#include "ui/notices.h"

#include <array>

#include "ui/rect.h"
#include "ui/world.h"

namespace {
using display::End;

struct ChoiceButton {
    Rect at;
    int number;
};
// The wide notice's two buttons, clicked inside their frames.
constexpr std::array<ChoiceButton, 2> choiceButtons = {
    {{between(54, 100, 174, 114), 1}, {between(180, 100, 300, 114), 2}}};
}  // namespace

void soundAttentionTones(World& w) {
    display::tone(w.display, 500, 1);
    display::tone(w.display, 2000, 1);
}

void attentionTones(World& w) {
    if (w.settings.attentionSignal != 0) soundAttentionTones(w);
}

void drawNoticeFrame(World& w) {
    display::fillBox(w.display, 50, 60, 270, 120, 0);
    display::box(w.display, 52, 62, 268, 118, 2);
    display::line(w.display, 52, 100, 268, 100, 2);
}

void drawChoiceNotice(World& w, int frameColour, const std::string& title, const char* buttonTexts, int firstColour,
                      int secondColour) {
    display::Display& d = w.display;
    display::fillBox(d, 50, 60, 310, 118, 0);
    display::box(d, 52, 62, 308, 116, frameColour);
    display::line(d, 52, 98, 308, 98, frameColour);
    display::printAt(d, 10, 9, title);
    display::printAt(d, 12, 9, "Klik in het vak van Uw keuze..");
    display::printAt(d, 14, 10, buttonTexts);
    display::fillBox(d, 54, 100, 68, 114, firstColour);
    display::fillBox(d, 180, 100, 194, 114, secondColour);
    // These two frames have the same corners as choiceButtons; change them together, or clicks no
    // longer match what is drawn.
    display::box(d, 54, 100, 174, 114, firstColour);
    display::box(d, 180, 100, 300, 114, secondColour);
}

// The frame itself does not count: at y = 107, x = 173 gives 1, x = 174 gives 0 and x = 181 gives
// 2.
int choiceButtonAt(float x, float y) {
    const ChoiceButton* b = areaAt(choiceButtons, x, y);
    return b ? b->number : 0;
}

void notReadyNotice(World& w) {
    drawNoticeFrame(w);
    display::printAt(w.display, 9, 10, "Deze optie is nog niet", End::Stay);
    display::printAt(w.display, 10, 10, "klaar..........", End::Stay);
    display::printAt(w.display, 12, 10, "Pech gehad. Ha ha. (hi)", End::Stay);
    display::printAt(w.display, 14, 20, "Druk spatie.", display::End::Line);
    attentionTones(w);
    // Clears hotkeys left by an earlier screen, which could otherwise end this wait.
    w.pointer.hotkeys = "";
    waitForChoice(w);
}

void exitQuestion(World& w) {
    soundAttentionTones(w);
    drawNoticeFrame(w);
    display::printAt(w.display, 11, 10, "TERUG NAAR DOS...", End::Stay);
    display::printAt(w.display, 14, 10, "ALLES BEWAARD ?  <J/N>", End::Stay);
    // inkey gives an empty text while no key is waiting, so the first key read is the answer; the
    // mouse is not looked at.
    std::string key;
    while (key.empty()) key = display::inkey(w.display);
    if (key == "J" || key == "j") {
        // Has to come before the throw, which leaves the function at once.
        selectDriveOf(w, w.drive.startPath);
        throw platform::RunEnd{0};
    }
    attentionTones(w);
}
