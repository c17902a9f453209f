/*
 * Passes the program's bytes to one device and mirrors what happens in state_. A write is traced
 * and logged whole before the device gets any of it, then handed over piece by piece, while a hook
 * run at the host's polls services the device and collects its failures.
 */
#include "platform/devices/lpt.h"

#include <algorithm>

#include "platform/host/host.h"

namespace platform {

Lpt::Lpt(Host& host, LptDevice& device) : host_(host), device_(device) {
    hook_ = host.addPollHook([this](double now) {
        device_.service(now);
        host_.serviceBy(device_.nextService());
        if (const std::string why = device_.takeFailure(); !why.empty()) {
            state_.log.printoutFailed(why);
            ++state_.version;
        }
    });
}

// The hook's lambda holds `this`, so it must not outlive the object.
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
        // With 10 bytes offered and 4 taken, 6 stay for the next round. Bytes dropped after an
        // error count as taken, so they end the loop too.
        bytes.remove_prefix(device_.send(bytes));
        if (bytes.empty()) return;
        if (device_.onHostClock()) {
            // It takes more only when the host's clock moves it on, and it
            // says when that is: the wait lasts until then.
            host_.serviceBy(device_.nextService());
            host_.waitForDevice(hostClockWait);
            continue;
        }
        device_.waitToSend(waitSlice);
        host_.keepAlive();
    }
}

void Lpt::flush() {
    device_.endPrintout();
    state_.log.endPrintout(device_.destination());
    ++state_.version;
}

void Lpt::setForcedBusy(bool busy) {
    if (busy == state_.forcedBusy) return;
    state_.forcedBusy = busy;
    ++state_.version;
}

void Lpt::keep(std::string_view bytes) {
    state_.log.write(bytes, host_.backend().now());
    ++state_.version;
}

}  // namespace platform
