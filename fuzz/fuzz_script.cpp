// Input scripts: a bad line is refused with a message naming the script.
#include <cstdlib>

#include "platform/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = platform::parseScript(text, "f.script", error);
    if (!script && error.rfind("f.script line ", 0) != 0) std::abort();
    if (script)
        for (const platform::ScriptItem& item : script->items)
            if (item.kind == platform::ScriptItem::Kind::Key && item.text.empty()) std::abort();
    return 0;
}
