#pragma once
// The files a script writes for whoever runs it (screenshots, dumps): opened
// in place as a shell's redirection would be, so that a FIFO or a terminal
// takes them as well as a file, and never waited on without end.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` to `path`, made or emptied. A FIFO that nothing reads is
// refused at once; while a reader takes nothing, `waiting` is called between
// short waits (it may end the run, by a stop signal say), and after `bound`
// seconds in which no byte went the write fails. False with a message naming
// the path.
bool writeOutputFile(const std::string& path, std::string_view bytes, double bound,
                     const std::function<void()>& waiting, std::string& error);

}  // namespace platform
