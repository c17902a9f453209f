/*
 * Turns speeds, step counts and gripper orders into command lines, and reads such lines back into
 * commands. The decoder chooses by the first letter and then checks the whole rest of the line, so
 * a line is either read completely or refused with a reason. Numbers pass through one strict field
 * reader, which lets the blanks around them differ from line to line. No state is kept between
 * calls.
 */
#include "platform/devices/arm_protocol.h"

#include <cmath>

#include "numbers/numbers.h"
#include "numbers/shortest.h"

namespace platform::arm {

using numbers::numberText;

std::string startSpeedLine() { return "S3"; }

std::string speedLine(float speed) { return "S" + numberText(speed); }

std::string jointMoveLine(const Steps& steps) {
    std::string line = "M";
    // A zero count skips numberText, which would put blanks around it: 10 for the second motor
    // alone gives "M0, 10 ,0,0,0,0".
    for (float s : steps) line += (s == 0 ? std::string("0") : numberText(s)) + ",";
    return line + "0";
}

std::string rowMoveLine(const Steps& steps) {
    std::string line = "M";
    for (float s : steps) line += numberText(s) + ",";
    return line + "0";
}

std::string gripperLine(bool open) { return open ? "O" : "C"; }

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Strips spaces only; a tab or a CR left on the line stays and makes a number field fail.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A field holding one number as the program writes numbers, with blanks
// around it: a sign, digits with at most one point (".5"), an exponent
// ("1.677722E+07"). Nothing else may stand in the field.
std::optional<float> numberField(std::string_view field) {
    std::string_view s = trimBlanks(field);
    std::string text;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') text += '-';
        ++i;
    }
    // Counts digits on both sides of the point, so ".5" and "5." pass while "." or a lone sign is
    // refused.
    int digits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, ++digits) text += s[i];
    if (i < s.size() && s[i] == '.') {
        text += s[i++];
        for (; i < s.size() && isDigit(s[i]); ++i, ++digits) text += s[i];
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        text += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) text += s[i++];
        int exponentDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i, ++exponentDigits) text += s[i];
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    // The text is rebuilt without a leading plus and with a small e: "+1.5E+07" is read as
    // "1.5e+07".
    const auto v = numbers::readFloat(text);
    // The finite check keeps infinities out of the speed and the step counts.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

Decoded refused(const char* reason) { return {std::nullopt, reason}; }

}  // namespace

Decoded decode(std::string_view line) {
    if (line.empty()) return refused("lege regel");
    const char letter = line.front();
    const std::string_view rest = line.substr(1);
    switch (letter) {
    case 'O':
    case 'C':
        if (!trimBlanks(rest).empty()) return refused("tekst na de grijper");
        return {Command{letter == 'O' ? Command::Kind::Open : Command::Kind::Close, 0, {}}, ""};
    case 'S': {
        const auto speed = numberField(rest);
        if (!speed) return refused("geen snelheid");
        return {Command{Command::Kind::Speed, *speed, {}}, ""};
    }
    case 'M': {
        // Five counts and a sixth motor that the arm does not have: always 0.
        Command move{Command::Kind::Move, 0, {}};
        std::string_view fields = rest;
        for (int i = 0; i <= motorCount; ++i) {
            const size_t comma = fields.find(',');
            // A comma must follow fields 0 to 4 and must be missing after field 5, so five or
            // seven numbers are both refused here.
            if ((comma == std::string_view::npos) != (i == motorCount)) return refused("geen zes getallen");
            // Without a comma the position is npos, and substr then takes all that is left as the
            // last field.
            const auto v = numberField(fields.substr(0, comma));
            if (!v) return refused("geen getal");
            if (i < motorCount) {
                move.steps[size_t(i)] = *v;
                fields.remove_prefix(comma + 1);
            } else if (*v != 0) {
                return refused("zesde motor niet 0");
            }
        }
        return {move, ""};
    }
    default: return refused("onbekend commando");
    }
}

}  // namespace platform::arm
