#include "display/display.h"

namespace display {

void tone(Display& d, double hz, double ticks) { d.host->tone(hz, ticks); }

void beep(Display& d) { d.host->beep(); }

double clock(Display& d) { return d.host->clock(); }

void pause(Display& d, double seconds) {
    d.host->pause(seconds);
    if (d.host->keysWaiting() > 0) d.host->readKey();
}

void onceASecond(Display& d, std::function<void()> handler) { d.host->setOnceASecond(std::move(handler)); }

void onceASecondOff(Display& d) { d.host->setOnceASecond({}); }

std::string inkey(Display& d) { return d.host->readKey(); }

}  // namespace display
