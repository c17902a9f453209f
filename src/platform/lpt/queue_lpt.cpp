#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host.h"
#include "platform/lpt.h"
#include "platform/lpt/cp437.h"
#include "platform/lpt/lpt_trace.h"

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

// A print queue: the bytes of a printout are collected and handed to `lp`
// as one job, with the code page 437 text turned into UTF-8.
struct QueueLpt : Lpt {
    QueueLpt(Host& host, std::string queue) : host(host), queue(std::move(queue)) {}
    ~QueueLpt() override { flush(); }

    int status() override { return !forcedBusy && commandFound("lp") ? ready : notReadyStatus; }

    void write(std::string_view bytes) override {
        traceLpt(host, bytes);
        job.append(bytes);
    }

    void flush() override {
        if (job.empty()) return;
        const std::string text = cp437ToUtf8(job);
        job.clear();
        if (!send(text)) std::fprintf(stderr, "varmolt: the printout could not be handed to lp\n");
    }

    // Runs `lp [-d QUEUE]` without a shell, the job on its standard input.
    bool send(const std::string& text) {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
        std::vector<std::string> args = {"lp"};
        if (!queue.empty()) args.insert(args.end(), {"-d", queue});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, "lp", &actions, &attr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        ::close(pipeFds[0]);
        if (spawned != 0) {
            ::close(pipeFds[1]);
            return false;
        }

        // An `lp` that ends early must not take the program with it.
        const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
        std::string_view rest = text;
        bool ok = true;
        while (!rest.empty()) {
            const ssize_t n = ::write(pipeFds[1], rest.data(), rest.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                break;
            }
            rest.remove_prefix(size_t(n));
        }
        ::close(pipeFds[1]);
        std::signal(SIGPIPE, oldPipe);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    Host& host;
    std::string queue;
    std::string job;
};

}  // namespace

std::unique_ptr<Lpt> openQueueLpt(Host& host, const std::string& queue) {
    return std::make_unique<QueueLpt>(host, queue);
}

}  // namespace platform
