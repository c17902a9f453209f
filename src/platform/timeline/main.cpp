// varmolt-timeline: draws the timing diagram of a run from its trace, or
// writes the trace's events as CSV rows for a spreadsheet.

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/drives.h"
#include "platform/text/visible_text.h"
#include "platform/timeline/draw.h"

namespace {

const char usage[] = "usage: varmolt-timeline TRACE -o FILE [options]\n"
                     "Draws the timing diagram of a run from its trace (varmolt --trace TRACE): the\n"
                     "card's digital and analog inputs and outputs over time, the steps, tones,\n"
                     "printer-port lines and screen changes. The extension of FILE gives the format:\n"
                     ".svg, .png or .pdf for the diagram, .csv for the events as rows.\n"
                     "  -o, --output FILE      the file to write\n"
                     "  --title TEXT           the title (default: the names of the programs run, else\n"
                     "                         the trace file's name)\n"
                     "  --from SECONDS         draw from this moment of the run (default 0)\n"
                     "  --to SECONDS           ... up to this one (default: the end of the run)\n"
                     "  --width PIXELS         the width of the diagram (default 1200)\n"
                     "  --ports DIGITAL,ANALOG the card's port addresses (default: as the trace shows\n"
                     "                         them, else 768,769)\n"
                     "  --help, --version\n";

// Moments on the command line: up to a hundred days of a run.
constexpr double maxSeconds = 100 * 86400.0;

// A trace grows with its run, past any file of the program's own: a board
// whose analog input never rests writes a line every sampling interval. This
// bound (some six million lines, about a gigabyte of events) keeps them
// within a school computer's memory.
constexpr std::uintmax_t maxTraceBytes = 128 * 1024 * 1024;

bool number(const std::string& s, double& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty() && std::isfinite(v);
}

bool whole(std::string_view s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// A file is replaced only once the new one is whole (writeHostFile); a
// device or a pipe is written in place.
bool writeFile(const std::string& path, const std::string& bytes, std::string& error) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        out.close();
        if (!out) error = path + ": cannot be written";
        return bool(out);
    }
    if (const int e = platform::writeHostFile(path, bytes); e != 0) {
        error = path + ": " + platform::writeFailureText(e);
        return false;
    }
    return true;
}

struct Options {
    std::string trace, output, title;
    bool titleGiven = false;
    timeline::View view;
    std::optional<timeline::Ports> ports;
};

// The message made visible (it may quote the command line or a file); the
// usage, when given, after it as it stands.
int fail(const std::string& message, int status, const char* help = nullptr) {
    std::fprintf(stderr, "varmolt-timeline: %s\n%s", platform::visibleMessage(message).c_str(), help ? help : "");
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        auto seconds = [&](double& out) {
            std::string s;
            return value(s) && number(s, out) && out >= 0 && out <= maxSeconds;
        };
        std::string s;
        if (a == "--help") {
            std::fputs(usage, stdout);
            return 0;
        } else if (a == "--version") {
            std::puts("varmolt-timeline " VARMOLT_VERSION);
            return 0;
        } else if (a == "-o" || a == "--output") {
            if (!value(o.output)) return fail(a + " needs a file name", 2, usage);
        } else if (a == "--title") {
            if (!value(o.title)) return fail("--title needs a text", 2);
            o.titleGiven = true;
        } else if (a == "--from") {
            if (!seconds(o.view.from)) return fail("--from needs a number of seconds", 2);
        } else if (a == "--to") {
            if (!seconds(o.view.to)) return fail("--to needs a number of seconds", 2);
        } else if (a == "--width") {
            if (!value(s) || !number(s, o.view.width) || o.view.width < 300 || o.view.width > 20000)
                return fail("--width needs a number of pixels from 300 to 20000", 2);
        } else if (a == "--ports") {
            timeline::Ports p;
            const size_t comma = value(s) ? s.find(',') : std::string::npos;
            if (comma == std::string::npos || !whole(std::string_view(s).substr(0, comma), p.digital) ||
                !whole(std::string_view(s).substr(comma + 1), p.analog))
                return fail("--ports needs two port addresses, such as 768,769", 2);
            o.ports = p;
        } else if (!a.empty() && a[0] == '-') {
            return fail("unknown option " + a, 2, usage);
        } else if (o.trace.empty()) {
            o.trace = a;
        } else {
            return fail("one trace at a time (" + a + ")", 2);
        }
    }
    if (o.trace.empty() || o.output.empty()) return fail("a trace and -o FILE are needed", 2, usage);
    if (o.view.to >= 0 && o.view.to <= o.view.from) return fail("--to must lie after --from", 2);
    const auto format = timeline::formatOf(o.output);
    if (!format) return fail(o.output + ": the name must end in .svg, .png, .pdf or .csv", 2);

    platform::FileError readError;
    const auto bytes = platform::readHostFile(o.trace, o.trace, readError, maxTraceBytes);
    if (!bytes) return fail(readError.detail, 1);
    std::string error;
    const auto reading = platform::readTrace(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!reading.problems.empty())
        return fail(o.trace + " " + reading.problems.front() + " (not a trace of varmolt?)", 1);
    // A run killed while it wrote its last line leaves the line half written:
    // everything before it is still the run.
    if (!reading.cutOff.empty())
        std::fprintf(stderr, "varmolt-timeline: %s\n",
                     platform::visibleMessage(o.trace + " " + reading.cutOff +
                                              " (cut off: the run was stopped while writing it); drawn without it")
                         .c_str());
    // Times that go back are drawn at the time before them; said once.
    const auto back = std::adjacent_find(reading.events.begin(), reading.events.end(),
                                         [](const auto& a, const auto& b) { return b.time < a.time; });
    if (back != reading.events.end()) {
        char times[96];
        std::snprintf(times, sizeof times, "%.3f to %.3f", back->time, std::next(back)->time);
        std::fprintf(stderr, "varmolt-timeline: %s\n",
                     platform::visibleMessage(o.trace + ": the time goes back (from " + times +
                                              "); what comes later is drawn at the time before it")
                         .c_str());
    }
    const timeline::Ports ports = o.ports ? *o.ports : timeline::guessPorts(reading.events);

    std::string out;
    if (*format == timeline::Format::Csv) {
        out = timeline::csvRows(reading.events, ports);
    } else {
        auto tl = timeline::buildTimeline(reading.events, ports, o.title);
        if (!o.titleGiven) tl.title = timeline::defaultTitle(tl, std::filesystem::path(o.trace).stem().string());
        const auto drawn = timeline::renderDiagram(tl, timeline::layoutFor(tl, o.view), *format, error);
        if (!drawn) return fail(o.output + ": " + error, 1);
        out = *drawn;
    }
    if (!writeFile(o.output, out, error)) return fail(error, 1);
    return 0;
}
