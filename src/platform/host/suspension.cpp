#include "platform/host/suspension.h"

#include <csignal>

#include "platform/host/host.h"

namespace platform {

namespace {

Host* suspendedHost = nullptr;

void onSuspendSignal(int) {
    if (suspendedHost) suspendedHost->requestSuspend();
}

void handleSuspend(void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTSTP, &sa, nullptr);
}

// Stops the process as SIGTSTP itself would; returns once it is continued.
void stopHere() {
    handleSuspend(SIG_DFL);
    std::raise(SIGTSTP);
    handleSuspend(onSuspendSignal);
}

}  // namespace

Suspension::Suspension(Host& host, std::function<void()> switchOff, std::function<void()> putBack) : host_(host) {
    host.onSuspend([off = std::move(switchOff), back = std::move(putBack)] {
        off();
        stopHere();
        back();
    });
    suspendedHost = &host;
    // A program started with the stop ignored (as a shell without job
    // control starts one) keeps it ignored.
    struct sigaction old {};
    if (::sigaction(SIGTSTP, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
    handleSuspend(onSuspendSignal);
}

Suspension::~Suspension() {
    struct sigaction old {};
    if (::sigaction(SIGTSTP, nullptr, &old) == 0 && old.sa_handler == onSuspendSignal) handleSuspend(SIG_DFL);
    suspendedHost = nullptr;
    host_.onSuspend({});
}

}  // namespace platform
