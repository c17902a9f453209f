/*
 * Finds the default print queue by running lpstat as a child and reading its standard output
 * through a pipe until end of file or a deadline. The child is then reaped, and the name is cut
 * from the answer only if it exited with 0.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/lpt/lpt_backends.h"

extern char** environ;

namespace platform {

namespace {

// A print server that does not answer must not hold up the start.
constexpr auto lpstatBound = std::chrono::seconds(3);

}  // namespace

// `lpstat -d` in the C locale, whose answer is "system default destination:
// NAME" or "no system default destination".
std::string defaultPrintQueue() {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return "";
    std::vector<std::string> env;
    // Inherited locale settings are dropped, LANGUAGE too by its prefix, so that LC_ALL=C alone
    // decides the wording searched for below.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LC_", 3) != 0 && std::strncmp(*e, "LANG", 4) != 0) env.emplace_back(*e);
    env.emplace_back("LC_ALL=C");
    // Pointers into env's strings, taken only once env is complete, since its growth would move
    // them.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char lpstat[] = "lpstat", d[] = "-d";
    char* argv[] = {lpstat, d, nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "lpstat", &actions, nullptr, argv, envp.data());
    // With the parent's write end closed as well, read sees end of file once lpstat ends.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return "";
    }
    std::string said;
    const auto until = std::chrono::steady_clock::now() + lpstatBound;
    for (;;) {
        // Worked out anew each round, so the bound covers all reads together.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until -
                                                                                std::chrono::steady_clock::now());
        pollfd p{out[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) == 0) {
            ::kill(pid, SIGKILL);
            said.clear();
            break;
        }
        char buf[512];
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Beyond the cap output is still read but dropped, so lpstat does not block on a full
        // pipe.
        if (said.size() < 4096) said.append(buf, size_t(n));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    const std::string lead = "system default destination: ";
    const size_t at = said.find(lead);
    if (at == std::string::npos) return "";
    std::string name = said.substr(at + lead.size());
    // From "destination: laser\n" this leaves "laser"; without a line end the whole rest stays.
    name = name.substr(0, name.find_first_of("\r\n \t"));
    return name;
}

}  // namespace platform
