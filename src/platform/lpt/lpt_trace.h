#pragma once
// The trace line of bytes sent to the printer port, shared by its backends.

#include <string>
#include <string_view>

namespace platform {

class Host;

// Traces one write call as "lpt" and the bytes in two-digit upper-case hex
// separated by blanks ("lpt 53 33 0D 0A"): one line a write, whatever the
// bytes, so that control characters and code page 437 survive the trace.
void traceLpt(Host& host, std::string_view bytes);

// PC printer status: 223 when the device is ready. A not-ready port reads
// with the busy line set (bit 7 clear).
constexpr int notReadyStatus = 0x5F;

}  // namespace platform
