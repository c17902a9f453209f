#include "platform/card/serial_line.h"

#include <fcntl.h>
#include <libserialport.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// A few messages of the card are far below the line's buffer; this bounds a
// write to a line that stalls.
constexpr int writeTimeoutMs = 200;
constexpr int tcpConnectMs = 3000;

speed_t speedOf(int baud) {
    switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 500000: return B500000;
    case 1000000: return B1000000;
    // B0 is no usable speed (termios takes it as a hang-up), so it can mark an unknown baud rate
    // for open.
    default: return B0;
    }
}

// The USB serial ports the computer sees, for a teacher looking for the board.
std::string usbPorts() {
    sp_port** ports = nullptr;
    if (sp_list_ports(&ports) != SP_OK) return "";
    std::string list;
    // The array ends with a null pointer. Names are copied into the text before the list is freed,
    // since they belong to its ports.
    for (int i = 0; ports[i]; ++i) {
        if (sp_get_port_transport(ports[i]) != SP_TRANSPORT_USB) continue;
        const char* product = sp_get_port_usb_product(ports[i]);
        list += std::string(list.empty() ? "" : ", ") + sp_get_port_name(ports[i]);
        if (product) list += std::string(" (") + product + ")";
    }
    sp_free_port_list(ports);
    return list;
}

}  // namespace

std::string serialOpenError(const std::string& device, int error) {
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO: {
        const std::string seen = usbPorts();
        std::string message = "there is no device " + device + ": is the board plugged in? " +
                              (seen.empty() ? "(this computer sees no USB serial port now)"
                                            : "(USB serial ports now: " + seen + ")");
        // The braille display driver takes a CH340, FTDI or CP210x chip away
        // from the serial driver as soon as it is plugged in.
        if (seen.empty() && ::access("/usr/bin/brltty", X_OK) == 0)
            message += "; if the board has a CH340, FTDI or CP210x chip, the braille display driver may have taken "
                       "it: without a braille display here, sudo apt remove brltty";
        return message;
    }
    case EACCES:
    case EPERM:
        return "no permission to open " + device +
               ": add the user to the dialout group (sudo adduser $USER dialout) "
               "and log in again";
    case EBUSY:
    case EWOULDBLOCK:
        return device + " is in use by another program: close it (another VARMOLT, or an Arduino IDE serial "
                        "monitor, for instance)";
    case ENOTTY: return device + " is not a serial line";
    default: return "cannot open " + device + ": " + std::strerror(error);
    }
}

namespace {

// A connection to HOST:PORT, the board behind a serial-to-network bridge or
// on a network of its own; like a line, it never blocks a read.
int connectTcp(const std::string& where, std::string& error) {
    const size_t colon = where.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == where.size()) {
        error = "--card firmata:tcp: wants HOST:PORT, not \"" + where + "\"";
        return -1;
    }
    std::string host = where.substr(0, colon);
    const std::string port = where.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int e = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); e != 0) {
        error = "cannot find " + where + ": " + ::gai_strerror(e);
        return -1;
    }
    int fd = -1, last = 0;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            socklen_t size = sizeof last;
            if (::poll(&p, 1, tcpConnectMs) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &last, &size) == 0)
                errno = last;
            else
                errno = ETIMEDOUT;
        } else {
            errno = 0;
        }
        if (errno != 0) {
            last = errno;
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0) {
        error = last == ETIMEDOUT ? "no connection to " + where + " within " + std::to_string(tcpConnectMs / 1000) +
                                        " seconds: is the board or its bridge on the network?"
                : last == ECONNREFUSED ? "nothing takes connections on " + where + ": is the bridge running?"
                                       : "cannot connect to " + where + ": " + std::strerror(last);
        return -1;
    }
    // Small messages go at once; a wait ends at a whole report, as on a line.
    const int on = 1, three = 3;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVLOWAT, &three, sizeof three);
    return fd;
}

}  // namespace

std::unique_ptr<SerialLine> SerialLine::open(const std::string& device, int baud, std::string& error) {
    if (device.rfind("tcp:", 0) == 0) {
        const int fd = connectTcp(device.substr(4), error);
        return fd < 0 ? nullptr : std::unique_ptr<SerialLine>(new SerialLine(fd, true));
    }
    const speed_t speed = speedOf(baud);
    if (speed == B0) {
        error = std::to_string(baud) + " baud is not a speed a serial line takes (57600 is the firmware's)";
        return nullptr;
    }
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = serialOpenError(device, errno);
        return nullptr;
    }
    // One program a board: a second one is refused here, before it changes
    // the line's settings or sends a byte. The lock is the one other serial
    // programs take too; the exclusive mode (below) also keeps out those
    // that take none, unless they run as root.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = serialOpenError(device, errno == EWOULDBLOCK ? EBUSY : errno);
        ::close(fd);
        return nullptr;
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        error = serialOpenError(device, errno);
        ::close(fd);
        return nullptr;
    }
    // Raw bytes, 8N1, no flow control; the receiver on.
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSTOPB | CRTSCTS);
    // A wait for input ends when three bytes are there, the length of the
    // board's reports, rather than at each byte of them; a read still takes
    // whatever has come (the line does not block).
    tio.c_cc[VMIN] = 3;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        error = "cannot set " + device + " to " + std::to_string(baud) + " baud: " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    // No second program on the same board while the card runs.
    ::ioctl(fd, TIOCEXCL);
    return std::unique_ptr<SerialLine>(new SerialLine(fd));
}

SerialLine::~SerialLine() { ::close(fd_); }

bool SerialLine::read(std::vector<uint8_t>& into) {
    // One read takes what has arrived. A line that is gone (a pseudo-terminal
    // without its other side, a USB board unplugged) reads as its end or as
    // an error other than having nothing yet.
    for (;;) {
        uint8_t buffer[512];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0) return errno == EAGAIN || errno == EINTR;
        if (n == 0) return false;
        into.insert(into.end(), buffer, buffer + n);
        if (n < ssize_t(sizeof buffer)) return true;
    }
}

bool SerialLine::write(const std::vector<uint8_t>& bytes) {
    const auto start = std::chrono::steady_clock::now();
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        const int left = writeTimeoutMs - int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::steady_clock::now() - start)
                                                  .count());
        if (left <= 0) return false;
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, left);
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return false;
    }
    return true;
}

void SerialLine::wait(double seconds) {
    // Rounded up, so a wait of 0.0004 s sleeps up to 1 ms instead of turning into a busy loop; a
    // negative time returns at once.
    pollfd p{fd_, POLLIN, 0};
    ::poll(&p, 1, int(std::ceil(std::max(0.0, seconds) * 1000)));
}

bool SerialLine::readOnThread() { return true; }
// The Firmata card's emergencyOff writes them to the descriptor itself.
void SerialLine::keepSwitchOff(const std::vector<uint8_t>&) {}

void SerialLine::discardInput() {
    if (!socket_) {
        ::tcflush(fd_, TCIFLUSH);
        return;
    }
    uint8_t buffer[512];
    while (::read(fd_, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace platform
