#pragma once
// The USB serial ports a board may be on. Their stable names are the links
// in /dev/serial/by-id, named after the adapter's maker, product and serial
// number, which stay the same when the board is plugged in again (where
// /dev/ttyACM0 may come back as /dev/ttyACM1).
//
// VARMOLT_SERIAL_BY_ID=FOLDER looks in another folder of such links instead
// (the tests' simulated boards); without it and without /dev/serial/by-id,
// the /dev/ttyACM* and /dev/ttyUSB* devices are the ports.

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

std::filesystem::path serialByIdFolder();

// The ports there are now, by their stable names where they have them, sorted.
std::vector<std::string> usbSerialPorts();

// The stable name of the device (a link in the by-id folder that leads to
// it), or "" when it has none or is named so already.
std::string stableName(const std::string& device);

// The USB serial number in a stable name ("usb-Maker_Product_SERIAL-if00"),
// or "" when it holds none (a word without a digit is taken for a part of
// the product's name).
std::string usbSerialNumber(const std::string& name);

}  // namespace platform
