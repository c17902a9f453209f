#pragma once
// The first parallel port, shared by the printer and the robot arm.
//
// A backend (LptDevice) does the raw I/O and never blocks. The program sees
// the port through the one wrapper, Lpt: it traces every write, owns the
// busy state a script or a panel forces, waits for a device that takes its
// bytes slowly without freezing the window, and keeps what a panel shows.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/devices/arm_state.h"
#include "platform/devices/lpt_log.h"
#include "platform/host/trace.h"

namespace platform {

class Host;

struct LptDevice {
    virtual ~LptDevice() = default;
    // The PC's printer status byte: 223 when the device is ready.
    virtual int status() = 0;
    // Takes what it can of `bytes` without blocking and says how many it
    // took: sent, or dropped after an error it has reported. 0: none for now.
    virtual size_t send(std::string_view bytes) = 0;
    // Waits at most `seconds` until the device may take more.
    virtual void waitToSend(double) {}
    // A device that moves on with the host's clock (the virtual arm): a
    // write waits for it by letting the host's time pass, not by a wait of
    // its own.
    virtual bool onHostClock() const { return false; }
    // The end of a printout: a print queue hands the job on.
    virtual void endPrintout() {}
    // Called at every poll of the host (a job being fed to a print queue, an
    // arm that moves); `now`: seconds since the start.
    virtual void service(double) {}
    // When the device wants its next service, in the same seconds; the host
    // waits for input no longer than that.
    virtual double nextService() const { return 1e18; }
    // Where a printout goes, as the panel names it ("printer KLAS", "LPT1.PRN").
    virtual std::string destination() const { return "printer"; }
    // Why the last printout failed, once, in code page 437 (it is said on
    // stderr too); "" when nothing failed since the last call.
    virtual std::string takeFailure() { return ""; }
};

// What a panel shows of the port. `version` moves at every change.
struct LptState {
    // The last lines as the card panel shows them (a printout as one line).
    LptLog log;
    bool forcedBusy = false;
    int status = 223;  // as the program last read it
    uint64_t version = 0;
};

class Lpt {
public:
    static constexpr int ready = 223;
    // The status of a port that is not ready: the busy line set (bit 7 clear).
    static constexpr int notReady = 0x5F;
    // How long one wait for a slow device lasts before the host is serviced.
    static constexpr double waitSlice = 0.002;
    // The longest wait for a device on the host's clock, which ends sooner
    // when the device asks for its service.
    static constexpr double hostClockWait = 0.25;

    Lpt(Host& host, LptDevice& device);
    ~Lpt();
    Lpt(const Lpt&) = delete;
    Lpt& operator=(const Lpt&) = delete;

    // Not ready while forced busy, else the device's status.
    int status();
    // Traces the bytes ("lpt 53 33 0D 0A") and hands them to the device; a
    // device that takes them slowly is waited for in short slices with the
    // host serviced between them, so a stalled printer leaves the window,
    // its close button and the signals working.
    void write(std::string_view bytes);
    // The end of a printout.
    void flush();
    // "lpt busy" / "lpt ready" of a script; a panel's switch.
    void setForcedBusy(bool busy);

    const LptState& state() const { return state_; }

private:
    void keep(std::string_view bytes);

    Host& host_;
    LptDevice& device_;
    int hook_;
    LptState state_;
};

// The virtual robot arm: the arm's command lines move it, every other line
// (a printout) goes on to a spool file; always ready.
struct ArmDevice : LptDevice {
    // What a picture of the arm shows.
    virtual const arm::ArmState& armState() const = 0;
    // Where the arm's events go: a move that ended, a line it could not read.
    virtual void traceTo(std::function<void(TraceEvent)> sink) = 0;
};

}  // namespace platform
