/*
 * Looks each high byte up in a table and encodes it.
 */
#include "platform/lpt/cp437.h"

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace platform {

std::string cp437ToUtf8(std::string_view text) {
    std::string out;
    // Three bytes hold the longest character here.
    out.reserve(text.size() * 3);
    for (unsigned char b : text) out += b < 0x80 ? std::string(1, char(b)) : encodeUtf8(::cp437ToUnicode[b]);
    return out;
}

}  // namespace platform
