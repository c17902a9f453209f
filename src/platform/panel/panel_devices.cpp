/*
 * Sits between the program and its card and printer port, noting what passes while handing each
 * call on to the real device. The panel reads those notes through the state function of its source
 * and sends the user's changes back through apply. The two functions share a small cache, so that
 * polling the panel often does not query the printer or rebuild the lines each time.
 */
#include "platform/panel/panel_devices.h"

#include <memory>

#include "platform/host.h"
#include "platform/panel/panel_layout.h"

namespace platform::panel {

uint8_t WatchedCard::read(CardPort port, int address) {
    const uint8_t value = card.read(port, address);
    if (port == CardPort::Digital) {
        seen.digitalIn = value;
        seen.digitalPort = address;
    } else {
        seen.analogIn = value;
        seen.analogPort = address;
    }
    return value;
}

void WatchedCard::write(CardPort port, int address, uint8_t value) {
    written = true;
    if (port == CardPort::Digital) {
        seen.digitalOut = value;
        seen.digitalPort = address;
    } else {
        seen.analogOut = value;
        seen.analogPort = address;
    }
    card.write(port, address, value);
}

int WatchedLpt::status() {
    lastStatus = lpt.status();
    return lastStatus;
}

void WatchedLpt::write(std::string_view bytes) {
    log.write(bytes, host.backend().now());
    lpt.write(bytes);
}

void WatchedLpt::flush() {
    log.endPrintout();
    lpt.flush();
}

// The returned functions hold references to host, card and lpt and the bare virtualCard pointer,
// so all of these must outlive the source.
PanelSource devicePanel(Host& host, WatchedCard& card, VirtualCard* virtualCard, WatchedLpt& lpt) {
    constexpr double statusInterval = 0.5;
    struct Cache {
        double statusAt = -1;
        bool ready = true;
        // The log's version starts at 0, so this value makes the first call of state fetch the
        // lines.
        uint64_t linesVersion = ~uint64_t(0);
        std::vector<std::string> lines;
    };
    // Shared ownership keeps the cache alive after this function returns, for as long as either
    // lambda exists.
    auto cache = std::make_shared<Cache>();
    PanelSource source;
    source.state = [&host, &card, virtualCard, &lpt, cache] {
        PanelState s;
        s.card = card.seen;
        s.card.inputsEditable = virtualCard != nullptr;
        if (virtualCard) {
            // The inputs as they are set, read by the program or not yet.
            s.card.digitalIn = virtualCard->digitalIn;
            s.card.analogIn = virtualCard->analogIn;
        }
        const double t = host.backend().now();
        if (cache->statusAt < 0 || t - cache->statusAt >= statusInterval) {
            // Asks the inner port, not the wrapper, so that lastStatus keeps the answer to the
            // last call made through the wrapper.
            cache->ready = lpt.lpt.status() == Lpt::ready;
            cache->statusAt = t;
        }
        s.lpt.ready = cache->ready;
        s.lpt.forcedBusy = lpt.lpt.forcedBusy;
        if (lpt.log.version() != cache->linesVersion) {
            cache->lines = lpt.log.last(lptLinesShown);
            cache->linesVersion = lpt.log.version();
        }
        s.lpt.lines = cache->lines;
        return s;
    };
    source.apply = [virtualCard, &lpt, cache](const PanelChange& change) {
        if (change.inputs && virtualCard) virtualCard->setInputs(change.inputs->digital, change.inputs->analog);
        if (change.toggleLptBusy) {
            lpt.lpt.forcedBusy = !lpt.lpt.forcedBusy;
            // Makes the cached status stale, so the next state shows the switch at once instead of
            // up to half a second later.
            cache->statusAt = -1;
        }
    };
    return source;
}

}  // namespace platform::panel
