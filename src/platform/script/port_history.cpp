/*
 * Records what value each port held over time and checks expectations against it. write() keeps a
 * list of spans per port, each lasting until the next begins, with times in whole milliseconds.
 * judge() and failureMessage() turn an expectation into a window of milliseconds and look at the
 * spans that overlap it. Writes have to arrive in order of time, because only the last span is
 * compared or replaced.
 */
#include "platform/script/port_history.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// The padding keeps the zeros of the fraction: 1005 becomes 1.005.
std::string seconds(long ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld.%03ld", ms / 1000, ms % 1000);
    return buf;
}

}  // namespace

// Rounds by way of the printed form, so the result agrees with a time shown to three decimals:
// 1.0006 prints as 1.001 and gives 1 * 1000 + 1 = 1001.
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
        // A port counts as 0 until its first write, so a later first write needs that span in
        // front of it.
        if (ms > 0) spans.push_back({0, 0});
    } else if (spans.back().from == ms) {
        // Of several writes in one millisecond the last wins. If a port holds 5 and gets 7 and
        // then 5 at 200, the span of 7 goes and the old span of 5 simply runs on.
        spans.pop_back();
    }
    if (spans.empty() || spans.back().value != value) spans.push_back({ms, value});
}

const std::vector<PortHistory::Span>& PortHistory::spans(int port) const {
    // A lasting empty list lets the function return a reference without adding an entry for the
    // port.
    static const std::vector<Span> none;
    const auto it = ports_.find(port);
    return it == ports_.end() ? none : it->second;
}

namespace {

struct Window {
    long from, to;  // ms
};

Window windowOf(const OutputExpectation& e) {
    const long from = std::lround(e.from * 1000);
    // A single moment is a window whose two ends are equal; both ends belong to it.
    return {from, e.between ? std::lround(e.to * 1000) : from};
}

// A port's spans; one of 0 from the start for a port never written.
std::vector<PortHistory::Span> spansOf(const PortHistory& history, int port) {
    std::vector<PortHistory::Span> spans = history.spans(port);
    if (spans.empty()) spans.push_back({0, 0});
    return spans;
}

// The spans that hold some moment of the window.
std::vector<PortHistory::Span> heldIn(const std::vector<PortHistory::Span>& spans, Window w) {
    std::vector<PortHistory::Span> held;
    for (size_t i = 0; i < spans.size(); ++i) {
        // A span ends where the next begins, and the last has no end. With spans from 0, 100 and
        // 300, the window 100 to 300 holds the second and third: the first ended at 100 exactly.
        const bool endsBefore = i + 1 < spans.size() && spans[i + 1].from <= w.from;
        if (!endsBefore && spans[i].from <= w.to) held.push_back(spans[i]);
    }
    return held;
}

}  // namespace

std::optional<bool> judge(const PortHistory& history, const OutputExpectation& e, double now) {
    const Window w = windowOf(e);
    // No verdict before the window's last millisecond is over, since another write within it could
    // still replace the value.
    if (traceMillis(now) <= w.to) return std::nullopt;
    // Holding the value at one moment of the window is enough.
    for (const auto& s : heldIn(spansOf(history, e.port), w))
        if (s.value == e.value) return true;
    return false;
}

std::string failureMessage(const PortHistory& history, const OutputExpectation& e) {
    const Window w = windowOf(e);
    const auto spans = spansOf(history, e.port);
    const auto held = heldIn(spans, w);
    const std::string value = std::to_string(e.value);
    std::string what = "expected port " + std::to_string(e.port) + " to hold " + value +
                       (e.between ? " between " + seconds(w.from) + " and " + seconds(w.to) + " s"
                                  : " at " + seconds(w.from) + " s") +
                       ", but it held ";
    for (size_t i = 0; i < held.size(); ++i) {
        if (i) what += i + 1 == held.size() ? " and " : ", ";
        what += std::to_string(held[i].value) + " from " + seconds(held[i].from) + " s";
    }
    // when it held the value expected, last before the window and first after it
    long until = -1, since = -1;
    // The spans run in order of time, so until is overwritten up to the last one that ended before
    // the window, while since keeps the first one after it. The value -1 means none was found.
    for (size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].value != e.value) continue;
        if (i + 1 < spans.size() && spans[i + 1].from <= w.from)
            until = spans[i + 1].from;
        else if (spans[i].from > w.to && since < 0)
            since = spans[i].from;
    }
    if (until >= 0 && since >= 0)
        what += "; it held " + value + " until " + seconds(until) + " s and again from " + seconds(since) + " s";
    else if (until >= 0)
        what += "; it held " + value + " until " + seconds(until) + " s";
    else if (since >= 0)
        what += "; it held " + value + " from " + seconds(since) + " s";
    else
        what += "; it never held " + value;
    return what;
}

}  // namespace platform
