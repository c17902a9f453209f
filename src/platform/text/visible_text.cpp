/*
 * Rewrites text so that it can be shown without its control bytes acting on a terminal or the
 * screen. Two functions write UTF-8, one from code page 437 and one from UTF-8, and a third writes
 * code page 437.
 */
#include "platform/text/visible_text.h"

#include <cstdint>
#include <cstdio>

#include "platform/text/encoding.h"

namespace platform {

namespace {

void appendHex(std::string& out, uint8_t b) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    out += hex;
}

}  // namespace

std::string visibleText(std::string_view bytes, size_t maxChars) {
    std::string out;
    size_t chars = 0;
    for (const char ch : bytes) {
        // Counts source bytes, not output: an escape byte written as \x1B is one. Text of exactly
        // maxChars bytes is not cut.
        if (chars == maxChars) return out + "\u2026";
        const uint8_t b = uint8_t(ch);
        if (b < 0x20 || b == 0x7F) {
            appendHex(out, b);
        } else {
            out += encodeUtf8(b < 0x80 ? b : cp437ToUnicode(b));
        }
        ++chars;
    }
    return out;
}

std::string visibleMessage(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        const uint32_t c = decodeUtf8(utf8, i);
        // The decoder gives U+FFFD both for broken input and for a real U+FFFD, so the bytes it
        // took tell the two apart.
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

void sayOnStderr(std::string_view message) { std::fprintf(stderr, "varmolt: %s\n", visibleMessage(message).c_str()); }

std::string screenMessage(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t c = decodeUtf8(utf8, i);
        if (c == 0x2026) {
            out += "...";
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            // Characters below 0x20 skip the table and become "?", line ends included.
            const auto ch = c < 0x20 ? std::nullopt : unicodeToCp437(c);
            out += ch ? char(*ch) : '?';
        }
    }
    return out;
}

}  // namespace platform
