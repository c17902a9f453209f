/*
 * Passes the bytes on to the host's trace as one lpt event.
 */
#include "platform/lpt/lpt_trace.h"

#include "platform/host.h"

namespace platform {

void traceLpt(Host& host, std::string_view bytes) {
    host.trace(TraceEvent::lpt(bytes));
}

}  // namespace platform
