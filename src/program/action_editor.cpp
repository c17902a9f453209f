/*
 * Draws and edits the action panel of the step that shownStep() gives, by the step's action kind.
 * chooseActionKind() takes a new kind, clears the panel and has it drawn; editActionPanel()
 * handles the pointer inside it, writes straight into the step and redraws only what changed. For
 * the increments, editor.selectedIncrement ties the two together: it says which one is marked and
 * which one the buttons change. Drawing is not free of effects, as it also writes a digital or
 * analog value out when directOutput is set.
 */
#include "program/action_editor.h"

#include <algorithm>
#include <array>

#include "program/editor_regions.h"
#include "program/step_editor.h"
#include "run/interface_ports.h"
#include "ui/world.h"

namespace {

using display::End;
using display::Put;

constexpr float panelX = 103, panelY = 111;
constexpr float lampTop = 116;

void fill(World& w, float x1, float y1, float x2, float y2, int colour) {
    display::fillBox(w.display, x1, y1, x2, y2, colour);
}

// --- DIGITAAL UIT -----------------------------------------------------------------

constexpr Rect lampRow = between(105, 117, 231, 145);

// --- GA NAAR and ANALOOG UIT --------------------------------------------------------

constexpr Rect jumpButtons = between(170, 145, 233, 165);
constexpr Rect valueRow = between(104, 142, 231, 177);
const std::array<ValueButton, 4> valueButtons = {{{105, 135, -10}, {136, 167, -1}, {168, 200, 1}, {201, 230, 10}}};

// --- VERHOOG.. --------------------------------------------------------------------

constexpr Rect incrementChoice = between(104, 110, 231, 142);

// A button changes the increment only while it is above `limit` (minus) or
// below it (plus).
struct IncrementButton {
    // A range from 0 to -1 holds no x, so an entry with it can never be pressed.
    float from, to;  // x, both ends included
    int change, limit;
};

// One increment: its mark, its place on the screen, its buttons and the Step field it changes. The
// pointer to member lets changeIncrement() treat all three alike.
struct Increment {
    float markFrom, markTo;      // the selection mark under it, y 121 to 122
    float chosenFrom, chosenTo;  // x that chooses it; the first bound excluded but for TELLER
    int16_t Step::*field;
    int col;
    const char* pattern;
    std::array<IncrementButton, 4> buttons;
};

// The limits keep a value within -99 to 99 without clamping: at 89 the +10 button gives 99, at 90
// it does nothing.
constexpr std::array<IncrementButton, 4> outputButtons = {{
    {105, 135, -10, -90},
    {136, 167, -1, -99},
    {168, 200, 1, 99},
    {201, 230, 10, 90},
}};

// 1 TELLER, 2 digital output, 3 analog output. TELLER has no outer buttons.
const std::array<Increment, 3> increments = {{
    {104,
     138,
     102,
     140,
     &Step::counterIncrement,
     15,
     "+#",
     {{{135, 167, -1, -9}, {168, 200, 1, 9}, {0, -1, 0, 0}, {0, -1, 0, 0}}}},
    {142, 186, 140, 188, &Step::digitalIncrement, 20, "+##", outputButtons},
    {190, 231, 188, 233, &Step::analogIncrement, 26, "+##", outputButtons},
}};

// A selection outside 1 to 3 is brought to the nearest end, so 0 gives TELLER and the index stays
// in the table.
const Increment& selected(World& w) { return increments[size_t(std::clamp(w.editor.selectedIncrement, 1, 3) - 1)]; }

void drawIncrementMark(World& w, int colour) {
    const Increment& i = selected(w);
    display::box(w.display, i.markFrom, 121, i.markTo, 122, colour);
}

// The old mark must go before the selection changes, because drawIncrementMark() finds its place
// from the selection. Neighbours share a bound, which belongs to the left one: x 140 chooses
// TELLER, anything just above it the digital output. An x outside all ranges keeps the selection.
void chooseIncrement(World& w, float x) {
    drawIncrementMark(w, 0);
    for (int n = 1; n <= 3; ++n) {
        const Increment& i = increments[size_t(n - 1)];
        const bool from = n == 1 ? x >= i.chosenFrom : x > i.chosenFrom;
        if (from && x <= i.chosenTo) w.editor.selectedIncrement = n;
    }
    drawIncrementMark(w, 3);
}

void changeIncrement(World& w, float x) {
    const Increment& i = selected(w);
    int16_t& v = shownStep(w).*i.field;
    for (const IncrementButton& b : i.buttons) {
        if (x < b.from || x > b.to) continue;
        // The limit is tested before the change: a TELLER of 8 goes to 9 with plus, and a further
        // press leaves it at 9.
        if (b.change < 0 ? v > b.limit : v < b.limit) v = int16_t(v + b.change);
        break;
    }
    display::printUsingAt(w.display, 17, i.col, i.pattern, v, End::Stay);
}

// --- ROBOTARM ---------------------------------------------------------------------

const std::array<float, 3> driveMarkX = {158, 182, 206};  // A:, B:, C:

// Unlike the other kinds, this one lays no picture over the panel first. The drive mark is put
// with Xor, so drawing it again over itself would wipe it; the panel must be cleared before. A
// drive other than 1 to 3 gets no mark.
void drawRobotPanel(World& w) {
    const Step& s = shownStep(w);
    display::printAt(w.display, 16, 15, "ROBOTARM.", End::Stay);
    display::printAt(w.display, 18, 15, "Naam : " + s.robotProgramName, End::Stay);
    display::printAt(w.display, 20, 15, "DISK  A: B: C:", End::Stay);
    display::box(w.display, 156, 147, 228, 163, 1);
    display::box(w.display, 180, 147, 204, 163, 1);
    display::box(w.display, 102, 147, 233, 163, 1);
    for (int n = 1; n <= 3; ++n)
        if (s.robotProgramDrive == float(n))
            display::putImage(w.display, driveMarkX[size_t(n - 1)], 149, w.images[ImageSlot::Block21], Put::Xor);
}

}  // namespace

void drawActionPanel(World& w) {
    const Step& s = shownStep(w);
    display::Display& d = w.display;
    switch (kindOf(s.actionKind)) {
    case GaNaar:
        display::putImage(d, panelX, panelY, w.images[ImageSlot::Uitvoer1], Put::Replace);
        display::printUsingAt(w.display, 17, 25, "## ", s.actionValue, End::Stay);
        break;
    case DigitaalUit:
        display::putImage(d, panelX, panelY, w.images[ImageSlot::Uitvoer2], Put::Replace);
        // The condition's choices in the lower part of the picture are not the action's.
        fill(w, 105, 150, 230, 168, 0);
        // Bit 7 is the leftmost lamp, 16 pixels apart: the value 5 lights bit 2 at x 190 and bit 0
        // at x 222.
        for (int b = 7; b >= 0; --b) {
            const float x = 110 + 16 * float(7 - b);
            if (bitSet(s.actionValue, b)) fill(w, x, lampTop, x + 6, 124, 3);
        }
        // With directOutput set, merely showing the step sends its value to the output.
        if (w.settings.directOutput != 0) writeDigital(w, s.actionValue);
        break;
    case AnaloogUit:
        display::putImage(d, panelX, panelY, w.images[ImageSlot::Analoog], Put::Replace);
        display::printAt(w.display, 15, 15, "Analoog uit..", End::Stay);
        display::printUsingAt(w.display, 17, 25, "###", s.actionValue, End::Stay);
        if (w.settings.directOutput != 0) writeAnalog(w, s.actionValue);
        break;
    case Verhoog:
        display::putImage(d, panelX, panelY, w.images[ImageSlot::Uitvoer3], Put::Replace);
        drawIncrementMark(w, 3);
        display::printUsingAt(w.display, 17, 15, "+#", s.counterIncrement, End::Stay);
        display::printUsingAt(w.display, 17, 20, "+##", s.digitalIncrement, End::Stay);
        display::printUsingAt(w.display, 17, 26, "+##", s.analogIncrement, End::Stay);
        break;
    case Robotarm: drawRobotPanel(w); break;
    default: break;
    }
}

void chooseActionKind(World& w) {
    PointerState& p = w.pointer;
    Step& s = shownStep(w);
    // The value means something else for each kind (a jump, an output byte, an analog level), so
    // the old one is not carried over.
    s.actionValue = 0;
    // The mark is drawn with xor: doing it again for the kind last shown removes it, so
    // shownActionKind must match what is on the screen.
    xorKindMark(w, w.editor.shownActionKind);
    display::fillBox(w.display, 103, 111, 232, 168, 0);

    static constexpr KindColumn actionKinds = {GaNaar, 124, 140, 156, 172, {'G', 'I', 'O', '.', 'R'}, 159};
    const float kind = chosenKind(p, actionKinds);
    s.actionKind = kind;
    if (kind == float(Robotarm))
        chooseRobotProgram(w);
    else
        drawActionPanel(w);
    // Reads the kind from the step again, not from the choice above, so the mark and
    // shownActionKind agree with what the step holds after the panel was handled.
    xorKindMark(w, s.actionKind);
    w.editor.shownActionKind = s.actionKind;
}

void editActionPanel(World& w) {
    const float x = w.pointer.x, y = w.pointer.y;
    Step& s = shownStep(w);
    switch (kindOf(s.actionKind)) {
    case GaNaar:
        if (!jumpButtons.contains(x, y)) break;
        // A newly chosen jump starts at 0; plus takes it to 1, and from there minus cannot bring
        // it back to 0. The top is 99, and x 202 itself, between the buttons, does neither.
        if (x < 202 && s.actionValue < 99) s.actionValue += 1;
        if (x > 202 && s.actionValue > 1) s.actionValue -= 1;
        display::printUsingAt(w.display, 17, 25, "## ", s.actionValue, End::Stay);
        break;
    case DigitaalUit:
        if (!lampRow.contains(x, y)) break;
        // The lamp is switched first, because the value is then read back from the lamps.
        toggleLamp(w, x, lampTop);
        s.actionValue = lampByte(w, lampTop);  // the output byte is what the lamps show
        break;
    case AnaloogUit:
        if (!valueRow.contains(x, y)) break;
        // The clamp cuts a step short instead of refusing it: 250 with +10 becomes 255, and 3 with
        // -10 becomes 0.
        if (const ValueButton* b = buttonAt(valueButtons.begin(), valueButtons.end(), x))
            s.actionValue = std::clamp(s.actionValue + b->change, 0.0f, 255.0f);
        display::printUsingAt(w.display, 17, 25, "###", s.actionValue, End::Stay);
        break;
    case Verhoog:
        // The two areas meet at y 142; the choice is tried first, so one press never both selects
        // and changes an increment.
        if (incrementChoice.contains(x, y))
            chooseIncrement(w, x);
        else if (valueRow.contains(x, y))
            changeIncrement(w, x);
        break;
    // ROBOTARM has no case here: a press in its panel changes nothing.
    default: break;
    }
}
