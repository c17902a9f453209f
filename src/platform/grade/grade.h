#pragma once
// A class graded: what one pupil's run against the task script came to, read
// from how the run ended (its exit status and what it said on stderr), the
// line a teacher reads for it, and the status of the whole class.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/script.h"

namespace grade {

enum class Outcome {
    Passed,     // every expectation met
    Missed,     // one or more expectations not met
    Cut,        // the program did not take a script item within --script-timeout
    NotGraded,  // the run could not be made: a bad or missing .PRG, a start that failed
};

struct Miss {
    std::string message;      // as varmolt said it, without "varmolt: "
    std::optional<int> line;  // the task's line it names
};

struct Result {
    std::string name;  // the pupil: the file's name without .PRG
    Outcome outcome = Outcome::NotGraded;
    std::vector<Miss> misses;  // Missed: each expectation not met; Cut, NotGraded: why
    double length = 0;         // the run's length in seconds, from its trace
    std::string trace;         // the run's trace
};

// How a run ended: the exit status, or the signal that stopped it.
struct Ending {
    int status = 0;
    int signal = 0;  // not 0: the run was stopped by this signal
};

// The pupil's name: the file's name without its folder and a .PRG of any case.
std::string pupilName(std::string_view path);

// The result of a run of `task` (its name as the run's messages give it)
// from its ending and what it wrote on stderr.
Result judge(std::string name, const Ending& ending, std::string_view stderrText, std::string_view taskName);

// "NAME: passed", or the first miss ("NAME: TAAK1.script line 7: expected
// ..."), "NAME: cut off: ..." or "NAME: not graded: ...".
std::string pupilLine(const Result& result);

// 0 when every pupil passed, 3 when some missed or were cut off, 2 when a
// pupil's run could not be made.
int classStatus(const std::vector<Result>& results);

// The time of the trace's last event (seconds).
double runLength(std::string_view trace);

// The task's expectations of the card's outputs, which a diagram can mark.
const platform::ScriptItem* expectationAt(const platform::Script& task, int line);

}  // namespace grade
