#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/lpt/lpt_backends.h"
#include "platform/text/visible_text.h"

namespace platform {

namespace {

// Everything sent to the port is appended to a file, and the port is
// always ready.
struct SpoolLpt : LptDevice {
    explicit SpoolLpt(std::string file) : file(std::move(file)) {}
    ~SpoolLpt() override {
        if (fd >= 0) ::close(fd);
    }

    int status() override { return Lpt::ready; }

    size_t send(std::string_view bytes) override {
        if (fd < 0) fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0) {
            reportOnce();
            return bytes.size();
        }
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                reportOnce();
                break;
            }
            done += size_t(n);
        }
        return bytes.size();
    }

    // A printer that fails in the middle goes unnoticed by the program, as
    // on the PC; the user is told once on stderr.
    void reportOnce() {
        if (reported) return;
        reported = true;
        sayOnStderr("printer spool " + file + ": " + std::strerror(errno));
    }

    // The file's own name, as the start folder shows it.
    std::string destination() const override {
        const size_t slash = file.rfind('/');
        return slash == std::string::npos ? file : file.substr(slash + 1);
    }

    std::string file;
    int fd = -1;
    bool reported = false;
};

}  // namespace

std::unique_ptr<LptDevice> openSpoolLpt(const std::string& file) { return std::make_unique<SpoolLpt>(file); }

}  // namespace platform
