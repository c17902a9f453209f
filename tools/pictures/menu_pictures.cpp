// The main-menu title bar, the four drop-downs and the arrow pointer.

#include <array>

#include "canvas.h"
#include "pictures.h"

namespace pictures {

namespace {

// A column title: its text starts so that the hotkey letter's cell lies one
// pixel right of the hotkey mark, which start-up puts at (mark, 2); the mark's
// lines at y 2 and 12 then run just above and below the letter drawn at y 4.
struct ColumnTitle {
    const char* text;
    int hotkeyIndex;  // the hotkey letter's place in the text
    int mark;         // x of the hotkey mark
};
constexpr std::array<ColumnTitle, 4> columnTitles = {{
    {"INVOEREN", 0, 6},     // I
    {"DISK", 0, 95},        // D
    {"UITVOEREN", 0, 151},  // U
    {"OVERIG", 3, 279},     // R
}};

constexpr int titleY = 4;
constexpr int barColour = 2;

// A drop-down: where it is put, its size, where the row bar lies, its rows.
// The row hotkeys are not marked on the menu; each row's wording holds its
// hotkey letter (the first letter, except the printer row, whose hotkey R is
// the second letter of PRINTER).
struct DropDown {
    int x, width, height;
    int barX;
    int textX;  // a text column a little right of the bar's left end
    std::array<const char*, 4> rows;
};
constexpr int dropDownY = 16;
constexpr std::array<int, 4> rowBarY = {19, 37, 55, 73};
constexpr int rowBarWidth = 151;
constexpr std::array<DropDown, 4> dropDowns = {{
    {0, 155, 73, 2, 8, {"OVERZICHT", "STAP VOOR STAP", "ROBOTARM", "INSTELLINGEN"}},
    {85, 157, 55, 88, 96, {"SCHRIJVEN OP DISK", "LEZEN VAN DISK", "OPMAKEN DISK", nullptr}},
    {140, 157, 73, 143, 152, {"UITVOEREN DIRECT", "SIMULATIE", "DIRECT AANSTUREN", "PRINTER"}},
    {160, 155, 73, 162, 168, {"UITLEG / HULP", "WIS PROGRAMMA", "COLOFON / VERSIE", "TERUG NAAR DOS"}},
}};

}  // namespace

display::Image titleBar(display::Display& d) {
    freshScreen(d);
    display::fillBox(d, 0, 0, 319, 14, barColour);
    display::line(d, 0, 15, 319, 15, 0);
    for (const ColumnTitle& t : columnTitles) letters(d, t.mark + 1 - 8 * t.hotkeyIndex, titleY, t.text, 3);
    return display::getImage(d, 0, 0, 319, 15);
}

display::Image dropDown(display::Display& d, int column) {
    const DropDown& m = dropDowns[size_t(column - 1)];
    freshScreen(d);
    display::fillBox(d, 0, 0, 319, 199, 1);  // the main screen it opens over
    const int x2 = m.x + m.width - 1, y2 = dropDownY + m.height - 1;
    display::fillBox(d, m.x, dropDownY, x2, y2, 0);
    display::box(d, m.x, dropDownY, x2, y2, 3);
    for (size_t r = 0; r < m.rows.size(); ++r) {
        if (!m.rows[r]) continue;
        letters(d, m.textX, rowBarY[r] + 2, m.rows[r], 3);
        const bool last = r + 1 == m.rows.size() || !m.rows[r + 1];
        if (!last) {
            const int y = rowBarY[r] + 15;  // between two row bars
            for (int x = m.barX + 2; x < m.barX + rowBarWidth - 2; x += 2) display::pset(d, x, y, 1);
        }
    }
    return display::getImage(d, m.x, dropDownY, x2, y2);
}

display::Image arrowPointer(display::Display& d) {
    // The tip is the top-left pixel: that is the pointer position the screens
    // hit-test. Colour 3 under xor inverts what lies beneath.
    static constexpr std::array<const char*, 14> shape = {{
        "X.........",
        "XX........",
        "XXX.......",
        "XXXX......",
        "XXXXX.....",
        "XXXXXX....",
        "XXXXXXX...",
        "XXXXXXXX..",
        "XXXXXXXXX.",
        "XXXXXX....",
        "XX.XXX....",
        "X...XXX...",
        "....XXX...",
        ".....XX...",
    }};
    freshScreen(d);
    for (int y = 0; y < int(shape.size()); ++y)
        for (int x = 0; shape[size_t(y)][x]; ++x)
            if (shape[size_t(y)][x] == 'X') display::pset(d, x, y, 3);
    return display::getImage(d, 0, 0, 9, 13);
}

}  // namespace pictures
