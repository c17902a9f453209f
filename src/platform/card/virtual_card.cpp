/*
 * Answers reads from two input bytes and keeps writes in two output bytes, whatever the address.
 */
#include "platform/card/card_backends.h"

namespace platform {

uint8_t VirtualCard::read(CardPort port, int) { return port == CardPort::Digital ? digitalIn : analogIn; }

void VirtualCard::write(CardPort port, int, uint8_t value) {
    (port == CardPort::Digital ? digitalOut : analogOut) = value;
}

}  // namespace platform
