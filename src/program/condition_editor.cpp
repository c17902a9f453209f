/*
 * Draws the condition panel of the step being edited and turns clicks inside it into changes of
 * that step. The panel and the step meet in two numbers, conditionValue and conditionMode, whose
 * meaning depends on the kind: tenths of a second for Tijd, a lamp byte with 500 added for OR for
 * Digit, a value from 0 to 255 with a mode for AnaloogIn. Clicks write into the step at once and
 * redraw just the text or lamps they touch. The lamps on the screen serve as data as well, since a
 * changed Digit pattern is read back from them.
 */
#include "program/condition_editor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "help/help_pages.h"
#include "program/editor_regions.h"
#include "program/step_editor.h"
#include "ui/world.h"

namespace {

using display::End;
using display::Put;

constexpr float panelX = 103, panelY = 23;

// --- TIJD and VERGELIJK: plus on the left of a split, minus on the right ----------

struct StepButtons {
    Rect region;
    float split;
    // A pointer to a member, so one routine can change either number of whichever step is shown.
    float Step::*field;
    float step;
    float plusBelow;      // plus only while the value is below this
    float minusFrom;      // minus only while the value is at least (or above) this
    bool minusInclusive;  // "at least" rather than "above"
    int row, col;
    const char* pattern;
    float shownPer;  // the value is shown divided by this
};

// Tenths of a second. The whole seconds come first: the tenths take y up to 58.
const std::array<StepButtons, 2> timeButtons = {{
    {between(170, 58, 233, 81), 202, &Step::conditionValue, 10, 990, 10, true, 5, 24, "##.# ", 10},
    {between(170, 45, 233, 81), 202, &Step::conditionValue, 1, 990, 1, true, 5, 24, "##.# ", 10},
}};

// The counter value is `conditionValue`, the target step `conditionMode`.
const std::array<StepButtons, 4> compareButtons = {{
    {between(170, 33, 233, 42), 202, &Step::conditionValue, 10, 246, 9, false, 7, 26, "###", 1},
    {between(170, 60, 233, 81), 202, &Step::conditionValue, 1, 255, 1, false, 7, 26, "###", 1},
    {between(105, 33, 170, 42), 135, &Step::conditionMode, 10, 90, 9, false, 7, 18, "## ", 1},
    {between(105, 60, 170, 81), 135, &Step::conditionMode, 1, 99, 1, false, 7, 18, "## ", 1},
}};

// The first region that holds the click decides. A click exactly on the split changes nothing, but
// the value is still printed again.
template <size_t N>
void clickStepButtons(World& w, const std::array<StepButtons, N>& table) {
    const float x = w.pointer.x, y = w.pointer.y;
    Step& s = shownStep(w);
    for (const StepButtons& b : table) {
        if (!b.region.contains(x, y)) continue;
        float& v = s.*b.field;
        if (x < b.split) {
            // The limit is tested before adding: a time of 989 still takes 10 and ends at 999,
            // shown as 99.9, while 990 takes no more. For the counter, 245 plus 10 gives 255.
            if (v < b.plusBelow) v += b.step;
        } else if (x > b.split) {
            // Both forms stop whole numbers at 0: "at least 10" and "above 9" each let 10 drop to
            // 0 and refuse 9.
            if (b.minusInclusive ? v >= b.minusFrom : v > b.minusFrom) v -= b.step;
        }
        display::printUsingAt(w.display, b.row, b.col, b.pattern, v / b.shownPer, End::Stay);
        // Without this return a click at y 70 in the time panel would also match the second,
        // larger region and change the value by 11 instead of 10.
        return;
    }
}

// --- DIGIT ------------------------------------------------------------------------

constexpr float lampTop = 28;

void fill(World& w, float x1, float y1, float x2, float y2, int colour) {
    display::fillBox(w.display, x1, y1, x2, y2, colour);
}

// The two marks exclude each other: colour 3 lights one and colour 0 wipes the other. The upper
// mark stands for AND, the lower for OR.
void showCombination(World& w, bool orOn) {
    fill(w, 189, 73, 195, 77, orOn ? 3 : 0);
    fill(w, 189, 64, 195, 68, orOn ? 0 : 3);
}

// Same pair of marks for the mode: the upper one is Wachten, the lower one Ada.
void showWaitMode(World& w, bool ada) {
    fill(w, 109, 73, 115, 77, ada ? 3 : 0);
    fill(w, 109, 64, 115, 68, ada ? 0 : 3);
}

constexpr Rect lampRow = between(105, 29, 231, 57), combinationChoice = between(186, 64, 199, 80),
               waitModeChoice = between(106, 64, 119, 80);

// conditionValue holds pattern and combination together: 0 to 255 is AND, 500 to 755 is OR. Lamps
// 5 with OR are stored as 505.
void editDigit(World& w) {
    const float x = w.pointer.x, y = w.pointer.y;
    Step& s = shownStep(w);
    if (lampRow.contains(x, y)) {
        toggleLamp(w, x, lampTop);
        // Must follow toggleLamp, because the byte is read from the pixels that call has just
        // changed.
        const float pattern = lampByte(w, lampTop);  // the input pattern is what the lamps show
        // The old value tells whether OR was on, so the 500 survives a new pattern.
        s.conditionValue = s.conditionValue >= 256 ? pattern + 500 : pattern;
    } else if (combinationChoice.contains(x, y)) {
        if (y < 71) {
            showCombination(w, false);
            // The test keeps a second click on the same choice from taking 500 off twice; 505
            // becomes 5 and then stays 5. The OR branch guards its addition the same way.
            if (s.conditionValue > 256) s.conditionValue -= 500;
        } else {
            showCombination(w, true);
            if (s.conditionValue < 256) s.conditionValue += 500;
        }
    } else if (waitModeChoice.contains(x, y)) {
        if (y < 71) {
            showWaitMode(w, false);
            s.conditionMode = Wachten;
        } else {
            showWaitMode(w, true);
            s.conditionMode = Ada;
            if (w.settings.rightButtonHelp != 0) showAdaHelp(w);
        }
    }
}

// --- ANALOOG IN -------------------------------------------------------------------

// Modes 0 to 2 wait, 3 to 5 test once; mode % 3 is the operator.
const std::array<const char*, 3> operatorTexts = {"= ", "<=", "=>"};

const std::array<ValueButton, 4> valueButtons = {{{105, 135, -10}, {136, 167, -1}, {168, 200, 1}, {201, 230, 10}}};

constexpr Rect analogValue = between(104, 54, 231, 78), analogModeAndOperator = between(110, 22, 228, 36);

void editAnalog(World& w) {
    const float x = w.pointer.x, y = w.pointer.y;
    Step& s = shownStep(w);
    if (analogValue.contains(x, y)) {
        // Unlike the step buttons, a change that overshoots is cut off at the limit: 250 plus 10
        // gives 255, and 4 minus 10 gives 0.
        if (const ValueButton* b = buttonAt(valueButtons.begin(), valueButtons.end(), x))
            s.conditionValue = std::clamp(s.conditionValue + b->change, 0.0f, 255.0f);
        display::printUsingAt(w.display, 6, 25, "###", s.conditionValue, End::Stay);
    } else if (analogModeAndOperator.contains(x, y)) {
        float& m = s.conditionMode;
        if (x <= 170) {
            // Moving by 3 swaps waiting and testing but keeps the operator: mode 4 becomes 1, both
            // "<=". "ADA" is padded to seven characters to cover "Wachten".
            if (m > 2) {
                display::printAt(w.display, 4, 15, "Wachten", End::Stay);
                m -= 3;
            } else {
                display::printAt(w.display, 4, 15, "ADA    ", End::Stay);
                m += 3;
            }
        } else if (x >= 179 && x <= 227 && analogMode(m) >= 0) {
            // Steps through the operators within the same half: 0, 1, 2, 0 or 3, 4, 5, 3. The
            // condition above has ruled out a negative mode, which would index outside
            // operatorTexts below.
            m += analogComparison(analogMode(m)) == 2 ? -2 : 1;
            display::printAt(w.display, 4, 27, operatorTexts[size_t(analogComparison(analogMode(m)))], End::Stay);
        }
    }
}

}  // namespace

// Paints from the step alone and clears nothing for a kind without a panel, so callers wipe the
// area first.
void drawConditionPanel(World& w) {
    const Step& s = shownStep(w);
    const float v = s.conditionValue, m = s.conditionMode;
    switch (kindOf(s.conditionKind)) {
    case Tijd:
        display::putImage(w.display, panelX, panelY, w.images[ImageSlot::Voorw1], Put::Replace);
        display::printUsingAt(w.display, 5, 24, "##.# ", v / 10, End::Stay);
        break;
    case Digit: {
        display::putImage(w.display, panelX, panelY, w.images[ImageSlot::Uitvoer2], Put::Replace);
        if (m == float(Wachten)) fill(w, 109, 64, 115, 68, 3);
        if (m == float(Ada)) fill(w, 109, 73, 115, 77, 3);
        // Takes the 500 of OR off again, leaving the lamp byte for the bit tests.
        const float pattern = v > 256 ? v - 500 : v;
        for (int b = 7; b >= 0; --b) {
            // Bit 7 is the leftmost lamp. Pattern 5 lights bits 2 and 0, at x 190 and 222. The
            // positions must agree with toggleLamp and lampByte, which work on the same pixels.
            const float x = 110 + 16 * float(7 - b);
            if (bitSet(pattern, b)) fill(w, x, lampTop, x + 6, 36, 3);
        }
        if (v > 256)
            fill(w, 189, 73, 195, 77, 3);
        else
            fill(w, 189, 64, 195, 68, 3);
        break;
    }
    case AnaloogIn:
        display::putImage(w.display, panelX, panelY, w.images[ImageSlot::Analoog], Put::Replace);
        if (const int mode = analogMode(m); mode >= 0) {
            display::printAt(w.display, 4, 15, analogWaits(mode) ? "Wachten" : "ADA    ", End::Stay);
            display::printAt(w.display, 4, 27, operatorTexts[size_t(analogComparison(mode))], End::Stay);
        }
        display::printUsingAt(w.display, 6, 25, "###", v, End::Stay);
        break;
    case Toets: display::putImage(w.display, panelX, panelY, w.images[ImageSlot::Voorw3], Put::Replace); break;
    case Vergelijk:
        display::putImage(w.display, panelX, panelY, w.images[ImageSlot::Voorw4], Put::Replace);
        display::printUsingAt(w.display, 7, 18, "## ", m, End::Stay);
        display::printUsingAt(w.display, 7, 26, "###", v, End::Stay);
        break;
    default: break;
    }
}

void chooseConditionKind(World& w) {
    PointerState& p = w.pointer;
    Step& s = shownStep(w);
    // An old value would be misread by the new kind: 505 from a Digit condition would show as 50.5
    // seconds under Tijd.
    s.conditionValue = 0;
    s.conditionMode = 0;
    // Drawing the mark a second time with XOR removes it, so this needs the kind that is still
    // marked on the screen.
    xorKindMark(w, w.editor.shownConditionKind);
    display::fillBox(w.display, 103, 23, 232, 81, 0);

    // The last row takes every click below the fourth.
    static constexpr KindColumn conditionKinds = {
        Tijd, 36, 54, 68, std::numeric_limits<float>::infinity(), {'T', 'D', 'A', 'S', 'J'}, 74};
    // A result of 0 leaves the step without a condition; then no panel and no mark is drawn.
    s.conditionKind = chosenKind(p, conditionKinds);
    drawConditionPanel(w);
    xorKindMark(w, s.conditionKind);
    w.editor.shownConditionKind = s.conditionKind;
}

// Toets has a picture but nothing to set, so its clicks end in the default branch.
void editConditionPanel(World& w) {
    switch (kindOf(shownStep(w).conditionKind)) {
    case Tijd: clickStepButtons(w, timeButtons); break;
    case Digit: editDigit(w); break;
    case AnaloogIn: editAnalog(w); break;
    case Vergelijk: clickStepButtons(w, compareButtons); break;
    default: break;
    }
}

void showAdaHelp(World& w) {
    // Saves the whole 320 by 200 screen; the slot must stay untouched until the picture is put
    // back. The restored lamps matter, since editDigit reads them.
    w.images[ImageSlot::ScreenSave] = display::getImage(w.display, 0, 0, 319, 199);
    showHelpPage(w, HelpPage::IfThenElse);
    display::putImage(w.display, 0, 0, w.images[ImageSlot::ScreenSave], Put::Replace);
}
