#include "platform/lpt/cp437.h"

#include "platform/cp437.h"

namespace platform {

std::string cp437ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char b : text) {
        if (b < 0x80) {
            out += char(b);
            continue;
        }
        const unsigned cp = ::cp437ToUnicode[b];
        if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
        } else {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
        }
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace platform
