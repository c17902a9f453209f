#pragma once
// What the card's output ports held over a run, for a script's expectations
// on them ("expect out 768 10 between 2.4 2.7"). Times are whole
// milliseconds, as the trace shows them, so that an expectation and the trace
// of the same run always agree on what came first.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The millisecond a time of the clock is traced as ("%.3f").
long traceMillis(double seconds);

class PortHistory {
public:
    struct Span {
        long from = 0;  // ms; the value held from then on, until the next span
        int value = 0;
    };
    // A write to a port; within one millisecond the last write is what the
    // port held.
    void write(double seconds, int port, int value);
    // The spans of one port from its first write on (a port holds 0 before
    // it); empty when it was never written.
    const std::vector<Span>& spans(int port) const;

private:
    std::map<int, std::vector<Span>> ports_;
};

// An expectation on an output port: it holds `value` at some moment from
// `from` to `to` (seconds since the start of the run); `at` one moment.
struct OutputExpectation {
    int port = 0, value = 0;
    double from = 0, to = 0;
    bool between = false;  // written "between FROM TO", else "at FROM"
};

// Nothing while the clock (`now`) has not passed the expectation's last
// moment; then whether the port held the value.
std::optional<bool> judge(const PortHistory& history, const OutputExpectation& expect, double now);

// For an expectation that was not met: what the port held instead, from
// when, and when it held the value expected before or after (as far as the
// history goes): "expected port 768 to hold 10 between 2.400 and 2.700 s,
// but it held 0 from 0.000 s; it held 10 from 3.002 s".
std::string failureMessage(const PortHistory& history, const OutputExpectation& expect);

}  // namespace platform
