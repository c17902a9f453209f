/*
 * Turns the ending of one pupil's run into a verdict, and the verdicts into text and an exit
 * status. Stderr is split into lines, stripped of the program's own prefix and searched for task
 * line numbers; the signal and exit status then choose the outcome, and the lines become its
 * misses. Every outcome but Passed leaves judge with at least one miss, which pupilLine relies on.
 * Nothing here keeps state between calls.
 */
#include "platform/grade/grade.h"

#include <cctype>
#include <charconv>

#include "platform/host/trace.h"

namespace grade {

namespace {

constexpr std::string_view ownPrefix = "varmolt: ";

// The lines of a text, without their ends; empty lines left out.
std::vector<std::string> linesOf(std::string_view text) {
    // Text without a final newline still gives its last line: find returns npos, substr takes the
    // rest and the loop ends. "a\r\n\nb" gives "a" and "b".
    std::vector<std::string> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string withoutPrefix(std::string line) {
    if (line.compare(0, ownPrefix.size(), ownPrefix) == 0) line.erase(0, ownPrefix.size());
    return line;
}

// "TASK line 7: ..." gives 7.
std::optional<int> taskLine(std::string_view message, std::string_view taskName) {
    // The name must match exactly, and the message must already be without its prefix. from_chars
    // stops at the first character that is no digit, so "7: expected" gives 7.
    const std::string lead = std::string(taskName) + " line ";
    if (message.substr(0, lead.size()) != lead) return std::nullopt;
    message.remove_prefix(lead.size());
    int line = 0;
    const auto [end, ec] = std::from_chars(message.data(), message.data() + message.size(), line);
    if (ec != std::errc() || end == message.data()) return std::nullopt;
    return line;
}

}  // namespace

std::string pupilName(std::string_view path) {
    if (const size_t slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    // More than four characters, so that a file called just ".PRG" keeps a name. "klas/proef1.prg"
    // gives "proef1", its case kept.
    if (path.size() > 4) {
        std::string ext(path.substr(path.size() - 4));
        for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
        if (ext == ".PRG") path.remove_suffix(4);
    }
    return std::string(path);
}

Result judge(std::string name, const Ending& ending, std::string_view stderrText, std::string_view taskName) {
    Result r;
    r.name = std::move(name);
    std::vector<Miss> said;
    for (std::string& line : linesOf(stderrText)) {
        Miss m{withoutPrefix(std::move(line)), std::nullopt};
        m.line = taskLine(m.message, taskName);
        said.push_back(std::move(m));
    }
    // Once one message names a task line, those that name none are dropped as side remarks; when
    // none does, all are kept so that the reason is not lost.
    auto aboutTask = [&] {
        std::vector<Miss> kept;
        for (const Miss& m : said)
            if (m.line) kept.push_back(m);
        return kept.empty() ? said : kept;
    };
    // Tested before the status, which says nothing about a run that a signal ended.
    if (ending.signal != 0) {
        r.outcome = Outcome::NotGraded;
        r.misses = {{"the run was stopped by signal " + std::to_string(ending.signal), std::nullopt}};
        return r;
    }
    switch (ending.status) {
    case 0: r.outcome = Outcome::Passed; break;
    case 3:
        r.outcome = Outcome::Missed;
        r.misses = aboutTask();
        break;
    case 2:
        // A script item the program never took is the only way a good task
        // ends a run with status 2 (the task was checked before the runs).
        r.outcome = Outcome::Cut;
        r.misses = aboutTask();
        break;
    default:
        r.outcome = Outcome::NotGraded;
        r.misses = said;
        break;
    }
    // A run that failed silently still gets a reason here, because pupilLine takes front() of the
    // misses without looking.
    if (r.outcome != Outcome::Passed && r.misses.empty())
        r.misses = {{"the run ended with status " + std::to_string(ending.status), std::nullopt}};
    return r;
}

std::string pupilLine(const Result& r) {
    switch (r.outcome) {
    case Outcome::Passed: return r.name + ": passed";
    case Outcome::Missed: return r.name + ": " + r.misses.front().message;
    case Outcome::Cut: return r.name + ": cut off: " + r.misses.front().message;
    case Outcome::NotGraded: break;
    }
    return r.name + ": not graded: " + r.misses.front().message;
}

int classStatus(const std::vector<Result>& results) {
    int status = 0;
    for (const Result& r : results) {
        // Returns at once since 2 outranks 3; a miss only sets 3 and the search goes on. Missed,
        // Passed, NotGraded gives 2.
        if (r.outcome == Outcome::NotGraded) return 2;
        if (r.outcome != Outcome::Passed) status = 3;
    }
    return status;
}

double runLength(std::string_view trace) {
    const auto reading = platform::readTrace(trace);
    return reading.events.empty() ? 0 : reading.events.back().time;
}

// The pointer leads into task.items, so it holds only while the script lives and its items are
// unchanged.
const platform::ScriptItem* expectationAt(const platform::Script& task, int line) {
    for (const auto& item : task.items)
        if (item.line == line && item.kind == platform::ScriptItem::Kind::ExpectOut) return &item;
    return nullptr;
}

}  // namespace grade
