/*
 * Turns trace events into text lines and back, both ways driven by one constant table that gives a
 * kind its word and the shape of what follows. Formatting finds the row by kind; parsing splits
 * off the time, finds the row by word and lets readBody check the rest against the shape. A word
 * without a row becomes an event of kind Other that holds its text whole, so that text is written
 * out again as it was read. readTrace runs the line parser over a whole text and sorts what fails.
 */
#include "platform/host/trace.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "numbers/shortest.h"

namespace platform {

namespace {

// What follows a kind's word.
enum class Shape { Nothing, Numbers, Text, MaybeText, Hex };

// The count is checked when a line is read; the formatter writes however many numbers the event
// holds.
struct KindRow {
    TraceKind kind;
    std::string_view word;
    Shape shape;
    size_t count = 0;  // Numbers: how many
};

// Other has no row: the null that rowOf then returns is how the formatter knows to write the bare
// text. A new kind needs a row here, or its events lose their word and numbers when written.
constexpr std::array<KindRow, 11> kinds = {{
    {TraceKind::Mode, "mode", Shape::Text},
    {TraceKind::Out, "out", Shape::Numbers, 2},
    {TraceKind::In, "in", Shape::Numbers, 2},
    {TraceKind::Tone, "tone", Shape::Numbers, 2},
    {TraceKind::Beep, "beep", Shape::Nothing},
    {TraceKind::Lpt, "lpt", Shape::Hex},
    {TraceKind::File, "file", Shape::Text},
    {TraceKind::Arm, "arm", Shape::Numbers, 6},
    {TraceKind::ArmUnread, "armunread", Shape::Hex},
    {TraceKind::Step, "step", Shape::Numbers, 1},
    {TraceKind::Run, "run", Shape::MaybeText},
}};

const KindRow* rowOf(TraceKind kind) {
    for (const KindRow& r : kinds)
        if (r.kind == kind) return &r;
    return nullptr;
}

const KindRow* rowOf(std::string_view word) {
    for (const KindRow& r : kinds)
        if (r.word == word) return &r;
    return nullptr;
}

// Whole numbers as integers, others as the shortest that reads back the same.
std::string number(double v) {
    char buf[32];
    // The bound is 2 to the power 53, well inside long long, so the cast cannot overflow.
    // Infinities and NaN fail the test and go to shortestText. 500.0 gives "500", while 2.5 is
    // left to shortestText.
    if (v == std::floor(v) && std::fabs(v) < 9007199254740992.0) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
        return buf;
    }
    return numbers::shortestText(v);
}

std::optional<double> readNumber(std::string_view word) {
    if (word.empty() || word.size() > 30) return std::nullopt;
    // strtod needs a terminating zero, which a view into a line does not have, hence the copy.
    const std::string s(word);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole word must be used up, so "5x" is refused; isfinite refuses "inf", "nan" and a
    // value too large for a double, such as 1e999.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The words of `s` separated by single blanks, as the formatter writes them.
std::vector<std::string_view> words(std::string_view s) {
    // Two blanks in a row give an empty word between them, which readBody then refuses as a number
    // or byte. One blank at the very end gives no extra word.
    std::vector<std::string_view> out;
    while (!s.empty()) {
        const size_t blank = s.find(' ');
        out.push_back(s.substr(0, blank));
        if (blank == std::string_view::npos) break;
        s.remove_prefix(blank + 1);
    }
    return out;
}

// Returns false in every case, so that a caller can report and return in one expression; a null
// error drops the reason.
bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// The flag hasBody tells "run" from "run " with a blank after it, as the body is empty in both. On
// failure the event may be half filled, and parseTraceLine discards it.
bool readBody(const KindRow& row, std::string_view body, bool hasBody, TraceEvent& e, std::string* error) {
    const std::string word(row.word);
    switch (row.shape) {
    case Shape::Nothing: return hasBody ? fail(error, word + " takes nothing after it") : true;
    case Shape::Text:
        if (body.empty()) return fail(error, word + " needs a text");
        e.text = std::string(body);
        return true;
    case Shape::MaybeText:
        if (hasBody && body.empty()) return fail(error, word + " has a blank but no text after it");
        e.text = std::string(body);
        return true;
    case Shape::Numbers: {
        const auto w = words(body);
        if (w.size() != row.count)
            return fail(error, word + (row.count == 1 ? " needs a number"
                                                      : " needs " + std::to_string(row.count) + " numbers"));
        for (std::string_view n : w) {
            const auto v = readNumber(n);
            if (!v) return fail(error, word + ": \"" + std::string(n) + "\" is not a number");
            e.numbers.push_back(*v);
        }
        return true;
    }
    case Shape::Hex:
        if (!hasBody) return true;
        for (std::string_view b : words(body)) {
            if (b.size() != 2 || hexDigit(b[0]) < 0 || hexDigit(b[1]) < 0)
                return fail(error, word + ": \"" + std::string(b) + "\" is not a byte in hex");
            // "0D" gives 0 * 16 + 13 = 13, a carriage return.
            e.text += char(hexDigit(b[0]) * 16 + hexDigit(b[1]));
        }
        return true;
    }
    return true;
}

}  // namespace

TraceEvent TraceEvent::mode(Mode m) {
    // Indexed by the value of the mode, so the names must stand in the order of Mode's
    // enumerators. The time stays 0 in this and the other makers, for the caller to set.
    static constexpr std::array<const char*, 4> names = {"text", "graphics", "wide", "mono"};
    return {0, TraceKind::Mode, {}, names[static_cast<size_t>(m)]};
}
TraceEvent TraceEvent::out(int address, int value) { return {0, TraceKind::Out, {double(address), double(value)}, {}}; }
TraceEvent TraceEvent::in(int address, int value) { return {0, TraceKind::In, {double(address), double(value)}, {}}; }
TraceEvent TraceEvent::tone(double hz, double ticks) { return {0, TraceKind::Tone, {hz, ticks}, {}}; }
TraceEvent TraceEvent::beep() { return {0, TraceKind::Beep, {}, {}}; }
TraceEvent TraceEvent::lpt(std::string_view bytes) { return {0, TraceKind::Lpt, {}, std::string(bytes)}; }
TraceEvent TraceEvent::file(std::string name) { return {0, TraceKind::File, {}, std::move(name)}; }
TraceEvent TraceEvent::arm(const std::array<double, 6>& motorsAndGripper) {
    // The inner braces hold two iterators, not two numbers: the vector copies the range of six.
    return {0, TraceKind::Arm, {motorsAndGripper.begin(), motorsAndGripper.end()}, {}};
}
TraceEvent TraceEvent::armUnread(std::string_view bytes) { return {0, TraceKind::ArmUnread, {}, std::string(bytes)}; }
TraceEvent TraceEvent::step(int number) { return {0, TraceKind::Step, {double(number)}, {}}; }
TraceEvent TraceEvent::run(std::string programName) { return {0, TraceKind::Run, {}, std::move(programName)}; }

std::string_view traceKindName(TraceKind kind) {
    const KindRow* row = rowOf(kind);
    return row ? row->word : std::string_view();
}

std::string formatTraceEvent(const TraceEvent& e) {
    const KindRow* row = rowOf(e.kind);
    if (!row) return e.text;
    std::string line(row->word);
    switch (row->shape) {
    case Shape::Nothing: break;
    case Shape::Text: line += ' ' + e.text; break;
    case Shape::MaybeText:
        if (!e.text.empty()) line += ' ' + e.text;
        break;
    case Shape::Numbers:
        for (double v : e.numbers) line += ' ' + number(v);
        break;
    case Shape::Hex: {
        static const char hex[] = "0123456789ABCDEF";
        // The loop variable is unsigned because a signed char of 0x80 or more would be negative,
        // and b >> 4 would index before the array. 0xE1 gives 14 and 1, written "E1".
        for (unsigned char b : e.text) {
            line += ' ';
            line += hex[b >> 4];
            line += hex[b & 15];
        }
        break;
    }
    }
    return line;
}

std::string formatTraceLine(const TraceEvent& e) {
    char time[32];
    // Rounds to milliseconds: a time of 2.5304 is written 2.530, so only times in whole
    // milliseconds read back equal.
    std::snprintf(time, sizeof time, "%.3f ", e.time);
    return time + formatTraceEvent(e);
}

std::optional<TraceEvent> parseTraceLine(std::string_view line, std::string* error) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) {
        fail(error, "no event after the time");
        return std::nullopt;
    }
    TraceEvent e;
    const auto time = readNumber(line.substr(0, blank));
    if (!time || *time < 0) {
        fail(error, "\"" + std::string(line.substr(0, blank)) + "\" is not a time");
        return std::nullopt;
    }
    e.time = *time;
    const std::string_view event = line.substr(blank + 1);
    const size_t end = event.find(' ');
    const KindRow* row = rowOf(event.substr(0, end));
    if (!row) {
        // A line such as "1.000 " has a time and a blank but no word; without this test it would
        // pass as an Other event with no text.
        if (event.empty()) {
            fail(error, "no event after the time");
            return std::nullopt;
        }
        e.text = std::string(event);
        return e;
    }
    e.kind = row->kind;
    const bool hasBody = end != std::string_view::npos;
    // For "out 768 10" end is 3 and the body "768 10"; for "beep" there is no blank and so no
    // body.
    if (!readBody(*row, hasBody ? event.substr(end + 1) : std::string_view(), hasBody, e, error)) return std::nullopt;
    return e;
}

TraceReading readTrace(std::string_view text) {
    TraceReading r;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before empty lines are skipped, so the messages give the line's true place in
        // the text.
        ++number;
        if (line.empty() || line == "\r") continue;
        // A last line without its '\n' that still parses is kept as an event like the others; only
        // one that fails goes to cutOff.
        std::string error;
        if (auto e = parseTraceLine(line, &error))
            r.events.push_back(std::move(*e));
        else if (end == std::string_view::npos)
            r.cutOff = "line " + std::to_string(number) + ": " + error;
        else
            r.problems.push_back("line " + std::to_string(number) + ": " + error);
    }
    return r;
}

}  // namespace platform
