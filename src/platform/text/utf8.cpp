/*
 * Turns single characters into UTF-8 and back, keeping no state: the decoder's place in the text
 * is held by the caller.
 */
#include "platform/text/utf8.h"

namespace platform {

std::string encodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

char32_t decodeUtf8(std::string_view text, size_t& pos) {
    // The caller must make sure that pos is inside the text; at least one byte is always taken, so
    // a decoding loop ends.
    const unsigned char lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0) return 0xFFFD;
    // Keeps the lead byte's payload bits: for E2 80 A6, more is 2, the mask 0x0F leaves 2, and the
    // two steps give 0x80, then 0x2026.
    char32_t c = lead & (0x3F >> more);
    for (; more > 0; --more) {
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return c;
}

}  // namespace platform
