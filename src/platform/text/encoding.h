#pragma once
// The program's characters and the host's text: code page 437 (what the
// program's bytes mean on the screen, in files and on the printer), Unicode
// and UTF-8 (what the host's files, keyboard, terminal and fonts speak). The
// one place that converts between them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode character code page 437 shows for a byte. Character 0 shows as
// a blank cell, so it stands for the space too.
char32_t cp437ToUnicode(uint8_t byte);
// The code page 437 byte of a character (the real space for U+0020), or
// nothing when the code page has none.
std::optional<uint8_t> unicodeToCp437(char32_t c);

// Code page 865 differs from 437 only at these three characters (the Danish
// and Norwegian letters and the currency sign); elsewhere a font in code page
// 865 order holds the code page 437 glyph.
constexpr bool sameInCp865(int ch) { return ch != 0x9B && ch != 0x9D && ch != 0xAF; }

std::string encodeUtf8(char32_t c);
// One character from `text` at `pos`, moving `pos` on; U+FFFD for a byte
// that begins no character, or a character cut short (of which only the
// bytes before the one that breaks it are taken).
char32_t decodeUtf8(std::string_view text, size_t& pos);

// Code page 437 text as UTF-8: bytes 128-255 become their characters (box
// drawing, accented letters); bytes below 128 stay as they are, so line ends
// and other control characters keep their meaning.
std::string cp437ToUtf8(std::string_view text);

}  // namespace platform
