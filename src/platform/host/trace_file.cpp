#include "platform/host/trace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

TraceFile::~TraceFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool TraceFile::open(const std::string& path, std::string& error) {
    // Without O_NONBLOCK a FIFO would hold the start until a reader came; a
    // FIFO that nothing reads is refused instead.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd_ < 0) {
        error = errno == ENXIO ? "the trace file " + path + " is a FIFO that nothing reads; start its reader first"
                               : "the trace file " + path + " cannot be written";
        return false;
    }
    // Lines are written whole: a reader that is slow holds the writer back.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    path_ = path;
    return true;
}

void TraceFile::write(const std::string& line) {
    if (fd_ < 0 || failed_) return;
    const std::string whole = line + '\n';
    size_t done = 0;
    while (done < whole.size()) {
        const ssize_t n = ::write(fd_, whole.data() + done, whole.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            return;
        }
        done += size_t(n);
    }
}

}  // namespace platform
