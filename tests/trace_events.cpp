// The events of a trace (standard input) of the kinds named on the command
// line, read and written again with the trace module, so that a scenario
// compares events rather than text and a line the reader cannot read fails it.
// Without their clock times: a scenario that is about timing says so with its
// own "expect out ... between/at" lines, and a clock read more or less does
// not change what the others compare.
//
//   varmolt_trace_events mode out tone beep lpt file < trace.txt

#include <cstdio>
#include <iostream>
#include <iterator>
#include <set>
#include <string>

#include "platform/host/trace.h"

int main(int argc, char** argv) {
    const std::set<std::string> kinds(argv + 1, argv + argc);
    const std::string text{std::istreambuf_iterator<char>(std::cin), {}};
    const platform::TraceReading reading = platform::readTrace(text);
    for (const std::string& problem : reading.problems) std::fprintf(stderr, "trace %s\n", problem.c_str());
    // A run that ended as it should leaves no line half written.
    if (!reading.cutOff.empty()) std::fprintf(stderr, "trace %s (cut off)\n", reading.cutOff.c_str());
    for (const platform::TraceEvent& e : reading.events) {
        const std::string event = platform::formatTraceEvent(e);
        if (kinds.count(event.substr(0, event.find(' ')))) std::cout << event << '\n';
    }
    return reading.problems.empty() && reading.cutOff.empty() ? 0 : 1;
}
