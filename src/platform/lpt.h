#pragma once
// The first parallel port, shared by the printer and the robot arm.

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Host;

struct Lpt {
    static constexpr int ready = 223;
    virtual ~Lpt() = default;
    virtual int status() = 0;                   // 223 when the device is ready
    virtual void write(std::string_view bytes) = 0;  // code page 437 bytes
    // The end of a printout: a print queue sends the job now.
    virtual void flush() {}
    // A script or test may say the device is busy (not ready) or ready again.
    bool forcedBusy = false;
};

// Backends. Each traces what it sends as "lpt HEX HEX ...".
std::unique_ptr<Lpt> openSpoolLpt(Host& host, const std::string& file);      // status 223
std::unique_ptr<Lpt> openDeviceLpt(Host& host, const std::string& device);   // /dev/lp0, /dev/usb/lp0
std::unique_ptr<Lpt> openQueueLpt(Host& host, const std::string& queue);     // `lp`, text as UTF-8

}  // namespace platform
