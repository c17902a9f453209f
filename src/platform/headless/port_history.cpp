/*
 * Keeps what each output port held over time and checks expectations against it.
 * PortHistory::write turns the writes to a port into spans, each lasting until the next one
 * starts, and `judge` looks for the expected value among the spans that touch the expected time.
 * Both work in whole milliseconds.
 */
#include "platform/headless/port_history.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

std::string seconds(long ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld.%03ld", ms / 1000, ms % 1000);
    return buf;
}

}  // namespace

// Rounds by way of the printed text with three decimals: 12.3456 prints as 12.346 and gives 12 *
// 1000 + 346 = 12346.
long traceMillis(double seconds) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.3f", seconds);
    char* end = nullptr;
    const long whole = std::strtol(buf, &end, 10);
    return whole * 1000 + (*end == '.' ? std::strtol(end + 1, nullptr, 10) : 0);
}

void PortHistory::write(double seconds, int port, int value) {
    auto& spans = ports_[port];
    const long ms = traceMillis(seconds);
    if (spans.empty()) {
        // Before its first write a port counts as holding 0 from the start.
        if (ms > 0) spans.push_back({0, 0});
    } else if (spans.back().from == ms) {
        // The last write within a millisecond wins. If it brings back the value from before, the
        // line below adds nothing, so neighbouring spans always differ in value.
        spans.pop_back();
    }
    if (spans.empty() || spans.back().value != value) spans.push_back({ms, value});
}

const std::vector<PortHistory::Span>& PortHistory::spans(int port) const {
    static const std::vector<Span> none;
    const auto it = ports_.find(port);
    return it == ports_.end() ? none : it->second;
}

// Returns nothing while the outcome is open, an empty string when the expectation is met, and
// otherwise the message. One moment with the right value is enough to meet it.
std::optional<std::string> judge(const PortHistory& history, const OutputExpectation& e, double now) {
    const long from = std::lround(e.from * 1000), to = e.between ? std::lround(e.to * 1000) : from;
    // A write in the millisecond `to` itself still counts, so the clock must have passed it first.
    if (traceMillis(now) <= to) return std::nullopt;
    std::vector<PortHistory::Span> spans = history.spans(e.port);
    if (spans.empty()) spans.push_back({0, 0});
    // the spans that hold some moment from `from` to `to`
    std::vector<PortHistory::Span> held;
    for (size_t i = 0; i < spans.size(); ++i) {
        // With spans starting at 0, 1000 and 3000 ms and a check from 1000 to 2000, the first has
        // ended and the third has not begun, so only the second is held.
        const bool endsBefore = i + 1 < spans.size() && spans[i + 1].from <= from;
        if (!endsBefore && spans[i].from <= to) held.push_back(spans[i]);
    }
    for (const auto& s : held)
        if (s.value == e.value) return "";

    std::string what = "expected port " + std::to_string(e.port) + " to hold " + std::to_string(e.value) +
                       (e.between ? " between " + seconds(from) + " and " + seconds(to) + " s"
                                  : " at " + seconds(from) + " s") +
                       ", but it held ";
    for (size_t i = 0; i < held.size(); ++i) {
        if (i) what += i + 1 == held.size() ? " and " : ", ";
        what += std::to_string(held[i].value) + " from " + seconds(held[i].from) + " s";
    }
    // when it last held the value expected, before that
    long lastUntil = -1;
    // Later matches overwrite earlier ones, leaving the end of the last span with the expected
    // value that was over by `from`.
    for (size_t i = 0; i + 1 < spans.size() && spans[i + 1].from <= from; ++i)
        if (spans[i].value == e.value) lastUntil = spans[i + 1].from;
    what += lastUntil >= 0 ? "; it last held " + std::to_string(e.value) + " until " + seconds(lastUntil) + " s"
                           : "; it had not held " + std::to_string(e.value) + " until then";
    return what;
}

}  // namespace platform
