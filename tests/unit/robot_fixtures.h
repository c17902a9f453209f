#pragma once
// Arm command lines as the printer port's trace shows them, and a robot
// program file of two rows.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

// "lpt" and the bytes of each line and its CR LF in hex.
inline std::vector<std::string> lptLines(std::initializer_list<std::string> lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string t = "lpt";
        char hex[4];
        for (unsigned char c : line + "\r\n") {
            std::snprintf(hex, sizeof hex, " %02X", c);
            t += hex;
        }
        out.push_back(t);
    }
    return out;
}

// Two rows: speed 50, base +100, open; speed 10, base -40, shoulder +25,
// closed. The items stand at columns 0, 14, ... 84.
inline const std::string twoRowFile =
    " 2 \r\n"
    " 50            100           0             0             0             0             1 \r\n"
    " 10           -40            25            0             0             0             0 \r\n";
