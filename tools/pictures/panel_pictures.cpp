// The condition and action panels of the step editor. Each is drawn at the
// place the editor puts it, so its labels sit on the editor's text cells and
// its buttons inside the click regions the editor tests.

#include <array>

#include "canvas.h"
#include "pictures.h"

namespace pictures {

namespace {

// The panel areas the editor clears before putting a panel: 130 x 59 at the
// condition place, 130 x 58 at the action place. The two shared panels are
// 58 rows high at either place, so they never cover the action frame's bottom.
constexpr int panelX = 103, conditionY = 23, actionY = 111;
constexpr int panelWidth = 130, conditionHeight = 59, actionHeight = 58;

display::Image capture(display::Display& d, int y, int height) {
    return display::getImage(d, panelX, y, panelX + panelWidth - 1, y + height - 1);
}

struct Button {
    Rect r;
    const char* label;
};

void buttons(display::Display& d, const Button* first, const Button* last) {
    for (; first != last; ++first) button(d, first->r, first->label);
}

// The four value buttons of the analog and increment panels, 22 rows high at
// `y`: -10, -1, +1, +10 over x 105-135, 136-167, 168-200, 201-230.
void valueButtons(display::Display& d, int y) {
    const std::array<Button, 4> row = {{
        {{106, y, 134, y + 20}, "-10"},
        {{137, y, 166, y + 20}, "-1"},
        {{169, y, 199, y + 20}, "+1"},
        {{202, y, 229, y + 20}, "+10"},
    }};
    buttons(d, row.begin(), row.end());
}

}  // namespace

display::Image timePanel(display::Display& d) {
    freshScreen(d);
    lettersAt(d, 5, 15, "SECONDEN", 3);
    display::box(d, 181, 29, 226, 42, 2);  // around the time at row 5, column 24
    lettersAt(d, 7, 15, "TIENDEN", 3);
    lettersAt(d, 9, 15, "HELE", 3);
    // Plus left of x 202, minus right of it; tenths over y 46-58, whole
    // seconds over y 59-80.
    const std::array<Button, 4> keys = {{
        {{172, 47, 200, 57}, "+.1"},
        {{204, 47, 231, 57}, "-.1"},
        {{172, 60, 200, 79}, "+1"},
        {{204, 60, 231, 79}, "-1"},
    }};
    buttons(d, keys.begin(), keys.end());
    return capture(d, conditionY, conditionHeight);
}

display::Image digitalPanel(display::Display& d) {
    freshScreen(d);
    // Lamp holders around the lamps the editor lights at x = 110 + 16 k,
    // y 28-36; the lamps themselves stay black (off) in the picture.
    for (int k = 0; k < 8; ++k) {
        const int x = 110 + 16 * k;
        display::box(d, x - 1, 27, x + 7, 37, 1);
        const char bit[2] = {char('7' - k), 0};
        letters(d, x, 40, bit, 3);
    }
    display::line(d, 106, 59, 229, 59, 2);
    // The condition's choices (the action blanks y 62 on): wait mode at
    // x 109-115, combination at x 189-195, upper and lower square.
    for (int x : {108, 188}) {
        display::box(d, x, 63, x + 8, 69, 1);
        display::box(d, x, 72, x + 8, 78, 1);
    }
    lettersAt(d, 9, 16, "WACHTEN", 3);
    lettersAt(d, 10, 16, "ADA", 3);
    lettersAt(d, 9, 26, "AND", 3);
    lettersAt(d, 10, 26, "OR", 3);
    return capture(d, conditionY, actionHeight);
}

display::Image analogPanel(display::Display& d) {
    freshScreen(d);
    // The top line holds the wait mode (column 15) and the operator (column
    // 27) as a condition, "Analoog uit.." as an action. The divider stops at
    // the text rows, so the action's title covers it completely.
    display::box(d, 108, 23, 228, 32, 2);
    display::line(d, 173, 24, 173, 31, 2);
    lettersAt(d, 6, 15, "WAARDE :", 3);
    display::box(d, 189, 37, 218, 50, 2);  // around the value at row 6, column 25
    valueButtons(d, 56);
    return capture(d, conditionY, actionHeight);
}

display::Image keyPanel(display::Display& d) {
    freshScreen(d);
    // Nothing is written on this panel, so its two lines need not stand on
    // text rows: three pixel rows apart, they do not touch.
    letters(d, 112, 26, "WACHT OP DE", 3);
    letters(d, 112, 37, "SPATIEBALK.", 3);
    display::box(d, 118, 49, 217, 75, 3);
    display::fillBox(d, 120, 51, 215, 71, 1);
    display::line(d, 120, 73, 215, 73, 2);
    lettersCentred(d, 168, 57, "SPATIE", 0);
    return capture(d, conditionY, conditionHeight);
}

display::Image comparePanel(display::Display& d) {
    freshScreen(d);
    lettersAt(d, 4, 16, "STAP", 3);
    lettersAt(d, 4, 23, "TELLER", 3);
    // Steps of 10 over y 34-41, steps of 1 over y 61-80; the target step on
    // the left (plus left of x 135), the counter value on the right (plus left
    // of x 202). The thin faces reach a row beyond their regions above and
    // below, so that a row of face stands above and below their labels.
    const std::array<Button, 8> keys = {{
        {{107, 33, 133, 42}, "+10"},
        {{137, 33, 168, 42}, "-10"},
        {{172, 33, 200, 42}, "+10"},
        {{204, 33, 231, 42}, "-10"},
        {{107, 62, 133, 79}, "+1"},
        {{137, 62, 168, 79}, "-1"},
        {{172, 62, 200, 79}, "+1"},
        {{204, 62, 231, 79}, "-1"},
    }};
    buttons(d, keys.begin(), keys.end());
    display::box(d, 133, 45, 162, 58, 2);  // the target at row 7, column 18, "## "
    display::box(d, 197, 45, 226, 58, 2);  // the counter value at row 7, column 26
    return capture(d, conditionY, conditionHeight);
}

display::Image jumpPanel(display::Display& d) {
    freshScreen(d);
    lettersAt(d, 15, 15, "SPRING NAAR", 3);
    lettersAt(d, 17, 15, "STAP NR.:", 3);
    display::box(d, 189, 125, 218, 138, 2);  // around the target at row 17, column 25, "## "
    lettersAt(d, 20, 15, "1 - 99", 3);
    const std::array<Button, 2> keys = {{
        {{172, 147, 200, 163}, "+1"},
        {{204, 147, 231, 163}, "-1"},
    }};
    buttons(d, keys.begin(), keys.end());
    return capture(d, actionY, actionHeight);
}

display::Image raisePanel(display::Display& d) {
    freshScreen(d);
    // The three increments at row 17, columns 15, 20 and 26; the editor
    // underlines the chosen one at y 121-122.
    lettersAt(d, 15, 15, "TEL", 3);
    lettersAt(d, 15, 20, "DIG", 3);
    lettersAt(d, 15, 26, "ANA", 3);
    display::line(d, 140, 112, 140, 139, 2);
    display::line(d, 188, 112, 188, 139, 2);
    valueButtons(d, 144);
    return capture(d, actionY, actionHeight);
}

}  // namespace pictures
