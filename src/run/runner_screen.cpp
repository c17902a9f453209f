/*
 * Builds the status screen of a run as strings of code page 437 frame characters and prints them
 * row by row from column 1. ioRows and columnBox return rows with their screen positions, drawRows
 * prints them, and drawRunScreen adds the starting values. showInputs later overwrites just the
 * input figures, so their positions must fit the frame drawn here.
 */
#include "run/runner_screen.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "run/interface_ports.h"
#include "ui/world.h"

namespace {

// The frame pieces as code page 437 characters.
constexpr char topLeft = '\xC9', topRight = '\xBB', bottomLeft = '\xC8', bottomRight = '\xBC';
constexpr char doubleBar = '\xCD', doubleSide = '\xBA', teeLeft = '\xCC', teeRight = '\xB9';
constexpr char thinTeeLeft = '\xC7', thinTeeRight = '\xB6', thinBar = '\xC4';
constexpr char thinTeeDown = '\xD2', thinCross = '\xD7', teeUp = '\xCA';
constexpr char thinColumnTop = '\xD1', thinColumnCross = '\xD8', thinColumnBottom = '\xCF', thinSide = '\xB3';

std::string bar(char c, int n) { return std::string(size_t(n), c); }

// One box of two 18-character cells: a bar row or a row of two texts.
std::string ioBar(char left, char fill, char middle, char right) {
    // With its three borders the box is 39 columns wide, the same as a row with one 37-character
    // text.
    return left + bar(fill, 18) + middle + bar(fill, 18) + right;
}
std::string ioCells(std::string_view a, std::string_view b) {
    return doubleSide + std::string(a) + doubleSide + std::string(b) + doubleSide;
}
// Two boxes of 39 and the gap of 2 fill 80 columns; the second box starts at column 42.
std::string twoBoxes(const std::string& box, const std::string& other) { return box + "  " + other; }

struct FrameRow {
    int row;
    std::string text;
};

// The cells of row 6 start at columns 2, 21, 43 and 62, and the values are printed five columns
// further on, at 7, 26, 48 and 67.
std::array<FrameRow, 7> ioRows() {
    const std::string blank18(18, ' ');
    return {{
        {1, twoBoxes(topLeft + bar(doubleBar, 37) + topRight, topLeft + bar(doubleBar, 37) + topRight)},
        {2, twoBoxes(doubleSide + std::string("     Waarde op de UITgangen.         ") + doubleSide,
                     doubleSide + std::string("     Waarde op de INgangen.          ") + doubleSide)},
        {3, twoBoxes(ioBar(thinTeeLeft, thinBar, thinTeeDown, thinTeeRight),
                     ioBar(thinTeeLeft, thinBar, thinTeeDown, thinTeeRight))},
        {4, twoBoxes(ioCells("     ANALOOG      ", "     DIGITAAL     "),
                     ioCells("     ANALOOG      ", "     DIGITAAL     "))},
        {5, twoBoxes(ioBar(thinTeeLeft, thinBar, thinCross, thinTeeRight),
                     ioBar(thinTeeLeft, thinBar, thinCross, thinTeeRight))},
        {6, twoBoxes(ioCells(blank18, blank18), ioCells(blank18, blank18))},
        {7,
         twoBoxes(ioBar(bottomLeft, doubleBar, teeUp, bottomRight), ioBar(bottomLeft, doubleBar, teeUp, bottomRight))},
    }};
}

// A box of labelled columns: the label column 14 wide, then the given widths.
std::array<FrameRow, 5> columnBox(int firstRow, std::string_view label1, std::string_view label2,
                                  std::initializer_list<int> widths) {
    std::string top = topLeft + bar(doubleBar, 14), middle = teeLeft + bar(doubleBar, 14),
                bottom = bottomLeft + bar(doubleBar, 14);
    std::string first = doubleSide + std::string(label1), second = doubleSide + std::string(label2);
    // Each width adds a divider and n characters to all five rows alike, so they stay aligned as
    // long as both labels are 14 characters long. Widths 50 and 12 give 1 + 14 + 51 + 13 + 1 = 80
    // columns, with the cells at columns 17 to 66 and 68 to 79.
    for (int n : widths) {
        top += thinColumnTop + bar(doubleBar, n);
        middle += thinColumnCross + bar(doubleBar, n);
        bottom += thinColumnBottom + bar(doubleBar, n);
        first += thinSide + std::string(size_t(n), ' ');
        second += thinSide + std::string(size_t(n), ' ');
    }
    return {{
        {firstRow, top + topRight},
        {firstRow + 1, first + doubleSide},
        {firstRow + 2, middle + teeRight},
        {firstRow + 3, second + doubleSide},
        {firstRow + 4, bottom + bottomRight},
    }};
}

template <size_t N>
void drawRows(display::Display& d, const std::array<FrameRow, N>& rows) {
    for (const FrameRow& r : rows) {
        display::printAt(d, r.row, 1, r.text, display::End::Stay);
    }
}

}  // namespace

void drawRunScreen(World& w) {
    display::Display& d = w.display;
    display::color(d, 3);
    drawRows(d, ioRows());

    display::color(d, 14);
    drawRows(d, columnBox(10, " Voorwaarde   ", " Uitvoer      ", {50, 12}));

    display::color(d, 10);
    drawRows(d, columnBox(16, " Stap nummer  ", " Waarde teller", {12}));
    display::locate(d, 17, 22);
    display::printNumber(d, 1);
    display::locate(d, 19, 22);
    display::printNumber(d, 0);

    display::color(d, 11);
    display::printAt(d, 21, 40, "<Esc> = stoppen.");
    display::printAt(d, 22, 40, "<Enter> = einde wachttijd");

    // Colour 10 stays set on return, so the values printed during the run appear in it.
    display::color(d, 10);
    // Later updates write four characters, as in 2.55, and leave the word volt standing.
    display::printAt(d, 6, 7, "0.00 volt.", display::End::Stay);
    display::printAt(d, 6, 48, "0.00 volt.", display::End::Stay);
    display::printAt(d, 6, 26, "  0", display::End::Stay);
    display::printAt(d, 6, 67, "  0", display::End::Stay);
}

// The analog byte is in hundredths of a volt, so 137 shows as 1.37. Printing moves the cursor,
// which a caller in the middle of a line has to restore.
void showInputs(World& w) {
    display::Display& d = w.display;
    const int digital = readDigital(w);
    display::printUsingAt(d, 6, 67, "###", float(digital), display::End::Stay);
    const int analog = readAnalog(w);
    display::printUsingAt(d, 6, 48, "#.##", float(analog) / 100, display::End::Stay);
}
