// What the page asks of the program's own conversions: a printout's code
// page 437 text as UTF-8, so that the browser shows and prints its box
// characters as the printer would.

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/text/encoding.h"

extern "C" {

// A copy the page frees with free().
EMSCRIPTEN_KEEPALIVE char* page_cp437_to_utf8(const char* bytes, int size) {
    const std::string text = platform::cp437ToUtf8(std::string_view(bytes, size_t(size)));
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (!out) return nullptr;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}
}
