// Formatted patterns: any pattern with any value. The first four bytes are
// the value; the rest is the pattern, and after a NUL byte the string for a
// string field.
#include <cstdlib>
#include <cstring>

#include "numbers/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    float v;
    std::memcpy(&v, data, 4);
    std::string_view rest(reinterpret_cast<const char*>(data + 4), size - 4);
    const size_t nul = rest.find('\0');
    const std::string_view pattern = rest.substr(0, nul);
    const std::string_view s = nul == std::string_view::npos ? std::string_view{} : rest.substr(nul + 1);
    const std::string number = numbers::formatNumber(pattern, v);
    if (number.empty() && !pattern.empty()) std::abort();
    const std::string text = numbers::formatString(pattern, s);
    if (text.size() != pattern.size()) std::abort();
    return 0;
}
