// The serial line in the web build: a device path means nothing in a
// browser or under node's WebAssembly, and a board over Web Serial is not
// there yet, so every open is refused with a message.

#include "platform/card/serial_line.h"

namespace platform {

std::string serialOpenError(const std::string& device, int) {
    return "the serial line " + device + " cannot be opened in the web build, which runs the virtual card only";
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

}  // namespace platform
