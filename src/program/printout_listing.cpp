// The printed listing of a step program: framed 80-character lines.

#include "display/numbers.h"
#include "program/printout.h"
#include "program/step_texts.h"

namespace {

// Code page 437 double-line frame characters.
constexpr char topLeft = char(201), topRight = char(187), bottomLeft = char(200),
               bottomRight = char(188), horizontal = char(205), vertical = char(186),
               teeRight = char(204), teeLeft = char(185), teeDown = char(203), teeUp = char(202),
               cross = char(206);

// A frame line across the three columns: 6, 35 and 35 characters wide.
std::string ruleLine(char left, char join, char right) {
    return left + std::string(6, horizontal) + join + std::string(35, horizontal) + join +
           std::string(35, horizontal) + right;
}

void addLine(std::string& out, const std::string& line) {
    out += line;
    out += "\r\n";
}

}  // namespace

std::string printoutListing(const StepProgram& p) {
    const std::string v(1, vertical);
    std::string out;
    addLine(out, "");
    addLine(out, topLeft + std::string(78, horizontal) + topRight);
    addLine(out, v + " Wuxbmuis.exe overzicht.     Programmanaam : " +
                     display::formatString("\\        \\", p.name) + std::string(23, ' ') + v);
    addLine(out, ruleLine(teeRight, teeDown, teeLeft));
    addLine(out, v + " Stap " + v + "  VOORWAARDE                       " + v +
                     "  UITVOER                          " + v);
    addLine(out, ruleLine(teeRight, cross, teeLeft));
    for (int n = 1; n <= 99 && p.step(n).actionKind != 0; ++n) {
        const Step& s = p.step(n);
        addLine(out, v + display::formatNumber("  ##  ", static_cast<float>(n)) + v + "  " +
                         printoutConditionText(s) + v + "  " + printoutActionText(s) + v);
    }
    addLine(out, ruleLine(bottomLeft, teeUp, bottomRight));
    return out;
}
