// Input scripts: a bad line is refused with a message naming the script and
// holding no control character; every number read is within its bounds.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = platform::parseScript(text, "f.script", error);
    if (!script && error.rfind("f.script line ", 0) != 0) std::abort();
    if (!script && std::any_of(error.begin(), error.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7F; }))
        std::abort();
    using Kind = platform::ScriptItem::Kind;
    if (script)
        for (const platform::ScriptItem& item : script->items) {
            if (item.kind == Kind::Key && item.text.empty()) std::abort();
            if (item.kind == Kind::Wait && !(item.seconds >= 0 && item.seconds <= 86400)) std::abort();
            if (item.kind == Kind::Card && (item.a < 0 || item.a > 255 || item.b < 0 || item.b > 255)) std::abort();
            if (item.kind == Kind::Point && (item.a < 0 || item.a > 639 || item.b < 0 || item.b > 349)) std::abort();
            if (item.kind == Kind::Expect && (item.a < 1 || item.a > 25 || item.b < 1 || item.b > 80)) std::abort();
        }
    return 0;
}
