#pragma once
// Code page 437 text as UTF-8.

#include <string>
#include <string_view>

namespace platform {

// Bytes 128-255 become their code page 437 characters (box drawing, accented
// letters); bytes below 128 stay as they are, so line ends and other control
// characters keep their meaning.
std::string cp437ToUtf8(std::string_view text);

}  // namespace platform
