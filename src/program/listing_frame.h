#pragma once
// The double-line frame that holds a step program's listing, on the screen
// and on paper: three columns, 6, 35 and 35 characters wide, in code page 437.

#include <string>

#include "numbers/numbers.h"

namespace listing_frame {

constexpr char topLeft = char(201), topRight = char(187), bottomLeft = char(200), bottomRight = char(188),
               horizontal = char(205), vertical = char(186), teeRight = char(204), teeLeft = char(185),
               teeDown = char(203), teeUp = char(202), cross = char(206);

// The title and the program's name, padded to 8; 23 blanks fill the box.
inline std::string titleText(const std::string& programName) {
    return " Wuxbmuis.exe overzicht.     Programmanaam : " + numbers::formatString("\\        \\", programName);
}

// The column headings, each as wide as its column.
constexpr const char* stepHeading = " Stap ";
constexpr const char* conditionHeading = "  VOORWAARDE                       ";
constexpr const char* actionHeading = "  UITVOER                          ";

// A full-width line without columns (the top and bottom of the title box).
inline std::string fullLine(char left, char right) { return left + std::string(78, horizontal) + right; }

// A line across the three columns, joined by `join`.
inline std::string ruleLine(char left, char join, char right) {
    return left + std::string(6, horizontal) + join + std::string(35, horizontal) + join + std::string(35, horizontal) +
           right;
}

}  // namespace listing_frame
