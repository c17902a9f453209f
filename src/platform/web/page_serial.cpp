// The serial line in the page: the board the pupil chose with "Arduino
// verbinden" (Web Serial). The page's reader queues what arrives and its
// writer sends what the card writes (page.js, `serial`); the card reads the
// queue from the program's poll, as the page has one thread.

#include <emscripten.h>

#include "platform/card/serial_line.h"

namespace platform {

namespace {

EM_JS(int, page_serial_ready, (), { return Module.page.serial.ready() ? 1 : 0; });
EM_JS(int, page_serial_read, (uint8_t * into, int room), {
    const bytes = Module.page.serial.take(room);
    if (!bytes) return -1;
    Module.HEAPU8.set(bytes, into);
    return bytes.length;
});
EM_JS(int, page_serial_write, (const uint8_t* bytes, int size),
      { return Module.page.serial.send(Module.HEAPU8.slice(bytes, bytes + size)) ? 1 : 0; });
EM_JS(void, page_serial_keep_off, (const uint8_t* bytes, int size),
      { Module.page.serial.switchOff = Module.HEAPU8.slice(bytes, bytes + size); });
EM_JS(void, page_serial_discard, (), { Module.page.serial.take(1 << 30); });
EM_ASYNC_JS(void, page_serial_wait, (double ms), { await Module.page.serial.wait(ms); });

}  // namespace

std::string serialOpenError(const std::string& device, int) {
    return "the serial line " + device +
           " is not there in the page: the button \"Arduino verbinden\" chooses the board";
}

std::unique_ptr<SerialLine> SerialLine::open(const std::string& device, int, std::string& error) {
    if (!page_serial_ready()) {
        error = serialOpenError(device, 0);
        return nullptr;
    }
    return std::unique_ptr<SerialLine>(new SerialLine(-1));
}

SerialLine::~SerialLine() = default;

bool SerialLine::read(std::vector<uint8_t>& into) {
    uint8_t buffer[512];
    for (;;) {
        const int n = page_serial_read(buffer, sizeof buffer);
        if (n < 0) return false;
        into.insert(into.end(), buffer, buffer + n);
        if (n < int(sizeof buffer)) return true;
    }
}

bool SerialLine::write(const std::vector<uint8_t>& bytes) {
    return bytes.empty() || page_serial_write(bytes.data(), int(bytes.size()));
}

void SerialLine::wait(double seconds) { page_serial_wait(seconds * 1000); }
void SerialLine::discardInput() { page_serial_discard(); }
bool SerialLine::readOnThread() { return false; }
void SerialLine::keepSwitchOff(const std::vector<uint8_t>& bytes) {
    page_serial_keep_off(bytes.data(), int(bytes.size()));
}

}  // namespace platform
