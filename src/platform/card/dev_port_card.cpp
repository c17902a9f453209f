#include <fcntl.h>
#include <unistd.h>

#include <bitset>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/card/card_backends.h"
#include "platform/card/card_ports.h"
#include "platform/card/port_map.h"
#include "platform/host/host.h"

namespace platform {

namespace {

constexpr int portSpace = 0x400;  // past every port a card may use

// A card behind the kernel's I/O port file: one byte read or written at the
// file offset that is the port address. The program's port layer passes
// only the two addresses of the settings; a port of the PC's own is never
// handed to the kernel. A regular file standing in for it is read through a
// mapping (port_map.h), which saves a system call at every read of a card
// polled each millisecond.
struct DevPortCard : CardDevice {
    explicit DevPortCard(int fd) : fd(fd), map(fd) {}
    ~DevPortCard() override { ::close(fd); }

    // Asked at every read: the ports worked out once.
    static bool mayTouch(int address) {
        static const std::bitset<portSpace> touchable = [] {
            std::bitset<portSpace> ports;
            for (int a = 0; a < portSpace; ++a) ports[size_t(a)] = refusedCardPort(a).empty();
            return ports;
        }();
        return address >= 0 && address < portSpace && touchable[size_t(address)];
    }
    std::string refusedPort(int address) const override { return refusedCardPort(address); }

    uint8_t read(CardPort, int address) override {
        // A port where nothing answers reads as a floating bus.
        uint8_t value = 0xFF;
        if (mayTouch(address) && !map.read(address, value)) {
            while (::pread(fd, &value, 1, address) < 0 && errno == EINTR) {
            }
        }
        return value;
    }

    void write(CardPort, int address, uint8_t value) override {
        if (!mayTouch(address)) return;
        ssize_t done;
        while ((done = ::pwrite(fd, &value, 1, address)) < 0 && errno == EINTR) {
        }
        if (done == 1) map.written(address);
    }

    // Its inputs change with no event to wake the host.
    double pollWithin() const override { return 0.001; }

    int fd;
    PortMap map;
};

}  // namespace

std::unique_ptr<CardDevice> openDevPortCard(const std::string& path) {
    const std::string file = path.empty() ? "/dev/port" : path;
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        throw FatalError("Cannot open the interface card at " + file + ": " + std::strerror(errno) +
                         " (the real card needs root; use --card virtual to run without it)");
    return std::make_unique<DevPortCard>(fd);
}

}  // namespace platform
