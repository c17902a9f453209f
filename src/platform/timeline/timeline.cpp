#include "platform/timeline/timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "platform/text/encoding.h"

namespace timeline {

namespace {

using platform::TraceEvent;
using Kind = platform::TraceKind;

// A number of the trace as a whole number; a trace that was not written by
// the program may hold any, so they are held to what an int can take.
int whole(double v) { return int(std::lround(std::clamp(v, -1e9, 1e9))); }
int port(const TraceEvent& e) { return whole(e.numbers[0]); }
int value(const TraceEvent& e) { return whole(e.numbers[e.kind == Kind::Step ? 0 : 1]); }

// A level only when the value changes: writing the same byte again is no
// change on the card's pins.
void hold(std::vector<Level>& levels, double time, int value) {
    if (levels.back().value == value) return;
    if (levels.back().time == time) {
        levels.back().value = value;
        // two writes in the same millisecond: the earlier one never showed
        if (levels.size() > 1 && levels[levels.size() - 2].value == value) levels.pop_back();
        return;
    }
    levels.push_back({time, value});
}

// A mark's text as a picture can hold it: a trace the program did not
// write may hold a line of any length.
std::string shortText(std::string text) {
    constexpr size_t maxChars = 100;
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((uint8_t(text[i]) & 0xC0) == 0x80 || ++chars <= maxChars) continue;
        text.resize(i);
        return text + "\u2026";
    }
    return text;
}

// The trace's own words for screen modes, as the diagram says them.
std::string modeText(const std::string& mode) {
    if (mode == "text") return "tekst";
    if (mode == "graphics") return "grafisch";
    if (mode == "wide") return "640x350";
    if (mode == "mono") return "640x200";
    return shortText(mode);
}

std::string seconds(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", t);
    return buf;
}

// A field of a CSV row: quoted when it holds a separator, a quote or a line end.
std::string field(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

Ports guessPorts(const std::vector<TraceEvent>& events) {
    std::set<int> used;
    for (const TraceEvent& e : events)
        if (e.kind == Kind::Out || e.kind == Kind::In) used.insert(port(e));
    for (int p : used)
        if (used.count(p + 1)) return {p, p + 1};
    return {};
}

std::string defaultTitle(const Timeline& tl, const std::string& traceName) {
    std::string title;
    for (const std::string& name : tl.programs) title += (title.empty() ? "" : ", ") + name;
    return title.empty() ? traceName : title;
}

int valueAt(const std::vector<Level>& levels, double time) {
    auto after = std::upper_bound(levels.begin(), levels.end(), time,
                                  [](double t, const Level& l) { return t < l.time; });
    return after == levels.begin() ? 0 : std::prev(after)->value;
}

std::string printerText(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        if (b == '\r' || b == '\n') continue;
        if (b < 32 || b == 127)
            out += "\u00B7";
        else
            out += platform::encodeUtf8(platform::cp437ToUnicode(b));
    }
    return out;
}

Timeline startTimeline(const Ports& ports, std::string title) {
    Timeline tl;
    tl.title = std::move(title);
    tl.ports = ports;
    for (auto* levels : {&tl.digitalIn, &tl.digitalOut, &tl.analogIn, &tl.analogOut}) levels->push_back({0, 0});
    return tl;
}

void addEvent(Timeline& tl, const TraceEvent& e) {
    // A step is current until the next one, or until the screen changes (the
    // run or simulation is over).
    auto endStep = [&](double at) {
        if (!tl.steps.empty() && tl.steps.back().end < 0) tl.steps.back().end = at;
    };
    // The program writes its events in order; a trace it did not write may
    // hold times out of order or beyond any run: they are held in order and
    // within maxTime, so that the lanes stay sorted and the picture finite.
    const double t = std::clamp(e.time, tl.end, maxTime);
    tl.end = t;
    switch (e.kind) {
    case Kind::Out:
    case Kind::In: {
        const bool in = e.kind == Kind::In;
        if (port(e) == tl.ports.digital)
            hold(in ? tl.digitalIn : tl.digitalOut, t, value(e));
        else if (port(e) == tl.ports.analog)
            hold(in ? tl.analogIn : tl.analogOut, t, value(e));
        break;
    }
    case Kind::Step:
        endStep(t);
        tl.steps.push_back({t, -1, value(e)});
        break;
    case Kind::Tone: {
        char text[32];
        std::snprintf(text, sizeof text, "%g Hz", e.numbers[0]);
        tl.tones.push_back({t, text, std::clamp(e.numbers[1], 0.0, maxTime) * 65536.0 / 1193182.0});
        break;
    }
    case Kind::Beep: tl.tones.push_back({t, "piep", 0.25}); break;
    case Kind::Lpt: tl.printer.push_back({t, shortText(printerText(e.text))}); break;
    case Kind::Mode:
        endStep(t);
        tl.screen.push_back({t, modeText(e.text)});
        break;
    case Kind::File: tl.screen.push_back({t, shortText(e.text)}); break;
    case Kind::Run:
        if (!e.text.empty() && std::find(tl.programs.begin(), tl.programs.end(), e.text) == tl.programs.end())
            tl.programs.push_back(e.text);
        break;
    case Kind::Arm:        // where the arm went: its command lines are the printer's
    case Kind::ArmUnread:  // ... and so are the lines it could not read
    case Kind::Other: break;
    }
}

void forgetBefore(Timeline& tl, double time) {
    for (auto* levels : {&tl.digitalIn, &tl.digitalOut, &tl.analogIn, &tl.analogOut}) {
        auto held = std::upper_bound(levels->begin(), levels->end(), time,
                                     [](double t, const Level& l) { return t < l.time; });
        if (held != levels->begin()) levels->erase(levels->begin(), std::prev(held));
    }
    auto stepsEnded = std::find_if(tl.steps.begin(), tl.steps.end(),
                                   [&](const StepSpan& s) { return s.end < 0 || s.end >= time; });
    tl.steps.erase(tl.steps.begin(), stepsEnded);
    for (auto* marks : {&tl.tones, &tl.printer, &tl.screen}) {
        auto kept = std::find_if(marks->begin(), marks->end(),
                                 [&](const Mark& m) { return m.time + m.length >= time; });
        marks->erase(marks->begin(), kept);
    }
}

Timeline buildTimeline(const std::vector<TraceEvent>& events, const Ports& ports, std::string title) {
    Timeline tl = startTimeline(ports, std::move(title));
    for (const TraceEvent& e : events) addEvent(tl, e);
    // the trace is over: so is the last step
    if (!tl.steps.empty() && tl.steps.back().end < 0) tl.steps.back().end = tl.end;
    return tl;
}

std::string csvRows(const std::vector<TraceEvent>& events, const Ports& ports) {
    std::string out = "time,event,port,value,detail,digital_in,digital_out,analog_in,analog_out,step\n";
    int dIn = 0, dOut = 0, aIn = 0, aOut = 0, step = 0;
    for (const TraceEvent& e : events) {
        std::string kind(platform::traceKindName(e.kind)), portText, valueText, detail;
        switch (e.kind) {
        case Kind::Out:
        case Kind::In: {
            portText = std::to_string(port(e));
            valueText = std::to_string(value(e));
            const bool in = e.kind == Kind::In;
            if (port(e) == ports.digital)
                (in ? dIn : dOut) = value(e);
            else if (port(e) == ports.analog)
                (in ? aIn : aOut) = value(e);
            break;
        }
        case Kind::Step:
            step = value(e);
            valueText = std::to_string(step);
            break;
        case Kind::Tone: {
            char text[48];
            std::snprintf(text, sizeof text, "%g Hz %g ticks", e.numbers[0], e.numbers[1]);
            detail = text;
            break;
        }
        case Kind::Lpt:
        case Kind::ArmUnread: detail = printerText(e.text); break;
        case Kind::Arm:
            for (double v : e.numbers) {
                char n[32];
                std::snprintf(n, sizeof n, "%s%g", detail.empty() ? "" : " ", v);
                detail += n;
            }
            break;
        case Kind::Mode:
            detail = e.text;
            step = 0;
            break;
        case Kind::Beep: break;
        case Kind::File:
        case Kind::Run: detail = e.text; break;
        case Kind::Other: {
            // a kind this reader does not know: its word, and the rest as it stands
            const size_t blank = e.text.find(' ');
            kind = e.text.substr(0, blank);
            if (blank != std::string::npos) detail = e.text.substr(blank + 1);
            break;
        }
        }
        out += seconds(e.time) + "," + field(kind) + "," + portText + "," + valueText + "," + field(detail) + "," +
               std::to_string(dIn) + "," + std::to_string(dOut) + "," + std::to_string(aIn) + "," +
               std::to_string(aOut) + "," + (step ? std::to_string(step) : "") + "\n";
    }
    return out;
}

}  // namespace timeline
