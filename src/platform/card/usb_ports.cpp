/*
 * Lists the serial ports from a folder and finds the link that leads to a given device. A folder
 * that cannot be opened or a device that is gone ends as an empty list or an empty string, not as
 * an exception. Listing and lookup take the folder from the same function, so they agree on what
 * counts as a stable name.
 */
#include "platform/card/usb_ports.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

fs::path serialByIdFolder() {
    const char* folder = std::getenv("VARMOLT_SERIAL_BY_ID");
    return folder && *folder ? fs::path(folder) : fs::path("/dev/serial/by-id");
}

std::vector<std::string> usbSerialPorts() {
    std::vector<std::string> ports;
    std::error_code error;
    const fs::path byId = serialByIdFolder();
    // With the variable set, a missing folder gives an empty list: the computer's own /dev devices
    // are not listed instead.
    if (fs::is_directory(byId, error) || std::getenv("VARMOLT_SERIAL_BY_ID")) {
        for (const auto& entry : fs::directory_iterator(byId, error)) ports.push_back(entry.path().string());
    } else {
        for (const auto& entry : fs::directory_iterator("/dev", error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("ttyACM", 0) == 0 || name.rfind("ttyUSB", 0) == 0) ports.push_back(entry.path().string());
        }
    }
    std::sort(ports.begin(), ports.end());
    return ports;
}

std::string stableName(const std::string& device) {
    std::error_code error;
    const fs::path byId = serialByIdFolder();
    if (fs::path(device).parent_path() == byId) return "";
    const fs::path target = fs::canonical(device, error);
    if (error) return "";
    for (const auto& entry : fs::directory_iterator(byId, error)) {
        std::error_code e;
        // A dangling link sets the error and gives an empty path, so it is passed over and the
        // search goes on.
        if (fs::canonical(entry.path(), e) == target && !e) return entry.path().string();
    }
    return "";
}

std::string usbSerialNumber(const std::string& name) {
    std::string base = fs::path(name).filename().string();
    if (base.rfind("usb-", 0) != 0) return "";
    // "usb-Maker_Product_A12-if00" is cut to "usb-Maker_Product_A12", and what follows the last
    // underscore is "A12".
    if (const size_t dash = base.rfind("-if"); dash != std::string::npos) base.resize(dash);
    // The maker's and the product's names come first; a serial number holds
    // a digit (an adapter without one ends on a word of its product name).
    const size_t last = base.rfind('_');
    if (last == std::string::npos) return "";
    const std::string serial = base.substr(last + 1);
    return serial.find_first_of("0123456789") == std::string::npos ? "" : serial;
}

}  // namespace platform
