#pragma once
// A serial line (a USB board's /dev/ttyACM0, or a pseudo-terminal): raw
// bytes, 8 data bits, no parity, one stop bit, no flow control. Reads never
// wait; writes wait a short while at most.
//
// The line is opened with termios rather than libserialport: that library
// refuses every device without an entry under /sys/class/tty, and so the
// pseudo-terminals that bridge to a simulated board (and network or
// Bluetooth bridges made with socat). libserialport still lists the USB
// ports for a teacher who gave the wrong device.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class SerialLine {
public:
    // Opens the line ("tcp:HOST:PORT": connects to it); nothing and a
    // message for a teacher on failure.
    static std::unique_ptr<SerialLine> open(const std::string& device, int baud, std::string& error);
    ~SerialLine();

    // Appends what has arrived. False once the line is gone (unplugged).
    bool read(std::vector<uint8_t>& into);
    // Sends the bytes; false when they could not all go within a short time.
    bool write(const std::vector<uint8_t>& bytes);
    // Waits at most `seconds` for bytes to arrive (or the line to go).
    void wait(double seconds);
    void discardInput();
    // The descriptor, for a wait on several sources and for writes that must
    // be safe in a signal handler.
    int fd() const { return fd_; }
    // Whether the line can be waited on by a thread of its reader's own; the
    // browser's line cannot, and is read from the program's poll instead.
    static bool readOnThread();
    // The bytes that switch the board's outputs off, for a line that sends
    // them itself when the program can no longer write (the page closing).
    void keepSwitchOff(const std::vector<uint8_t>& bytes);

private:
    explicit SerialLine(int fd, bool socket = false) : fd_(fd), socket_(socket) {}
    int fd_;
    bool socket_;
};

// The teacher's message for a line that cannot be opened: what happened to
// DEVICE and what to do about it.
std::string serialOpenError(const std::string& device, int error);

}  // namespace platform
