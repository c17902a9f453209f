#pragma once
// Characters as UTF-8, the host's text: one encoder and one decoder for the
// whole platform.

#include <string>
#include <string_view>

namespace platform {

std::string encodeUtf8(char32_t c);
// One character from `text` at `pos`, moving `pos` on; U+FFFD when broken.
char32_t decodeUtf8(std::string_view text, size_t& pos);

}  // namespace platform
