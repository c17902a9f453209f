#include "platform/lpt/lpt_trace.h"

#include "platform/host.h"

namespace platform {

void traceLpt(Host& host, std::string_view bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string line = "lpt";
    for (unsigned char b : bytes) {
        line += ' ';
        line += hex[b >> 4];
        line += hex[b & 15];
    }
    host.trace(line);
}

}  // namespace platform
