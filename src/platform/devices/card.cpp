/*
 * Stands between the program and a card device: reads and writes go through to the device, and the
 * state record and the trace are kept in step with them. The host's poll hook runs the device's
 * own work and picks up changes in its connection, its fault and whether its inputs can be set.
 * Writes of the program, the switching off and the putting back all share one path, so each is
 * recorded and traced alike.
 */
#include "platform/devices/card.h"

#include "platform/host/host.h"

#include <string>

namespace platform {

Card::Card(Host& host, CardDevice& device) : host_(host), device_(device) {
    state_.inputsSettable = device.acceptsInputs();
    hook_ = host.addPollHook([this](double now) { service(now); }, device.pollWithin());
    // The news may come from another thread, so it only wakes the host; the state is touched in
    // the poll hook.
    device.onNews([&host] { host.wake(); });
}

Card::~Card() {
    // The device may outlive this wrapper, so its callback, which holds a reference to the host,
    // is cleared first.
    device_.onNews({});
    host_.removePollHook(hook_);
}

void Card::service(double now) {
    device_.service(now);
    const bool connected = device_.connected();
    const std::string_view fault = device_.fault();
    // A card may become another (a board chosen after the start).
    if (const bool settable = device_.acceptsInputs(); settable != state_.inputsSettable) {
        state_.inputsSettable = settable;
        ++state_.version;
    }
    if (connected != state_.connected) {
        // A board that went away and one set up again with the outputs the
        // program last wrote.
        TraceEvent event;
        event.text = connected
                         ? "card back " + std::to_string(state_.digitalOut) + " " + std::to_string(state_.analogOut)
                         : "card gone";
        // Traced before the state takes the new value, since the comparison with the old one is
        // what makes it a single event per change.
        host_.trace(event);
    }
    if (connected != state_.connected || fault != state_.fault) {
        state_.connected = connected;
        state_.fault = std::string(fault);
        ++state_.version;
    }
}

uint8_t Card::read(CardPort port, int address) {
    const bool digital = port == CardPort::Digital;
    const uint8_t value = device_.read(port, address);
    uint8_t& seen = digital ? state_.digitalSeen : state_.analogSeen;
    uint8_t& in = digital ? state_.digitalIn : state_.analogIn;
    int& used = digital ? state_.digitalAddress : state_.analogAddress;
    // Compared with what the program last read, not with the current input: after setInputs(5, 0)
    // the input is already 5, yet the first read that returns 5 still counts as changed and is
    // traced.
    const bool changed = value != seen;
    if (changed) host_.trace(TraceEvent::in(address, value));
    if (changed || value != in || address != used) {
        seen = in = value;
        used = address;
        ++state_.version;
    }
    // Polled last, because the poll can run the service hook and listeners that look at the state.
    host_.poll(changed);
    return value;
}

void Card::write(CardPort port, int address, uint8_t value) {
    // Set here and not in put, so that switching the outputs off does not count as a write by the
    // program.
    state_.written = true;
    put(port, address, value);
}

void Card::put(CardPort port, int address, uint8_t value) {
    if (!device_.refusedPort(address).empty()) return;
    const bool digital = port == CardPort::Digital;
    (digital ? state_.digitalOut : state_.analogOut) = value;
    (digital ? state_.digitalAddress : state_.analogAddress) = address;
    ++state_.version;
    // The device comes before the trace: a listener that throws can then no longer keep the byte
    // from the outputs.
    device_.write(port, address, value);
    host_.trace(TraceEvent::out(address, value));
}

bool Card::setInputs(uint8_t digital, uint8_t analog) {
    if (!state_.inputsSettable) return false;
    device_.setInputs(digital, analog);
    if (digital != state_.digitalIn || analog != state_.analogIn) {
        state_.digitalIn = digital;
        state_.analogIn = analog;
        ++state_.version;
    }
    return true;
}

std::pair<int, int> Card::addressesInUse() const noexcept {
    std::pair<int, int> at(state_.digitalAddress, state_.analogAddress);
    try {
        if (addresses_) at = addresses_();
    } catch (...) {
        // the addresses last named, then
    }
    return at;
}

void Card::switchOffNow() noexcept {
    const std::pair<int, int> at = addressesInUse();
    if (!state_.written && at.first == 0 && at.second == 0) return;
    // The analog port goes off even when tracing the digital one failed.
    for (const auto& [port, address] :
         {std::pair(CardPort::Digital, at.first), std::pair(CardPort::Analog, at.second)}) {
        // One try for each port, so a failure on the first does not end the loop.
        try {
            put(port, address, 0);
        } catch (...) {
            // a trace listener that failed: the device was written first
        }
    }
}

void Card::switchOffForAWhile() noexcept {
    // Copied before the outputs go off, because put replaces the remembered bytes with 0.
    beforeStop_ = state_;
    try {
        TraceEvent event;
        event.text = "stopped";
        host_.trace(event);
    } catch (...) {
        // the outputs go off all the same
    }
    switchOffNow();
}

void Card::putBack() noexcept {
    try {
        TraceEvent event;
        event.text = "continued";
        host_.trace(event);
        // A program that never wrote has no outputs to restore, so only the trace line is left.
        if (!beforeStop_.written) return;
        put(CardPort::Digital, beforeStop_.digitalAddress, beforeStop_.digitalOut);
        put(CardPort::Analog, beforeStop_.analogAddress, beforeStop_.analogOut);
    } catch (...) {
        // a trace listener that failed: the device was written first
    }
}

}  // namespace platform
