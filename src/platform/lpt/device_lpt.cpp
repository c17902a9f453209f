#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "platform/lpt.h"
#include "platform/lpt/lpt_trace.h"

namespace platform {

namespace {

// A printer device of the kernel: the bytes go out raw, the status comes
// from the printer status ioctl and is turned into the PC's status byte.
struct DeviceLpt : Lpt {
    DeviceLpt(Host& host, std::string device) : host(host), device(std::move(device)) {
        usb = this->device.find("/usb/") != std::string::npos;
        open();
    }
    ~DeviceLpt() override {
        if (fd >= 0) ::close(fd);
    }

    // The device may be switched on after the start: it is opened again
    // until that works.
    bool open() {
        if (fd >= 0) return true;
        fd = ::open(device.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return true;
    }

    int status() override {
        if (forcedBusy || !open()) return notReadyStatus;
        int s = 0;
        if (::ioctl(fd, LPGETSTATUS, &s) != 0) return notReadyStatus;
        // A parallel port reports its status register (bit 7 high when not
        // busy, bit 6 the idle acknowledge line); the three unused low bits
        // read as ones on a PC. A USB printer reports only paper out, select
        // and not-error, in the same bit places.
        if (usb) return 0xC7 | (s & (LP_POUTPA | LP_PSELECD | LP_PERRORP));
        return (s & 0xF8) | 0x07;
    }

    void write(std::string_view bytes) override {
        traceLpt(host, bytes);
        if (!open()) return;
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                std::fprintf(stderr, "varmolt: printer %s: %s\n", device.c_str(), std::strerror(errno));
                ::close(fd);
                fd = -1;
                return;
            }
            bytes.remove_prefix(size_t(n));
        }
    }

    Host& host;
    std::string device;
    bool usb = false;
    int fd = -1;
};

}  // namespace

std::unique_ptr<Lpt> openDeviceLpt(Host& host, const std::string& device) {
    return std::make_unique<DeviceLpt>(host, device);
}

}  // namespace platform
