/*
 * Runs the step editor: it paints the fixed screen from tables, then repeats summary, wait and
 * command until the user leaves. A click or key is first turned into a Command, and the condition
 * and action halves do the actual editing on the step given by currentStep. The kind marks are
 * drawn with XOR, so shownConditionKind and shownActionKind must always name the marks now on the
 * screen. The outputs are switched off whenever another step is shown and again on leaving.
 */
#include "program/step_editor.h"

#include <array>
#include <string>

#include "program/action_editor.h"
#include "program/condition_editor.h"
#include "program/editor_regions.h"
#include "run/interface_ports.h"
#include "ui/pointer.h"
#include "ui/world.h"

namespace {

using display::End;
using display::Put;

struct Label {
    int row, col;
    const char* text;
};

// Column 31 begins at x 240 with cells 8 wide, so the blank in "DIG ALOOG" covers x 264 to 271,
// where the divider at 267 runs.
const std::array<Label, 11> labels = {{
    {4, 31, "TIJD"},
    {6, 31, "DIG ALOOG"},
    {8, 31, "TOETS"},
    {10, 31, "VERGELIJK "},
    {15, 31, "GA NAAR"},
    {17, 31, "DIG ALOOG"},
    {19, 31, "VERHOOG.."},
    {21, 31, "ROBOTARM"},
    {18, 2, "VOLGENDE."},
    {20, 2, "VORIGE."},
    {22, 2, "U I T."},
}};

enum class Shape { Box, Fill, Line };

struct Frame {
    Shape shape;
    float x1, y1, x2, y2;
    int colour;
};

// Drawn in this order, and it matters: each title bar is filled first and its inner black field is
// laid over it afterwards.
const std::array<Frame, 31> frames = {{
    // step box and its shadow
    {Shape::Box, 3, 5, 90, 30, 2},
    {Shape::Box, 10, 30, 90, 32, 2},
    {Shape::Box, 90, 8, 93, 32, 2},
    // condition summary
    {Shape::Box, 3, 40, 90, 75, 1},
    {Shape::Box, 10, 75, 90, 77, 1},
    {Shape::Box, 90, 43, 93, 77, 1},
    // action summary
    {Shape::Box, 3, 80, 90, 115, 2},
    {Shape::Box, 10, 115, 90, 117, 2},
    {Shape::Box, 90, 85, 93, 117, 2},
    {Shape::Fill, 0, 180, 215, 196, 0},
    // leave button, paging buttons
    {Shape::Box, 3, 164, 90, 181, 2},
    {Shape::Box, 3, 130, 90, 163, 1},
    {Shape::Line, 3, 146, 90, 146, 1},
    // condition title bar and area
    {Shape::Fill, 100, 0, 319, 20, 1},
    {Shape::Fill, 112, 4, 278, 18, 0},
    {Shape::Box, 100, 20, 319, 84, 1},
    {Shape::Line, 235, 20, 235, 84, 1},
    {Shape::Line, 235, 36, 319, 36, 1},
    {Shape::Line, 235, 52, 319, 52, 1},
    {Shape::Line, 235, 68, 319, 68, 1},
    // action title bar and area
    {Shape::Fill, 100, 172, 319, 192, 2},
    {Shape::Fill, 112, 174, 230, 185, 0},
    {Shape::Box, 100, 108, 319, 172, 2},
    {Shape::Line, 235, 108, 235, 172, 2},
    {Shape::Line, 235, 124, 319, 124, 2},
    {Shape::Line, 235, 140, 319, 140, 2},
    {Shape::Line, 235, 156, 319, 156, 2},
    // panel frames
    {Shape::Box, 102, 22, 233, 82, 2},
    {Shape::Box, 102, 110, 233, 169, 1},
    // half-cell dividers
    {Shape::Line, 267, 36, 267, 52, 1},
    {Shape::Line, 267, 124, 267, 140, 2},
}};

struct Point {
    float x, y;
};

// U I T., VORIGE., VOLGENDE., then the kind columns from TIJD down to ROBOTARM.
const std::array<Point, 13> hotkeyMarks = {{
    {6, 166},
    {47, 150},
    {6, 134},
    {238, 22},
    {239, 38},
    {270, 38},
    {270, 54},
    {295, 70},
    {239, 110},
    {247, 126},
    {287, 126},
    {304, 142},
    {239, 158},
}};

struct KindMark {
    ImageSlot slot;
    float x, y;
};

// Kinds 1 to 10.
const std::array<KindMark, 10> kindMarks = {{
    {ImageSlot::Block81, 237, 22},
    {ImageSlot::Block29, 237, 38},
    {ImageSlot::Block49, 269, 38},
    {ImageSlot::Block81, 237, 54},
    {ImageSlot::Block81, 237, 70},
    {ImageSlot::Block81, 237, 110},
    {ImageSlot::Block29, 237, 126},
    {ImageSlot::Block49, 269, 126},
    {ImageSlot::Block81, 237, 142},
    {ImageSlot::Block81, 237, 158},
}};

// What a click or key asks for, whichever of the two it came from.
enum class Command { None, ConditionKind, ConditionPanel, ActionKind, ActionPanel, Next, Previous, Leave };

struct Target {
    Rect region;
    Command command;
};

// In this order, the first match winning.
const std::array<Target, 7> targets = {{
    {between(235, 20, 320, 83), Command::ConditionKind},
    {between(100, 20, 235, 83), Command::ConditionPanel},
    {between(235, 107, 320, 172), Command::ActionKind},
    {between(100, 108, 235, 166), Command::ActionPanel},
    {between(3, 130, 90, 146), Command::Next},
    {between(3, 146, 90, 163), Command::Previous},
    {between(3, 164, 90, 181), Command::Leave},
}};

struct Hotkey {
    char key;
    Command command;
};

// Five keys share each kind command; chooseConditionKind and chooseActionKind look at the key
// again to learn which kind was meant.
const std::array<Hotkey, 13> hotkeyCommands = {{
    {'U', Command::Leave},
    {'V', Command::Next},
    {'E', Command::Previous},
    {'T', Command::ConditionKind},
    {'D', Command::ConditionKind},
    {'A', Command::ConditionKind},
    {'S', Command::ConditionKind},
    {'J', Command::ConditionKind},
    {'G', Command::ActionKind},
    {'I', Command::ActionKind},
    {'O', Command::ActionKind},
    {'.', Command::ActionKind},
    {'R', Command::ActionKind},
}};

void drawFrame(display::Display& d, const Frame& f) {
    switch (f.shape) {
    case Shape::Box: display::box(d, f.x1, f.y1, f.x2, f.y2, f.colour); break;
    case Shape::Fill: display::fillBox(d, f.x1, f.y1, f.x2, f.y2, f.colour); break;
    case Shape::Line: display::line(d, f.x1, f.y1, f.x2, f.y2, f.colour); break;
    }
}

void drawEditorScreen(World& w) {
    display::Display& d = w.display;
    display::clearScreen(d);
    display::printAt(w.display, 3, 2, "STAP ", End::Stay);
    display::printUsing(d, "##", w.program.currentStep, End::Stay);
    for (const Label& l : labels) display::printAt(w.display, l.row, l.col, l.text, End::Stay);
    for (const Frame& f : frames) drawFrame(d, f);
    // The two titles come after the frames, whose fills would wipe them out.
    display::printAt(w.display, 2, 16, "V O O R W A A R D E", End::Stay);
    display::printAt(w.display, 23, 16, "U I T V O E R", End::Stay);
    // XOR marks need the freshly cleared screen: a second pass over the same picture would remove
    // them.
    for (const Point& p : hotkeyMarks) display::putImage(d, p.x, p.y, w.images[ImageSlot::HotkeyMark], Put::Xor);
}

// The summary column and, with the setting on, the shown output on the card.
void showSummary(World& w) {
    const Step& s = shownStep(w);
    display::printUsingAt(w.display, 3, 7, "##", w.program.currentStep, End::Stay);
    // The name field is 9 wide, columns 2 to 10, and so wipes the previous name.
    display::printUsingAt(w.display, 7, 2, "\\       \\", kindName(s.conditionKind), End::Stay);
    // Column 8 lies inside the name field, so AND or OR has to be printed after the name. The
    // blanks of the field also remove the D left from "AND" when "OR" follows.
    if (s.conditionKind == float(Digit))
        display::printAt(w.display, 7, 8, s.conditionValue > 256 ? "OR" : "AND", End::Stay);
    // Above 256 the value carries the 500 of OR, so 505 is shown as 5. Tijd is left out because
    // there 505 is a real value, 50.5 seconds.
    if (s.conditionValue > 256 && s.conditionKind != float(Tijd))
        display::printUsingAt(w.display, 9, 2, " ###", s.conditionValue - 500, End::Stay);
    else if (s.conditionKind != float(Tijd))
        display::printUsingAt(w.display, 9, 2, " ###", s.conditionValue, End::Stay);
    else
        display::printUsingAt(w.display, 9, 2, "##.# ", s.conditionValue / 10, End::Stay);

    // The main loop calls this before each wait, so an edited value reaches the card right after
    // the click that changed it.
    if (w.settings.directOutput != 0) {
        if (s.actionKind == float(DigitaalUit)) writeDigital(w, s.actionValue);
        if (s.actionKind == float(AnaloogUit)) writeAnalog(w, s.actionValue);
    }

    display::printUsingAt(w.display, 12, 2, "\\       \\", kindName(s.actionKind), End::Stay);
    if (s.actionValue > -1 && s.actionValue < 300)
        display::printUsingAt(w.display, 14, 2, "###", s.actionValue, End::Stay);
}

Command clickedCommand(const World& w) {
    for (const Target& t : targets)
        if (t.region.contains(w.pointer.x, w.pointer.y)) {
            // A paging button that cannot page lets the later tests look.
            if (t.command == Command::Next && w.program.currentStep >= 99) continue;
            // At step 1 the button yields no command, so the main loop can subtract without a test
            // of its own.
            if (t.command == Command::Previous && w.program.currentStep <= 1) continue;
            return t.command;
        }
    return Command::None;
}

Command keyCommand(const World& w) {
    // Drops an empty key, for which key[0] would mean nothing, and keys of more than one
    // character.
    if (w.pointer.key.size() != 1) return Command::None;
    for (const Hotkey& h : hotkeyCommands)
        if (h.key == w.pointer.key[0]) {
            // The same limits as for clicks: V does nothing at step 99, and E nothing at step 1.
            if (h.command == Command::Next && w.program.currentStep >= 99) return Command::None;
            if (h.command == Command::Previous && w.program.currentStep <= 1) return Command::None;
            return h.command;
        }
    return Command::None;
}

}  // namespace

// Calling it twice with the same kind restores the screen, so one routine both sets and removes a
// mark. Kind 0 has no mark; kind 1 uses entry 0 of the table, so kindOf must not give more than
// 10.
void xorKindMark(World& w, float kind) {
    if (const int k = kindOf(kind)) {
        const KindMark& m = kindMarks[size_t(k - 1)];
        display::putImage(w.display, m.x, m.y, w.images[m.slot], Put::Xor);
    }
}

// Called after currentStep has changed, while the editor state still holds the kinds of the step
// shown before.
void showStep(World& w) {
    // Must precede drawActionPanel, which may put the new step's value on the card; switching off
    // later would undo that.
    switchOff(w);
    // Both panels are wiped because a step without a condition or action draws nothing over the
    // old one.
    display::fillBox(w.display, 103, 23, 232, 81, 0);
    display::fillBox(w.display, 103, 111, 232, 168, 0);
    drawConditionPanel(w);
    drawActionPanel(w);

    EditorState& e = w.editor;
    const Step& s = shownStep(w);
    // Removes the old mark, then the next call sets the new one. With equal kinds the mark goes
    // off and on again and ends up lit.
    xorKindMark(w, e.shownConditionKind);
    xorKindMark(w, s.conditionKind);
    e.shownConditionKind = s.conditionKind;
    xorKindMark(w, e.shownActionKind);
    xorKindMark(w, s.actionKind);
    e.shownActionKind = s.actionKind;
}

// Expects both shown kinds to be 0 on entry, since the new screen carries no marks yet.
void runStepEditor(World& w) {
    PointerState& p = w.pointer;
    drawEditorScreen(w);
    p.x = p.prevX = 150;
    p.y = p.prevY = 70;
    p.hotkeys = editorHotkeys;
    w.editor.selectedIncrement = 1;
    showStep(w);

    for (;;) {
        showSummary(w);
        // Cleared before each wait, so an earlier Esc does not carry over into the next choice.
        p.escape = false;
        waitForChoice(w);
        // The pointer position counts only for a real click; otherwise the key decides.
        const Command c = p.clicked == 1 ? clickedCommand(w) : keyCommand(w);
        // Tested outside the switch, where break leaves the loop; inside it, break would end only
        // the switch.
        if (c == Command::Leave) break;
        switch (c) {
        case Command::ConditionKind: chooseConditionKind(w); break;
        case Command::ConditionPanel: editConditionPanel(w); break;
        case Command::ActionKind: chooseActionKind(w); break;
        case Command::ActionPanel: editActionPanel(w); break;
        case Command::Next:
            // No limit test is needed here: clickedCommand and keyCommand give Next only below 99
            // and Previous only above 1.
            w.program.currentStep += 1;
            showStep(w);
            break;
        case Command::Previous:
            w.program.currentStep -= 1;
            showStep(w);
            break;
        default: break;
        }
    }

    // The marks vanish with this screen. A kind left here would make the next showStep draw a mark
    // it means to remove.
    w.editor.shownConditionKind = 0;
    w.editor.shownActionKind = 0;
    switchOff(w);
}
