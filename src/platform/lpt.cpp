/*
 * Passes the program's bytes to the device behind the port and records them in state_, whose
 * version rises when anything in it changes. A write is traced and recorded first, then offered to
 * the device until all of it is taken. The poll hook serves the device and tells the host when it
 * next needs serving.
 */
#include "platform/lpt.h"

#include <algorithm>

#include "platform/host.h"

namespace platform {

Lpt::Lpt(Host& host, LptDevice& device) : host_(host), device_(device) {
    // The hook captures this, so the destructor must take it out before the object goes.
    hook_ = host.addPollHook([this](double now) {
        device_.service(now);
        host_.serviceBy(device_.nextService());
    });
}

Lpt::~Lpt() { host_.removePollHook(hook_); }

int Lpt::status() {
    const int s = state_.forcedBusy ? notReady : device_.status();
    if (s != state_.status) {
        state_.status = s;
        ++state_.version;
    }
    return s;
}

void Lpt::write(std::string_view bytes) {
    host_.trace(TraceEvent::lpt(bytes));
    keep(bytes);
    for (;;) {
        bytes.remove_prefix(device_.send(bytes));
        if (bytes.empty()) return;
        device_.waitToSend(waitSlice);
        host_.keepAlive();
    }
}

void Lpt::flush() {
    device_.endPrintout();
    state_.log.endPrintout();
    ++state_.version;
}

void Lpt::setForcedBusy(bool busy) {
    if (busy == state_.forcedBusy) return;
    state_.forcedBusy = busy;
    ++state_.version;
}

// The lines for a panel: a line ends at LF, a CR before it is dropped; bytes
// that never end a line are not all kept.
void Lpt::keep(std::string_view bytes) {
    constexpr size_t longestLine = 256;
    state_.log.write(bytes, host_.backend().now());
    while (!bytes.empty()) {
        if (!state_.lineOpen) {
            state_.lines.emplace_back();
            if (state_.lines.size() > LptState::linesKept) state_.lines.pop_front();
            state_.lineOpen = true;
        }
        const size_t end = bytes.find('\n');
        std::string& line = state_.lines.back();
        // With 250 bytes in the line and 20 more to come, min(20, 256 - 250) keeps 6; the inner
        // min stops the unsigned subtraction from wrapping.
        line.append(bytes.substr(0, std::min(end, longestLine - std::min(line.size(), longestLine))));
        if (end == std::string_view::npos) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        state_.lineOpen = false;
        bytes.remove_prefix(end + 1);
    }
    ++state_.version;
}

}  // namespace platform
