#pragma once
// A run seen in time: the trace's events sorted into what a timing diagram
// draws — the levels the card's ports held, the steps, tones, printer-port
// lines and screen changes — and the same events as rows for a spreadsheet.

#include <optional>
#include <string>
#include <vector>

#include "platform/host/trace.h"

namespace timeline {

// A port held `value` from `time` on (until the next level).
struct Level {
    double time = 0;
    int value = 0;
};

// Something that happened at `time`, shown by its text; a tone lasts.
struct Mark {
    double time = 0;
    std::string text;
    double length = 0;  // seconds (tones)
};

// A step that was current from `time` to `end` (below 0: it still is).
struct StepSpan {
    double time = 0, end = 0;
    int step = 0;
};

// Longer than any run (115 days): later times are held here.
constexpr double maxTime = 1e7;

struct Ports {
    int digital = 768, analog = 769;
};

struct Timeline {
    std::string title;
    Ports ports;
    double end = 0;  // the time of the last event
    // Each starts with the value 0 at time 0: a card's outputs are off when
    // a run begins and the inputs are taken as 0 until a read sees them.
    std::vector<Level> digitalIn, digitalOut, analogIn, analogOut;
    std::vector<StepSpan> steps;
    std::vector<std::string> programs;  // the names of the programs run, each once, in order
    std::vector<Mark> tones, printer, screen;
};

// Which port is the digital one: as given, else the lower of two neighbouring
// addresses the trace uses (the analog port lies one above it on the card),
// else the usual 768 and 769.
Ports guessPorts(const std::vector<platform::TraceEvent>& events);

// A whole trace; its last step ends with it.
Timeline buildTimeline(const std::vector<platform::TraceEvent>& events, const Ports& ports, std::string title);

// The same event by event, for a run that is going on: its last step stays
// open (end below 0) until the next step or screen change.
Timeline startTimeline(const Ports& ports, std::string title);
void addEvent(Timeline& timeline, const platform::TraceEvent& event);
// Forgets what ended before `time`; the levels held at `time` stay.
void forgetBefore(Timeline& timeline, double time);

// The names of the programs the trace shows run, else `traceName`.
std::string defaultTitle(const Timeline& timeline, const std::string& traceName);

// The value a list of levels holds at `time` (the last level at or before it).
int valueAt(const std::vector<Level>& levels, double time);

// One row per event: its time, kind, port and value (for in and out), other
// details, then the state after it — the four port values and the current
// step. A header row first.
std::string csvRows(const std::vector<platform::TraceEvent>& events, const Ports& ports);

// A printer-port line as text: printable characters kept, CR and LF dropped,
// other bytes as "·".
std::string printerText(std::string_view bytes);

}  // namespace timeline
