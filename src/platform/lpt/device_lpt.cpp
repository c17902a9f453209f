#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/lpt/lpt_backends.h"
#include "platform/text/visible_text.h"

namespace platform {

namespace {

// A printer device of the kernel: the bytes go out raw and without
// blocking, the status comes from the printer status ioctl and is turned
// into the PC's status byte.
struct DeviceLpt : LptDevice {
    explicit DeviceLpt(std::string device) : device(std::move(device)) {
        usb = this->device.find("/usb/") != std::string::npos;
        open();
    }
    ~DeviceLpt() override {
        if (fd >= 0) ::close(fd);
    }

    // The device may be switched on after the start: it is opened again
    // until that works.
    bool open() {
        if (fd < 0) fd = ::open(device.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return fd >= 0;
    }

    int status() override {
        if (!open()) return Lpt::notReady;
        int s = 0;
        if (::ioctl(fd, LPGETSTATUS, &s) != 0) return Lpt::notReady;
        // A parallel port reports its status register (bit 7 high when not
        // busy, bit 6 the idle acknowledge line); the three unused low bits
        // read as ones on a PC. A USB printer reports only paper out, select
        // and not-error, in the same bit places.
        if (usb) return 0xC7 | (s & (LP_POUTPA | LP_PSELECD | LP_PERRORP));
        return (s & 0xF8) | 0x07;
    }

    size_t send(std::string_view bytes) override {
        if (!open()) return bytes.size();  // nothing there to print on
        for (;;) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n >= 0) return size_t(n);
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
            sayOnStderr("printer " + device + ": " + std::strerror(errno));
            ::close(fd);
            fd = -1;
            return bytes.size();
        }
    }

    // The parallel port's driver cannot be polled (it says it is always
    // writable): a wait that ends at once still lasts the slice, so a
    // stalled printer is not asked again and again.
    void waitToSend(double seconds) override {
        if (fd < 0) return;
        const auto start = std::chrono::steady_clock::now();
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, int(seconds * 1000 + 0.5));
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (waited < seconds) {
            const double rest = seconds - waited;
            timespec ts{0, long(rest * 1e9)};
            ::nanosleep(&ts, nullptr);
        }
    }

    std::string destination() const override { return device; }

    std::string device;
    bool usb = false;
    int fd = -1;
};

}  // namespace

std::unique_ptr<LptDevice> openDeviceLpt(const std::string& device) { return std::make_unique<DeviceLpt>(device); }

}  // namespace platform
