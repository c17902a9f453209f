#pragma once
// The card switched off on every way out of a run, also on those that pass
// by main's own end:
//   - a stop signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE) asks the host
//     to end the run at its next poll, which then ends as usual; a second
//     one before the run has ended switches off and ends the process at once,
//     for a run that no longer polls; a SIGHUP that was ignored when the
//     run began (nohup) stays ignored;
//   - exit() called inside a library (Xlib does so when the connection to
//     the X server is lost);
//   - std::terminate: an exception nothing catches, or one (a failed
//     allocation) thrown where none may be;
//   - a signal that kills: SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, and every
//     other whose default ends the process (SIGUSR1, SIGALRM, SIGXCPU,
//     SIGXFSZ, ...): the process then ends by that signal. A SIGBUS that a
//     device mends (a read of a mapped file cut short under it, see
//     setBusFaultMender) is no way out: the run goes on.
// The switch-off runs at most once, whichever way comes first. From a signal
// handler it is a last attempt: better than leaving a motor running.

#include <functional>

namespace platform {

class Host;

class LastResort {
public:
    // From now until the end of its life, `switchOff` is what every way out
    // does first. One at a time.
    LastResort(Host& host, std::function<void()> switchOff);
    ~LastResort();
    LastResort(const LastResort&) = delete;
    LastResort& operator=(const LastResort&) = delete;

    // The run's own end: switches off now, unless a way out already did.
    void switchOff() noexcept;
    // What a way out that ends the process from inside (exit() in a library,
    // std::terminate) does after the switch-off: keeping the unsaved work.
    // Not from a signal handler, where it could not be done safely.
    void setRescue(std::function<void()> rescue);
};

// A device that reads a file through a mapping mends a read past the end of
// the file when another program cut it short: from the SIGBUS handler, with
// or without a LastResort, `mend` is given the faulting address and returns
// true when it mended the fault (the read is made again and goes on). It
// must be safe in a signal handler. One mender for the process.
void setBusFaultMender(bool (*mend)(void* address));

}  // namespace platform
