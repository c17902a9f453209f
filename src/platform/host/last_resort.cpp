#include "platform/host/last_resort.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/host/host.h"

namespace platform {

namespace {

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
// Besides the faults, every other signal whose default is to end the process
// (SIGPROF is a profiler's, SIGTRAP a debugger's; the real-time ones the C
// library's).
constexpr int fatalSignals[] = {SIGSEGV,   SIGBUS,  SIGFPE,  SIGILL, SIGABRT, SIGUSR1, SIGUSR2,  SIGALRM,
                                SIGVTALRM, SIGXCPU, SIGXFSZ, SIGSYS, SIGIO,   SIGPWR,  SIGSTKFLT};

// The run that is on, for the handlers; null between runs.
std::function<void()>* action = nullptr;
std::function<void()>* rescueAction = nullptr;
Host* stoppedHost = nullptr;
std::atomic<bool> switchedOff{false};
std::atomic<int> stopsAsked{0};
std::terminate_handler previousTerminate = nullptr;
bool installedOnce = false;
// A hang-up ignored when the run began (nohup) stays ignored. The other stop
// signals are taken even then: a shell starts a background job with SIGINT
// ignored, and an interrupt must still end the run.
bool hangUpIgnored = false;

void say(const char* text) {
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// Runs the switch-off once; true when this call did it.
bool switchOffOnce() noexcept {
    if (!action || switchedOff.exchange(true)) return false;
    try {
        (*action)();
    } catch (...) {
        // what could be switched off has been
    }
    return true;
}

void onStopSignal(int sig) {
    if (stopsAsked.fetch_add(1) == 0 && stoppedHost) {
        stoppedHost->requestStop(128 + sig);
        return;
    }
    // Asked again, and the run has not ended: it may no longer poll.
    if (switchOffOnce()) say("varmolt: stopped again: the card is switched off and the run ends now\n");
    ::_exit(128 + sig);
}

void onFatalSignal(int sig) {
    if (switchOffOnce()) say("varmolt: the run failed (a fatal signal); the card is switched off\n");
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

std::atomic<bool (*)(void*)> busFaultMender{nullptr};

// A fault a device mends is gone on return; any other is fatal as above, or,
// with no run on, goes to the default again when the read is made again.
void onBusFault(int sig, siginfo_t* info, void*) {
    if (bool (*mend)(void*) = busFaultMender.load(); mend && mend(info->si_addr)) return;
    if (action) return onFatalSignal(sig);
    std::signal(sig, SIG_DFL);
}

void handleBusFaults() {
    struct sigaction sa {};
    sa.sa_sigaction = onBusFault;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGBUS, &sa, nullptr);
}

// After a switch-off from inside: once, and a failure in it changes nothing.
void rescueOnce() noexcept {
    std::function<void()>* rescue = rescueAction;
    rescueAction = nullptr;
    if (!rescue) return;
    try {
        (*rescue)();
    } catch (...) {
        // what could be kept has been
    }
    delete rescue;
}

void onExit() {
    if (switchOffOnce()) {
        say("varmolt: the run was ended from inside a library; the card is switched off\n");
        rescueOnce();
    }
}

void onTerminate() {
    if (switchOffOnce()) {
        say("varmolt: internal error (an exception nothing took); the card is switched off\n");
        rescueOnce();
    }
    if (previousTerminate) previousTerminate();
    std::abort();
}

void handle(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
}

}  // namespace

LastResort::LastResort(Host& host, std::function<void()> switchOff) {
    action = new std::function<void()>(std::move(switchOff));
    stoppedHost = &host;
    switchedOff = false;
    stopsAsked = 0;
    if (!installedOnce) {
        installedOnce = true;
        std::atexit(onExit);
    }
    previousTerminate = std::set_terminate(onTerminate);
    struct sigaction hangUp {};
    hangUpIgnored = ::sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler == SIG_IGN;
    for (int sig : stopSignals)
        if (sig != SIGHUP || !hangUpIgnored) handle(sig, onStopSignal);
    for (int sig : fatalSignals) handle(sig, onFatalSignal);
    handleBusFaults();
}

LastResort::~LastResort() {
    for (int sig : stopSignals)
        if (sig != SIGHUP || !hangUpIgnored) handle(sig, SIG_DFL);
    for (int sig : fatalSignals) handle(sig, SIG_DFL);
    if (busFaultMender.load()) handleBusFaults();
    std::set_terminate(previousTerminate);
    stoppedHost = nullptr;
    std::function<void()>* old = action;
    action = nullptr;
    delete old;
    delete rescueAction;
    rescueAction = nullptr;
}

void LastResort::setRescue(std::function<void()> rescue) {
    delete rescueAction;
    rescueAction = rescue ? new std::function<void()>(std::move(rescue)) : nullptr;
}

void LastResort::switchOff() noexcept { switchOffOnce(); }

void setBusFaultMender(bool (*mend)(void* address)) {
    busFaultMender.store(mend);
    if (!action) handleBusFaults();
}

}  // namespace platform
