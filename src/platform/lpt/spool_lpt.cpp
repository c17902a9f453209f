#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "platform/lpt.h"
#include "platform/lpt/lpt_trace.h"

namespace platform {

namespace {

// Everything sent to the port is appended to a file, and the port is
// always ready unless a script says it is busy.
struct SpoolLpt : Lpt {
    SpoolLpt(Host& host, std::string file) : host(host), file(std::move(file)) {}
    ~SpoolLpt() override {
        if (fd >= 0) ::close(fd);
    }

    int status() override { return forcedBusy ? notReadyStatus : ready; }

    void write(std::string_view bytes) override {
        traceLpt(host, bytes);
        if (fd < 0) fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0) {
            reportOnce();
            return;
        }
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                reportOnce();
                return;
            }
            bytes.remove_prefix(size_t(n));
        }
    }

    // A printer that fails in the middle goes unnoticed by the program, as
    // on the PC; the user is told once on stderr.
    void reportOnce() {
        if (reported) return;
        reported = true;
        std::fprintf(stderr, "varmolt: printer spool %s: %s\n", file.c_str(), std::strerror(errno));
    }

    Host& host;
    std::string file;
    int fd = -1;
    bool reported = false;
};

}  // namespace

std::unique_ptr<Lpt> openSpoolLpt(Host& host, const std::string& file) {
    return std::make_unique<SpoolLpt>(host, file);
}

}  // namespace platform
