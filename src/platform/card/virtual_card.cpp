#include <string>

#include "platform/card.h"
#include "platform/host.h"

namespace platform {

uint8_t VirtualCard::read(CardPort port, int) {
    const bool digital = port == CardPort::Digital;
    const uint8_t value = digital ? digitalIn : analogIn;
    uint8_t& last = digital ? lastDigitalRead : lastAnalogRead;
    const bool changed = value != last;
    last = value;
    host.poll(changed);
    return value;
}

void VirtualCard::write(CardPort port, int address, uint8_t value) {
    (port == CardPort::Digital ? digitalOut : analogOut) = value;
    host.trace(TraceEvent::out(address, value));
}

}  // namespace platform
