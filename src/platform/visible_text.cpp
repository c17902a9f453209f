/*
 * Makes text that may hold control bytes, code page 437 bytes or broken UTF-8 fit to be shown. One
 * conversion takes code page 437 bytes and gives UTF-8. The other two walk through UTF-8 with a
 * shared decoder: one gives UTF-8 with escapes, the other single code page 437 bytes. Nothing is
 * kept between calls.
 */
#include "platform/visible_text.h"

#include <cstdint>
#include <cstdio>

#include "platform/cp437.h"

namespace platform {

namespace {

void appendHex(std::string& out, uint8_t b) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    out += hex;
}

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// One character of UTF-8 from `pos` on, moving `pos`; 0xFFFD when broken.
uint32_t nextUtf8(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return uint8_t(s[i]); };
    const uint8_t b = byte(pos++);
    if (b < 0x80) return b;
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    // The lead byte is already consumed here, so a caller's loop moves on even when the sequence
    // is broken or cut off at the end.
    if (extra < 0 || pos + size_t(extra) > s.size()) return 0xFFFD;
    uint32_t c = b & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if ((byte(pos) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (byte(pos++) & 0x3F);
    }
    return c;
}

}  // namespace

std::string visibleText(std::string_view bytes, size_t maxChars) {
    std::string out;
    size_t chars = 0;
    for (const char ch : bytes) {
        // The limit counts input bytes, not output: an escape such as \x1B counts as one. The
        // ellipsis comes only when a further byte is left.
        if (chars == maxChars) return out + "\u2026";
        const uint8_t b = uint8_t(ch);
        if (b < 0x20 || b == 0x7F) {
            appendHex(out, b);
        } else {
            appendUtf8(out, b < 0x80 ? b : cp437ToUnicode[b]);
        }
        ++chars;
    }
    return out;
}

std::string visibleMessage(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        const uint32_t c = nextUtf8(utf8, i);
        // The decoder also returns 0xFFFD for a genuine U+FFFD in the text; comparing the bytes
        // read tells the two apart, so only broken ones are escaped.
        const bool broken = c == 0xFFFD && utf8.substr(start, i - start) != "\uFFFD";
        if (broken) {
            for (size_t j = start; j < i; ++j) appendHex(out, uint8_t(utf8[j]));
        } else if (c < 0x20 || c == 0x7F) {
            appendHex(out, uint8_t(c));
        } else if (c >= 0x80 && c < 0xA0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04X", unsigned(c));
            out += hex;
        } else {
            out.append(utf8.substr(start, i - start));
        }
    }
    return out;
}

std::string screenMessage(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t c = nextUtf8(utf8, i);
        if (c == 0x2026) {
            out += "...";
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            // Control characters skip the lookup and become '?', as does any character whose
            // lookup gives nothing above 0.
            const int ch = c < 0x20 ? -1 : cp437FromUnicode(c);
            out += ch > 0 ? char(ch) : '?';
        }
    }
    return out;
}

}  // namespace platform
