#include "platform/lpt/arm_port.h"

#include <cstdlib>

#include "numbers/shortest.h"

namespace platform::arm {

namespace {

bool forTheArm(std::string_view line) { return !line.empty() && line.front() >= 'A' && line.front() <= 'Z'; }

// A count as the arm holds it, single precision, in the fewest digits that
// say it (.1 is 0.1, not the 0.10000000149 that the same bits are as a double).
double decimal(float v) { return std::strtod(numbers::shortestText(v).c_str(), nullptr); }

}  // namespace

TraceEvent armEvent(const Pose& pose) {
    const auto& m = pose.motors;
    return TraceEvent::arm(
        {decimal(m[0]), decimal(m[1]), decimal(m[2]), decimal(m[3]), decimal(m[4]), pose.gripper >= 0.5f ? 1.0 : 0.0});
}

void ArmPort::send(std::string_view bytes, double now) {
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        pending += bytes.substr(0, end == std::string_view::npos ? end : end + 1);
        if (end == std::string_view::npos) return;
        bytes.remove_prefix(end + 1);
        line(pending, now);
        pending.clear();
    }
}

bool ArmPort::room(double now) {
    service(now);
    return (model.busy ? 1u : 0u) + model.queue.size() < 2;
}

size_t ArmPort::accept(std::string_view bytes, double now) {
    size_t taken = 0;
    while (taken < bytes.size()) {
        // A new line for the arm waits until the arm can hold it.
        if (pending.empty() && forTheArm(bytes.substr(taken, 1)) && !room(now)) break;
        const size_t end = bytes.find('\n', taken);
        const size_t n = (end == std::string_view::npos ? bytes.size() : end + 1) - taken;
        send(bytes.substr(taken, n), now);
        taken += n;
    }
    return taken;
}

// One whole line with its end: the arm's, or the printer's as it came.
void ArmPort::line(std::string_view bytes, double now) {
    std::string_view text = bytes.substr(0, bytes.size() - 1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (!forTheArm(text)) {
        printer(bytes);
        return;
    }
    for (const Pose& p : makeRoom(model, now)) trace(armEvent(p));
    if (!acceptLine(model, text, now)) trace(TraceEvent::armUnread(text));
}

void ArmPort::endPrintout() {
    if (pending.empty() || forTheArm(pending)) return;
    printer(pending);
    pending.clear();
}

void ArmPort::service(double now) {
    for (const Pose& p : advance(model, now)) trace(armEvent(p));
}

}  // namespace platform::arm
