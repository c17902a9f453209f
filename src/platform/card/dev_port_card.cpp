#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/card.h"
#include "platform/card/card_ports.h"
#include "platform/host.h"

namespace platform {

namespace {

// A card behind the kernel's I/O port file: one byte read or written at the
// file offset that is the port address. The program's port layer passes
// only the two addresses of the settings; a port of the PC's own is never
// handed to the kernel.
struct DevPortCard : Card {
    DevPortCard(Host& host, int fd) : host(host), fd(fd) {}
    ~DevPortCard() override { ::close(fd); }

    static bool mayTouch(int address) { return refusedCardPort(address).empty(); }
    std::string refusedPort(int address) const override { return refusedCardPort(address); }

    uint8_t read(CardPort port, int address) override {
        // A port where nothing answers reads as a floating bus.
        uint8_t value = 0xFF;
        if (mayTouch(address)) {
            while (::pread(fd, &value, 1, address) < 0 && errno == EINTR) {}
        }
        uint8_t& last = port == CardPort::Digital ? lastDigital : lastAnalog;
        const bool changed = value != last;
        last = value;
        host.poll(changed);
        return value;
    }

    void write(CardPort, int address, uint8_t value) override {
        if (!mayTouch(address)) return;
        host.trace(TraceEvent::out(address, value));
        while (::pwrite(fd, &value, 1, address) < 0 && errno == EINTR) {}
    }

    Host& host;
    int fd;
    uint8_t lastDigital = 0, lastAnalog = 0;
};

}  // namespace

std::unique_ptr<Card> openDevPortCard(Host& host, const std::string& path) {
    const std::string file = path.empty() ? "/dev/port" : path;
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        throw FatalError("Cannot open the interface card at " + file + ": " + std::strerror(errno) +
                         " (the real card needs root; use --card virtual to run without it)");
    host.setRealCardPolling(true);
    return std::make_unique<DevPortCard>(host, fd);
}

}  // namespace platform
