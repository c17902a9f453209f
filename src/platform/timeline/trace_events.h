#pragma once
// The events of a run's trace, as the timeline reads them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace timeline {

struct Event {
    enum class Kind { Mode, Out, In, Tone, Beep, Lpt, File, Step, Other };
    double time = 0;
    Kind kind = Kind::Other;
    std::string name;                  // the kind as the trace writes it
    int port = 0, value = 0;           // out, in; step: value is the step
    double hz = 0, ticks = 0;          // tone
    std::string text;                  // mode, file; other kinds: the rest of the line
    std::vector<unsigned char> bytes;  // lpt
};

// The events of a trace; on a line that is not a trace line, nothing, and
// `error` names the line.
std::optional<std::vector<Event>> readTrace(std::string_view text, std::string& error);

}  // namespace timeline
