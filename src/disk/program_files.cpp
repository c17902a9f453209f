#include "disk/program_files.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "numbers/numbers.h"
#include "platform/files/drives.h"
#include "platform/text/visible_text.h"

namespace {

// --- writing -------------------------------------------------------------------

// One line of items in 14-column print zones.
struct Line {
    std::string text;

    void number(float v) {
        if (!text.empty()) text.append(14 - text.size() % 14, ' ');
        text += numbers::numberText(v);
    }
};

void endLine(std::string& out, const std::string& line) {
    out += line;
    out += "\r\n";
}

std::string numbersLine(std::initializer_list<float> values) {
    Line line;
    for (float v : values) line.number(v);
    return line.text;
}

// --- reading -------------------------------------------------------------------

// Single precision holds every whole number up to 2^24; a larger value in a
// file is no longer the number it says, so it is refused like text.
constexpr double largestValue = 16777216.0;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool endsItem(char c) { return isBlank(c) || isLineEnd(c) || c == ','; }

// A number as the files may hold it: sign, digits with at most one point,
// and an optional exponent.
bool isNumberText(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == t.size();
}

// The value of a number text (as isNumberText accepts it) in double
// precision, which holds every whole number of the files exactly.
double exactValue(std::string t) {
    for (char& c : t)
        if (c == 'D' || c == 'd') c = 'e';
    return std::strtod(t.c_str(), nullptr);
}

// Walks through a file item by item, counting lines for the messages. A
// Ctrl-Z ends the file as it does for DOS text files.
struct Reader {
    Reader(std::string_view bytes, std::string_view fileName, platform::FileError& error)
        : bytes(bytes), fileName(fileName), error(error) {}

    std::string_view bytes;
    std::string_view fileName;
    platform::FileError& error;
    size_t pos = 0;
    int line = 1;

    bool atEnd() const { return pos >= bytes.size() || bytes[pos] == '\x1a'; }
    char peek() const { return atEnd() ? '\0' : bytes[pos]; }

    void skipBlanks() {
        while (isBlank(peek())) ++pos;
    }
    void takeLineEnd() {
        if (peek() == '\r') {
            ++pos;
            if (peek() == '\n') ++pos;
        } else if (peek() == '\n') {
            ++pos;
        }
        ++line;
    }
    void skipBlanksAndLineEnds() {
        for (;;) {
            skipBlanks();
            if (!isLineEnd(peek())) return;
            takeLineEnd();
        }
    }
    // After an item: blanks, then one separating comma.
    void takeSeparator() {
        skipBlanks();
        if (peek() == ',') ++pos;
    }

    // The line to name at the end of the file: the last one that has bytes.
    int endLineNumber() const {
        const bool afterLineEnd = pos > 0 && isLineEnd(bytes[pos - 1]);
        return afterLineEnd && line > 1 ? line - 1 : line;
    }

    bool fail(int atLine, const std::string& what) {
        error = {platform::FileFault::BadContent, std::string(fileName), atLine,
                 platform::visibleText(fileName, 200) + ", line " + std::to_string(atLine) + ": " + what};
        return false;
    }
    bool failAtEnd(const std::string& missing) {
        return fail(endLineNumber(), "the file ends early; " + missing + " is missing");
    }

    bool number(double& v, const std::string& what) {
        skipBlanksAndLineEnds();
        if (atEnd()) return failAtEnd(what);
        const int at = line;
        const size_t start = pos;
        while (!atEnd() && !endsItem(bytes[pos])) ++pos;
        std::string t(bytes.substr(start, pos - start));
        if (t.empty()) return fail(at, "a number is expected for " + what + " before the comma");
        if (!isNumberText(t)) return fail(at, "\"" + platform::visibleText(t) + "\" is not a number (" + what + ")");
        // The limit is held against the value the text says: in single
        // precision 16777217 would already be 16777216.
        const double said = exactValue(t);
        if (!std::isfinite(said) || std::fabs(said) > largestValue)
            return fail(at, "the number " + platform::visibleText(t) + " is too large (" + what + ")");
        // The file keeps seven significant digits; a value that would be
        // saved as another number is refused, so that every program that
        // loads saves to a file that loads back to the same program.
        const float kept = static_cast<float>(said);
        std::string saved = numbers::numberString(kept);
        if (numbers::readNumber(saved) != kept) {
            if (saved[0] == ' ') saved.erase(0, 1);
            return fail(at, "the number " + platform::visibleText(t) + " cannot be kept: it would be saved as " +
                                saved + " (" + what + ")");
        }
        v = kept;
        takeSeparator();
        lastItem = platform::visibleText(t);
        lastItemLine = at;
        return true;
    }
    bool number(float& v, const std::string& what) {
        double d;
        if (!number(d, what)) return false;
        v = static_cast<float>(d);
        return true;
    }
    // A count of steps or rows: a whole number from 0 to 99.
    bool count(int& n, const std::string& what) {
        double d;
        if (!number(d, what)) return false;
        if (d < 0 || d > 99 || d != std::floor(d))
            return fail(lastItemLine, what + " " + lastItem + " is not a whole number from 0 to 99");
        n = static_cast<int>(d);
        return true;
    }
    // A whole-number field: rounded to the nearest whole number, half to even.
    bool whole16(int16_t& n, const std::string& what) {
        double d;
        if (!number(d, what)) return false;
        d = std::nearbyint(d);
        if (d < -32768 || d > 32767) return fail(lastItemLine, what + " " + lastItem + " is outside -32768 to 32767");
        n = static_cast<int16_t>(d);
        return true;
    }
    // A text item: it stands after the line end that follows the previous
    // item, or after a comma, and ends at the line end or a comma; a quoted
    // one ends at the closing quote.
    bool text(std::string& s, const std::string& what) {
        skipBlanks();
        if (isLineEnd(peek())) {
            takeLineEnd();
            skipBlanks();
        }
        if (atEnd()) return failAtEnd(what);
        const int at = line;
        if (peek() == '"') {
            const size_t start = ++pos;
            while (!atEnd() && bytes[pos] != '"' && !isLineEnd(bytes[pos])) ++pos;
            if (peek() != '"') return fail(at, what + " has no closing quote");
            s = std::string(bytes.substr(start, pos - start));
            ++pos;
        } else {
            const size_t start = pos;
            while (!atEnd() && bytes[pos] != ',' && !isLineEnd(bytes[pos])) ++pos;
            s = std::string(bytes.substr(start, pos - start));
            while (!s.empty() && isBlank(s.back())) s.pop_back();
        }
        takeSeparator();
        lastItemLine = at;
        return true;
    }

    std::string lastItem;
    int lastItemLine = 1;
};

std::string stepField(int s, const char* field) { return "step " + std::to_string(s) + " " + field; }

std::string rowField(int r, const char* field) { return "row " + std::to_string(r) + " " + field; }

}  // namespace

// --- the layouts ---------------------------------------------------------------

std::string stepProgramText(const StepProgram& p) {
    const int n = programLength(p);
    std::string out;
    endLine(out, numbersLine({static_cast<float>(n)}));
    for (int s = 1; s <= n; ++s) {
        const Step& st = p.step(s);
        endLine(out,
                numbersLine({st.actionKind, st.conditionKind, st.actionValue, st.conditionValue, st.conditionMode}));
        if (st.actionKind == float(Verhoog)) {
            endLine(out,
                    numbersLine({float(st.counterIncrement), float(st.digitalIncrement), float(st.analogIncrement)}));
        } else if (st.actionKind == float(Robotarm)) {
            endLine(out, st.robotProgramName);
            endLine(out, numbersLine({st.robotProgramDrive}));
        }
    }
    return out;
}

std::string robotProgramText(const RobotProgram& p) {
    const int count = static_cast<int>(p.rowCount);
    std::string out;
    endLine(out, numbersLine({p.rowCount}));
    for (int r = 1; r <= count && r < static_cast<int>(p.rows.size()); ++r) {
        const RobotRow& row = p.rows[size_t(r)];
        endLine(out, numbersLine({row.speed, row.baseSteps, row.shoulderSteps, row.elbowSteps, row.wristASteps,
                                  row.wristBSteps, row.gripper}));
    }
    return out;
}

bool parseStepProgram(std::string_view bytes, std::string_view fileName, StepProgram& p, platform::FileError& error) {
    StepProgram copy = p;
    resetForLoad(copy);
    Reader in(bytes, fileName, error);
    int n = 0;
    if (!in.count(n, "the step count")) return false;
    for (int s = 1; s <= n; ++s) {
        Step& st = copy.step(s);
        if (!in.number(st.actionKind, stepField(s, "action kind")) ||
            !in.number(st.conditionKind, stepField(s, "condition kind")) ||
            !in.number(st.actionValue, stepField(s, "action value")) ||
            !in.number(st.conditionValue, stepField(s, "condition value")) ||
            !in.number(st.conditionMode, stepField(s, "condition mode")))
            return false;
        if (st.actionKind == float(Verhoog)) {
            if (!in.whole16(st.counterIncrement, stepField(s, "counter increment")) ||
                !in.whole16(st.digitalIncrement, stepField(s, "digital increment")) ||
                !in.whole16(st.analogIncrement, stepField(s, "analog increment")))
                return false;
        } else if (st.actionKind == float(Robotarm)) {
            if (!in.text(st.robotProgramName, stepField(s, "robot program name"))) return false;
            if (!isRobotProgramName(st.robotProgramName))
                return in.fail(in.lastItemLine, "the robot program name \"" +
                                                    platform::visibleText(st.robotProgramName) +
                                                    "\" is not a DOS name of at most 8 characters");
            if (!in.number(st.robotProgramDrive, stepField(s, "robot program drive"))) return false;
        }
    }
    copy.stepCount = static_cast<float>(n);
    copy.currentStep = 1;
    p = std::move(copy);
    return true;
}

bool parseRobotProgram(std::string_view bytes, std::string_view fileName, RobotProgram& p, platform::FileError& error) {
    RobotProgram copy = p;
    for (int r = 1; r <= 99; ++r) copy.rows[size_t(r)] = RobotRow{};
    Reader in(bytes, fileName, error);
    int n = 0;
    if (!in.count(n, "the row count")) return false;
    for (int r = 1; r <= n; ++r) {
        RobotRow& row = copy.rows[size_t(r)];
        if (!in.number(row.speed, rowField(r, "speed")) || !in.number(row.baseSteps, rowField(r, "base steps")) ||
            !in.number(row.shoulderSteps, rowField(r, "shoulder steps")) ||
            !in.number(row.elbowSteps, rowField(r, "elbow steps")) ||
            !in.number(row.wristASteps, rowField(r, "wrist A steps")) ||
            !in.number(row.wristBSteps, rowField(r, "wrist B steps")) ||
            !in.number(row.gripper, rowField(r, "gripper")))
            return false;
    }
    copy.rowCount = static_cast<float>(n);
    // The next recording fills the last row; in an empty program, row 1.
    copy.currentRow = static_cast<float>(n == 0 ? 1 : n);
    p = std::move(copy);
    return true;
}

bool isRobotProgramName(std::string_view name) { return name.empty() || platform::isDosName(name); }
