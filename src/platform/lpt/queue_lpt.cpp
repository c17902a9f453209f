#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <utility>
#include <vector>

#include "platform/lpt/lpt_backends.h"
#include "platform/text/encoding.h"
#include "platform/text/visible_text.h"

extern char** environ;

namespace platform {

namespace {

bool commandFound(const char* name) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (true) {
        const size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        const std::string file = (dir.empty() ? std::string(".") : std::string(dir)) + '/' + name;
        if (::access(file.c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        dirs.remove_prefix(colon + 1);
    }
}

// One printout on its way: `lp` runs, and the text goes into its standard
// input as fast as it takes it, a piece at every poll of the host.
struct Job {
    pid_t pid = -1;
    int fd = -1;          // the pipe to lp; -1 once all is sent
    int errFd = -1;       // lp's standard error, kept to say why it failed
    std::string rest;     // not yet taken
    std::string said;     // what lp said on its standard error
    bool failed = false;  // lp would not take it all
};

// What lp said, its first line, for a message.
std::string firstLine(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "";
    return text.substr(start, text.find_first_of("\r\n", start) - start);
}

// A print queue: the bytes of a printout are collected and handed to `lp`
// as one job, with the code page 437 text turned into UTF-8. Nothing here
// waits for lp: it is fed and reaped from the host's polls.
struct QueueLpt : LptDevice {
    explicit QueueLpt(std::string queue) : queue(std::move(queue)) {}

    std::string destination() const override { return queue.empty() ? "printer" : "printer " + queue; }

    std::string takeFailure() override { return std::exchange(failure, ""); }

    // Said on stderr and kept for the panel.
    void fail(const std::string& why) {
        sayOnStderr(destination() + ": the printout could not be handed to lp" + (why.empty() ? "" : ": " + why));
        failure = screenMessage(why.empty() ? "lp" : why);
    }

    // A printout not ended is sent. lp gets a few seconds to take what it
    // has not yet taken and to hand the job on, so that a queue that refuses
    // it is still said; after that the job is left to lp.
    ~QueueLpt() override {
        endPrintout();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            service(0);
            if (jobs.empty() || std::chrono::steady_clock::now() >= until) break;
            std::vector<pollfd> fds;
            for (const Job& j : jobs) fds.push_back(j.fd >= 0 ? pollfd{j.fd, POLLOUT, 0} : pollfd{j.errFd, POLLIN, 0});
            ::poll(fds.data(), fds.size(), 10);
        }
        for (Job& j : jobs) {
            if (j.fd >= 0) ::close(j.fd);
            if (j.errFd >= 0) ::close(j.errFd);
        }
    }

    int status() override { return commandFound("lp") ? Lpt::ready : Lpt::notReady; }

    size_t send(std::string_view bytes) override {
        printout.append(bytes);
        return bytes.size();
    }

    void endPrintout() override {
        if (printout.empty()) return;
        Job job;
        job.rest = cp437ToUtf8(printout);
        printout.clear();
        if (std::string why; !start(job, why)) {
            fail(why);
            return;
        }
        jobs.push_back(std::move(job));
        service(0);
    }

    void service(double) override {
        for (auto j = jobs.begin(); j != jobs.end();) j = feed(*j) ? std::next(j) : jobs.erase(j);
    }

    // Sends what the pipe takes; reaps lp once it is done. False when the
    // job is over.
    bool feed(Job& job) {
        if (job.fd >= 0) {
            // An lp that ends early must not take the program with it.
            const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
            while (!job.rest.empty()) {
                const ssize_t n = ::write(job.fd, job.rest.data(), job.rest.size());
                if (n < 0 && errno == EINTR) continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
                if (n < 0) {
                    job.failed = true;
                    job.rest.clear();
                    break;
                }
                job.rest.erase(0, size_t(n));
            }
            std::signal(SIGPIPE, oldPipe);
            if (!job.rest.empty()) return true;
            ::close(job.fd);
            job.fd = -1;
        }
        readSaid(job);
        int status = 0;
        const pid_t done = ::waitpid(job.pid, &status, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR)) return true;
        readSaid(job);
        if (job.errFd >= 0) ::close(job.errFd);
        job.errFd = -1;
        if (job.failed || done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(firstLine(job.said));
        return false;
    }

    // What lp has said so far (without waiting).
    static void readSaid(Job& job) {
        char buf[512];
        for (ssize_t n; job.errFd >= 0 && (n = ::read(job.errFd, buf, sizeof buf)) > 0;)
            if (job.said.size() < 4096) job.said.append(buf, size_t(n));
    }

    // Runs `lp [-d QUEUE]` without a shell, a pipe on its standard input
    // and one from its standard error.
    bool start(Job& job, std::string& why) {
        int pipeFds[2], errFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
            why = std::strerror(errno);
            return false;
        }
        if (::pipe2(errFds, O_CLOEXEC | O_NONBLOCK) != 0) {
            why = std::strerror(errno);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            return false;
        }
        std::vector<std::string> args = {"lp"};
        if (!queue.empty()) args.insert(args.end(), {"-d", queue});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, errFds[1], 2);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
        const int spawned = posix_spawnp(&job.pid, "lp", &actions, &attr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        ::close(pipeFds[0]);
        ::close(errFds[1]);
        if (spawned != 0) {
            ::close(pipeFds[1]);
            ::close(errFds[0]);
            why = std::string("lp: ") + std::strerror(spawned);
            return false;
        }
        job.fd = pipeFds[1];
        job.errFd = errFds[0];
        ::fcntl(job.fd, F_SETFL, ::fcntl(job.fd, F_GETFL) | O_NONBLOCK);
        return true;
    }

    std::string queue;
    std::string printout;
    std::string failure;  // for the panel, until taken
    std::list<Job> jobs;
};

}  // namespace

std::unique_ptr<LptDevice> openQueueLpt(const std::string& queue) { return std::make_unique<QueueLpt>(queue); }

}  // namespace platform
