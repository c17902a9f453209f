/*
 * Sends a block of bytes through a non-blocking descriptor until all are taken, an error comes, or
 * the reader pauses too long. Each partial write shortens the view and restarts the clock, so the
 * bound limits one pause and not the whole write. Between tries control goes to the caller's
 * callback.
 */
#include "platform/host/output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {

bool writeOutputFile(const std::string& path, std::string_view bytes, double bound,
                     const std::function<void()>& waiting, std::string& error) {
    // Without O_NONBLOCK the open of a FIFO would wait for a reader that
    // may never come, and every write for one that stopped reading.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno == ENXIO ? path + " is a FIFO that nothing reads; start its reader first"
                               : "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // Closes the descriptor on every return, and also when waiting() leaves by an exception.
    const std::unique_ptr<const int, void (*)(const int*)> closer(&fd, [](const int* f) { ::close(*f); });
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastByte = Clock::now();
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(size_t(n));
            lastByte = Clock::now();
            continue;
        }
        // A full pipe (EAGAIN) or a signal (EINTR) is no failure: both go on to the time check and
        // the wait below.
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
        if (std::chrono::duration<double>(Clock::now() - lastByte).count() >= bound) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", bound);
            error = path + " took nothing for " + seconds + " s: its reader stopped reading";
            return false;
        }
        pollfd ready{fd, POLLOUT, 0};
        ::poll(&ready, 1, 100);
        waiting();
    }
    return true;
}

}  // namespace platform
