#pragma once
// Arm command lines as the printer port's trace shows them: "lpt" and the
// bytes of the line and its CR LF in hex.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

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
