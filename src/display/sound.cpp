/*
 * Hands sound, timing and key requests to the host.
 */
#include "display/display.h"

namespace display {

void tone(Display& d, double hz, double ticks) { d.host->tone(hz, ticks); }

void beep(Display& d) { d.host->beep(); }

double clock(Display& d) { return d.host->clock(); }

void pause(Display& d, double seconds) {
    d.host->pause(seconds);
    // Reads at most one key, and only when one waits.
    if (d.host->keysWaiting() > 0) d.host->readKey();
}

OnceASecond::OnceASecond(Display& d, std::function<void()> handler) : d_(d) {
    d.host->setOnceASecond(std::move(handler));
}

// An empty function replaces the handler when this object ends.
OnceASecond::~OnceASecond() { d_.host->setOnceASecond({}); }

std::string inkey(Display& d) { return d.host->readKey(); }

}  // namespace display
