// varmolt-grade: runs each pupil's program headless against a task script,
// side by side over the processor's cores; one line a pupil, and a report
// page with the class's table and each run's timing diagram.

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/drives.h"
#include "platform/grade/report.h"
#include "platform/grade/runs.h"
#include "platform/script/script.h"
#include "platform/text/visible_text.h"

namespace {

namespace fs = std::filesystem;

const char usage[] = "usage: varmolt-grade TASK.script PUPIL.PRG... [-o REPORT.html] [options]\n"
                     "Runs each pupil's step program headless against the task script, several at a\n"
                     "time, and prints a line for each pupil: passed, or the first expectation missed.\n"
                     "  -o, --output FILE      also write the report: a page with the class's table and\n"
                     "                         each run's timing diagram, the misses marked on it\n"
                     "  --dir DIR              the start directory of the runs (as varmolt --dir)\n"
                     "  --script-timeout SECONDS\n"
                     "                         a program that does not take a script item within this\n"
                     "                         much clock time is cut off (default 600)\n"
                     "  -j, --jobs N           runs at a time (default: the number of processors)\n"
                     "  --help, --version\n"
                     "Exit status: 0 when every pupil passed, 3 when some missed an expectation or\n"
                     "were cut off, 2 for a bad command line or task, or a pupil's file that could\n"
                     "not be run (the other pupils are graded all the same), 1 when the report\n"
                     "cannot be written.\n";

// Hands the status back so that main can report and leave in one return. With `help` the usage
// text follows the message.
int fail(const std::string& message, int status, const char* help = nullptr) {
    std::fprintf(stderr, "varmolt-grade: %s\n%s", platform::visibleMessage(message).c_str(), help ? help : "");
    return status;
}

// varmolt beside this program (as installed, or in the build folder), else
// as the PATH finds it.
std::string varmoltProgram() {
    std::error_code ec;
    // /proc/self/exe is Linux's link to the running program, so the folder is right whatever the
    // current directory or argv[0]. If it cannot be read, ec is set instead of an exception
    // thrown, and the bare name is used.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = self.parent_path() / "varmolt";
        if (::access(beside.c_str(), X_OK) == 0) return beside.string();
    }
    return "varmolt";
}

// The progress bar on a terminal: written over itself on stderr.
struct Progress {
    // Asked once, when the bar is made: with stderr sent to a file or pipe, clear and draw write
    // nothing and no control codes end up there.
    bool shown = ::isatty(2) != 0;
    size_t total = 0, done = 0;
    void clear() const {
        // Back to the first column, then erase to the end of the line.
        if (shown) std::fputs("\r\033[K", stderr);
    }
    void draw() const {
        if (!shown || total == 0) return;
        constexpr size_t width = 30;
        // Multiplied before dividing, as done / total in whole numbers would stay 0 until the end.
        // 3 of 7 runs gives 90 / 7 = 12 signs and 18 dots. `done` must not pass `total`, or width
        // - filled would wrap round.
        const size_t filled = done * width / total;
        std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                     std::string(width - filled, '.').c_str(), done, total);
        std::fflush(stderr);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string task, output, dir;
    std::vector<std::string> pupils;
    double timeout = 600;
    long jobs = sysconf(_SC_NPROCESSORS_ONLN);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read it again as a file. False at the end of the line and also for an empty value.
        // `a` stays valid because args never changes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return !out.empty();
        };
        std::string s;
        if (a == "--help") {
            std::fputs(usage, stdout);
            return 0;
        } else if (a == "--version") {
            std::puts("varmolt-grade " VARMOLT_VERSION);
            return 0;
        } else if (a == "-o" || a == "--output") {
            if (!value(output)) return fail(a + " needs a file name", 2, usage);
        } else if (a == "--dir") {
            if (!value(dir)) return fail("--dir needs a folder", 2);
        } else if (a == "--script-timeout") {
            // A missing value and a number that is refused both come out as nullopt and get the
            // same message. Zero passes the range and is turned down by the next test.
            const auto seconds = value(s) ? platform::scriptNumber(s, 0, 86400, false) : std::nullopt;
            if (!seconds || *seconds <= 0)
                return fail("--script-timeout wants a number of seconds above 0, at most 86400", 2);
            timeout = *seconds;
        } else if (a == "-j" || a == "--jobs") {
            const auto n = value(s) ? platform::scriptNumber(s, 1, 1024, true) : std::nullopt;
            if (!n) return fail(a + " wants a number of runs from 1 to 1024", 2);
            jobs = long(*n);
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" is not an option and falls through to the file names. Of those the first
            // is the task and the rest are pupils, and options may stand between them.
            return fail("unknown option " + a, 2, usage);
        } else if (task.empty()) {
            task = a;
        } else {
            pupils.push_back(a);
        }
    }
    if (task.empty() || pupils.empty())
        return fail("a task script and one or more pupils' programs are needed", 2, usage);
    if (!output.empty() && output.rfind(".htm") == std::string::npos)
        return fail(output + ": the report is a page, its name ends in .html", 2);
    // Checked once here, so that a wrong folder gives one message instead of a failed run for each
    // pupil.
    if (!dir.empty() && !fs::is_directory(dir)) return fail("the start directory " + dir + " does not exist", 2);

    // The task is read as the runs will read it: a bad one ends here, named.
    platform::FileError readError;
    const auto bytes = platform::readHostFile(task, task, readError);
    if (!bytes) return fail(readError.detail, 2);
    std::string error;
    const auto script = platform::parseScript(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), task, error);
    if (!script) return fail(error, 2);

    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp writes the chosen letters over the X's in the string itself, so from here on `work`
    // is the folder's real name. An empty TMPDIR counts as unset.
    std::string work = std::string(tmp && *tmp ? tmp : "/tmp") + "/varmolt-grade.XXXXXX";
    if (!::mkdtemp(work.data())) return fail("cannot make a folder for the runs' traces in " + work, 1);

    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", timeout);
    const std::string varmolt = varmoltProgram();
    std::vector<std::vector<std::string>> commands;
    for (size_t i = 0; i < pupils.size(); ++i) {
        // Files are named by the pupil's index, not by name: two pupils may hand in the same file
        // name from different folders, and their traces must not overwrite each other. The
        // callback below builds the same trace path from the same index.
        const std::string n = work + "/" + std::to_string(i);
        // The card and printer port of a test run, whatever the school's
        // defaults: printouts and the arm stay in the run's own folder.
        std::vector<std::string> c = {
            varmolt,    "--headless", "--card",           "virtual", "--lpt",   "arm:" + n + ".PRN",
            "--script", task,         "--script-timeout", seconds,   "--trace", n + ".trace",
            "--load",   pupils[i]};
        if (!dir.empty()) c.insert(c.end(), {"--dir", dir});
        commands.push_back(std::move(c));
    }

    // A run is judged as soon as it has ended, from how it ended and its trace.
    auto judged = [&](size_t i, const grade::Finished& f) {
        // script->name is passed because judge looks for it at the start of each message to find
        // the task lines.
        grade::Result r = grade::judge(grade::pupilName(pupils[i]), f.ending, f.stderrText, script->name);
        // Comes after judge and overrides it: whatever ending a run stopped for overtime shows,
        // the pupil is reported as cut off. With the default timeout of 600 the message says 660
        // s, the same limit runAll is given.
        if (f.overTime) {
            r.outcome = grade::Outcome::Cut;
            r.misses = {
                {"the run did not end within " + std::to_string(int(timeout + 60)) + " s of real time", std::nullopt}};
        }
        const std::string tracePath = work + "/" + std::to_string(i) + ".trace";
        platform::FileError traceError;
        // A trace may be far larger than the program's own files, hence 128 MiB in place of the
        // usual 16. If it cannot be read the verdict stands, with an empty trace and length 0.
        if (const auto t = platform::readHostFile(tracePath, tracePath, traceError, 128 * 1024 * 1024)) {
            r.trace.assign(t->begin(), t->end());
            r.length = grade::runLength(r.trace);
        }
        return r;
    };
    // Both are sized before the runs start, so that each ending can be stored at its pupil's index
    // in whatever order the runs finish.
    std::vector<grade::Result> results(pupils.size());
    std::vector<bool> ready(pupils.size(), false);
    size_t printed = 0;
    Progress progress;
    progress.total = pupils.size();
    progress.draw();
    // The extra 60 seconds let a program that hangs on a script item be cut off by its own
    // --script-timeout first, which says what it was waiting for. The callback changes results,
    // ready, printed and progress without a lock, so its calls must not overlap.
    grade::runAll(commands, int(jobs), timeout + 60, [&](size_t i, const grade::Finished& f) {
        results[i] = judged(i, f);
        ready[i] = true;
        ++progress.done;
        // The bar goes first, or the pupils' lines would be written onto it when both streams
        // share a terminal.
        progress.clear();
        // The lines in the order the pupils were given, each as soon as it and
        // every one before it are known.
        for (; printed < ready.size() && ready[printed]; ++printed)
            std::puts(platform::visibleMessage(grade::pupilLine(results[printed])).c_str());
        // Pushes the lines out before the bar is drawn again on the other stream, so that they
        // appear above it.
        std::fflush(stdout);
        progress.draw();
    });
    progress.clear();
    // The traces are already in `results`, so the report no longer needs the folder. With `ec` a
    // failed removal neither throws nor changes the exit status.
    std::error_code ec;
    fs::remove_all(work, ec);

    // By now every pupil's line is printed, so a report that fails costs only the page; its status
    // 1 then takes the place of the class's.
    int status = grade::classStatus(results);
    if (!output.empty()) {
        const auto page = grade::reportHtml(fs::path(task).filename().string(), *script, results, error);
        if (!page) return fail(output + ": " + error, 1);
        if (const int e = platform::writeHostFile(output, *page); e != 0)
            return fail(output + ": " + std::strerror(e), 1);
    }
    return status;
}
