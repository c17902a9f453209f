#pragma once
// Text from files and devices as it may stand in a message. A file can hold
// any byte: sent as it is to the teacher's terminal, an escape sequence would
// act there, and a long item would push the message off the screen.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The bytes (code page 437, as the files hold them) as UTF-8 for a message:
// control characters and DEL written as \xHH (NUL too, and the text goes on
// after it), other characters as they show, and the whole cut after
// `maxChars` characters with "…".
std::string visibleText(std::string_view bytes, size_t maxChars = 40);

// A UTF-8 message for stderr: kept as it is but for control characters (C0,
// DEL and C1) and bytes that are no UTF-8, which are written as \xHH.
std::string visibleMessage(std::string_view utf8);

// "varmolt: MESSAGE" as a line on stderr, the message made visible: every
// message that may hold text from the command line, a file or a device.
void sayOnStderr(std::string_view message);

// A UTF-8 message in code page 437 for the screen: "…" becomes "...", a
// character the code page does not have becomes "?".
std::string screenMessage(std::string_view utf8);

}  // namespace platform
