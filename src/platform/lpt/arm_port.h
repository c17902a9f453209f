#pragma once
// The virtual robot arm on the printer port, as the arm and a printer shared
// one port on the PC: the arm takes the lines meant for it (a command letter
// first) and everything else, a printout, goes on to the printer. Lines the
// arm takes are queued and carried out on the clock given to service(); each
// move or gripper action that ends is traced as "arm B S E W R G", each line
// it cannot read as "armunread" and its bytes in hex.

#include <functional>
#include <string_view>

#include "platform/host/trace.h"
#include "platform/lpt/arm_model.h"

namespace platform::arm {

struct ArmPort {
    using Printer = std::function<void(std::string_view bytes)>;
    using Trace = std::function<void(TraceEvent event)>;
    ArmPort(Printer printer, Trace trace) : printer(std::move(printer)), trace(std::move(trace)) {}

    // Takes all the bytes, however many lines the arm then holds.
    void send(std::string_view bytes, double now);
    // Takes what the arm has room for, as its controller does: a line for the
    // arm only while it holds at most one line besides the one it carries
    // out; a printer's line always. How many bytes it took.
    size_t accept(std::string_view bytes, double now);
    // The end of a printout: the rest of a printed line goes on.
    void endPrintout();
    // Moves the arm on to `now`.
    void service(double now);
    // When it next wants to be moved on (see nextChange).
    double nextService(double now) const { return nextChange(model, now); }
    const ArmState& state() const { return model.state; }

    Model model;

private:
    void line(std::string_view bytes, double now);

    Printer printer;
    Trace trace;
    bool room(double now);

    std::string pending;  // a line without its end yet
};

// "arm 10 0 -50 20 -20 1": the five motors in move-line order, then the gripper.
TraceEvent armEvent(const Pose& pose);

}  // namespace platform::arm
