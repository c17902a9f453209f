// Text as a number: always a finite value.
#include <cmath>
#include <cstdlib>

#include "numbers/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const float v = numbers::readNumber(text);
    if (!std::isfinite(v)) std::abort();
    return 0;
}
