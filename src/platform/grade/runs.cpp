/*
 * Runs commands as child processes from a single thread, with one poll loop over their stderr
 * pipes. `start` makes the pipe and spawns the child, runAll reads the pipes and watches the time,
 * and `reap` collects how a child ended. The end of a child's stderr is what tells the loop to
 * collect it. Results are stored by command index, whatever order the children end in.
 */
#include "platform/grade/runs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace grade {

namespace {

using Clock = std::chrono::steady_clock;

struct Running {
    // The command's place in `commands`, and so in the results too.
    size_t index = 0;
    pid_t pid = -1;
    int fd = -1;  // its stderr; -1 once it is closed
    Clock::time_point started;
};

// Starts argv with stdout on /dev/null and stderr into a pipe; false with a
// message in `why` when it cannot.
bool start(const std::vector<std::string>& args, Running& run, std::string& why) {
    int pipeFds[2];
    // Close-on-exec keeps later children from inheriting this pipe. A copy of its write end held
    // by another child would hold back the end of file that runAll waits for.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        why = std::strerror(errno);
        return false;
    }
    // Holds pointers into `args`, so the strings must stay unchanged until the spawn call has
    // returned.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The duplicate on descriptor 2 does not carry the close-on-exec flag, so it survives in the
    // child.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    const int e = args[0].find('/') == std::string::npos
                      ? posix_spawnp(&run.pid, args[0].c_str(), &actions, nullptr, argv.data(), environ)
                      : posix_spawn(&run.pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    // The parent's write end is closed whether or not the spawn worked; left open, the pipe would
    // never report its end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // posix_spawn returns the error number itself and does not report it through errno.
    if (e != 0) {
        ::close(pipeFds[0]);
        why = args[0] + ": " + std::strerror(e);
        return false;
    }
    run.fd = pipeFds[0];
    run.started = Clock::now();
    return true;
}

// Blocks until the child is gone, trying again when a signal interrupts the wait. An exit with
// status 3 gives {3, 0}, a death by signal 9 gives {0, 9}.
Ending reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) return {0, WTERMSIG(status)};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 1, 0};
}

}  // namespace

std::vector<Finished> runAll(const std::vector<std::vector<std::string>>& commands, int jobs, double realSeconds,
                             const std::function<void(size_t, const Finished&)>& done) {
    std::vector<Finished> results(commands.size());
    std::vector<Running> running;
    size_t next = 0;
    const auto bound = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(realSeconds));
    while (next < commands.size() || !running.empty()) {
        // At least one command runs at a time, even when `jobs` is zero or negative. A command
        // that fails to start takes up no place.
        while (next < commands.size() && int(running.size()) < std::max(1, jobs)) {
            Running r;
            r.index = next++;
            std::string why;
            if (start(commands[r.index], r, why)) {
                running.push_back(r);
            } else {
                results[r.index].ending = {127, 0};
                results[r.index].stderrText = "cannot start " + why + "\n";
                done(r.index, results[r.index]);
            }
        }
        std::vector<pollfd> fds;
        for (const Running& r : running) fds.push_back({r.fd, POLLIN, 0});
        // The wait below lasts at most 100 ms, so the time bound is checked even for children that
        // write nothing.
        if (fds.empty()) continue;
        ::poll(fds.data(), fds.size(), 100);
        // Goes backwards because erasing entry i shifts the later ones; the entries still to be
        // visited keep matching `fds`.
        for (size_t i = running.size(); i-- > 0;) {
            Running& r = running[i];
            Finished& f = results[r.index];
            bool ended = false;
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                char buf[4096];
                const ssize_t n = ::read(r.fd, buf, sizeof buf);
                // Past 64 KiB the output is still read but dropped, so a talkative child does not
                // block on a full pipe.
                if (n > 0 && f.stderrText.size() < 65536) f.stderrText.append(buf, size_t(n));
                ended = n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN);
            }
            if (!ended && Clock::now() - r.started > bound) {
                ::kill(r.pid, SIGKILL);
                f.overTime = true;
                ended = true;
            }
            if (!ended) continue;
            ::close(r.fd);
            f.ending = reap(r.pid);
            done(r.index, results[r.index]);
            running.erase(running.begin() + long(i));
        }
    }
    return results;
}

}  // namespace grade
