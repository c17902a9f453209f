#pragma once
// The card and the printer port as the program uses them, watched for the
// panel: every transfer passes through to the backend, and what the panel
// shows of it is remembered on the way.

#include <cstdint>
#include <string_view>

#include "platform/card.h"
#include "platform/lpt.h"
#include "platform/panel/lpt_log.h"
#include "platform/panel/panel_source.h"

namespace platform::panel {

struct WatchedCard : Card {
    explicit WatchedCard(Card& card) : card(card) {}
    uint8_t read(CardPort port, int address) override;
    void write(CardPort port, int address, uint8_t value) override;
    std::string refusedPort(int address) const override { return card.refusedPort(address); }

    Card& card;
    bool written = false;  // the program wrote to the card at least once
    CardPanel seen;        // the last bytes read and written, and their addresses
};

struct WatchedLpt : Lpt {
    WatchedLpt(Host& host, Lpt& lpt) : host(host), lpt(lpt) {}
    int status() override;
    void write(std::string_view bytes) override;
    void flush() override;

    Host& host;
    Lpt& lpt;
    LptLog log;
    int lastStatus = -1;  // the status the program last read, -1 before
};

// The panel over the watched devices. `virtualCard` (or nullptr for a real
// card) takes the inputs set on the panel; the printer button makes `lpt`
// busy or ready again. A printer device or queue is asked for its status at
// most twice a second.
PanelSource devicePanel(Host& host, WatchedCard& card, VirtualCard* virtualCard, WatchedLpt& lpt);

}  // namespace platform::panel
