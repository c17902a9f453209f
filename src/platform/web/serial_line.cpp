// The serial line under node's WebAssembly: a device path means nothing
// there, so every open is refused with a message (the page has its own
// line, page_serial.cpp).

#include "platform/card/serial_line.h"

namespace platform {

std::string serialOpenError(const std::string& device, int) {
    return "the serial line " + device + " cannot be opened under node, which runs the virtual card only";
}

std::unique_ptr<SerialLine> SerialLine::open(const std::string& device, int, std::string& error) {
    error = serialOpenError(device, 0);
    return nullptr;
}

SerialLine::~SerialLine() = default;
bool SerialLine::read(std::vector<uint8_t>&) { return false; }
bool SerialLine::write(const std::vector<uint8_t>&) { return false; }
void SerialLine::wait(double) {}
void SerialLine::discardInput() {}
bool SerialLine::readOnThread() { return false; }
void SerialLine::keepSwitchOff(const std::vector<uint8_t>&) {}

}  // namespace platform
