// The settings file: a short one is a fatal report naming it; otherwise
// every number read is finite.
#include <cmath>
#include <cstdlib>

#include "platform/host/host.h"
#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const Settings s = parseSettings(bytes, "WUXBMODU.INI");
        for (float v : {s.driveChoice, s.attentionSignal, s.driveChangeAllowed, s.directOutput, s.analogPort,
                        s.digitalPort, s.rightButtonHelp})
            if (!std::isfinite(v)) std::abort();
    } catch (const platform::FatalError& e) {
        if (std::string_view(e.what()).find("WUXBMODU.INI") == std::string_view::npos) std::abort();
    }
    return 0;
}
