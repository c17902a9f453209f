/*
 * Turns the text of a trace into a list of events and gives up at the first line that does not
 * fit. Each line is cut into words: the first must be a time, the second picks the kind, and the
 * kind decides how many words must follow and which fields of the event they fill. A word missing
 * from the table of kinds is no error; its line is kept as an event of kind Other.
 */
#include "platform/timeline/trace_events.h"

#include <charconv>
#include <cmath>
#include <map>

namespace timeline {

namespace {

using Kind = Event::Kind;

// A run of blanks counts as one separator, so no word is ever empty. The words are views into `s`
// and last only as long as its text does.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// from_chars stops at the first character it cannot use, so the end pointer is checked too: "12a"
// is refused, not read as 12.
bool whole(std::string_view s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

bool number(std::string_view s, double& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan"; neither can be placed on a time axis.
    return ec == std::errc() && p == s.data() + s.size() && !s.empty() && std::isfinite(v);
}

bool hexByte(std::string_view s, unsigned char& b) {
    unsigned v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (ec != std::errc() || p != s.data() + s.size() || s.size() != 2) return false;
    b = static_cast<unsigned char>(v);
    return true;
}

const std::map<std::string_view, Kind> kinds = {
    {"mode", Kind::Mode}, {"out", Kind::Out}, {"in", Kind::In},   {"tone", Kind::Tone},
    {"beep", Kind::Beep}, {"lpt", Kind::Lpt}, {"file", Kind::File}, {"step", Kind::Step},
};

}  // namespace

std::optional<std::vector<Event>> readTrace(std::string_view text, std::string& error) {
    std::vector<Event> events;
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // After a last line without a newline this lies past the end of the text, which ends the
        // loop.
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const auto w = words(line);
        Event e;
        auto bad = [&] {
            error = "line " + std::to_string(lineNo) + ": not a trace line: " + std::string(line);
            return std::nullopt;
        };
        if (w.size() < 2 || !number(w[0], e.time) || e.time < 0) return bad();
        e.name = std::string(w[1]);
        const auto k = kinds.find(w[1]);
        e.kind = k == kinds.end() ? Kind::Other : k->second;
        // The words point into `line`, so subtracting pointers gives an offset. In "4.1 file A B"
        // the kind ends at 8 and the rest, from 9 on, is "A B" with its blank kept.
        const size_t restAt = size_t(w[1].data() + w[1].size() - line.data());
        const std::string_view rest = restAt < line.size() ? line.substr(restAt + 1) : std::string_view{};
        switch (e.kind) {
        case Kind::Out:
        case Kind::In:
            if (w.size() != 4 || !whole(w[2], e.port) || !whole(w[3], e.value)) return bad();
            break;
        case Kind::Step:
            if (w.size() != 3 || !whole(w[2], e.value)) return bad();
            break;
        case Kind::Tone:
            if (w.size() != 4 || !number(w[2], e.hz) || !number(w[3], e.ticks)) return bad();
            break;
        case Kind::Lpt:
            for (size_t i = 2; i < w.size(); ++i) {
                unsigned char b = 0;
                if (!hexByte(w[i], b)) return bad();
                e.bytes.push_back(b);
            }
            break;
        case Kind::Mode:
        case Kind::File:
            if (w.size() < 3) return bad();
            e.text = std::string(rest);
            break;
        case Kind::Beep:
            break;
        case Kind::Other:
            e.text = std::string(rest);
            break;
        }
        events.push_back(std::move(e));
    }
    return events;
}

}  // namespace timeline
