#pragma once
// The interface card's two I/O ports. The program names which of the card's
// ports it means and at which address the settings put it; a backend answers.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Host;

enum class CardPort { Digital, Analog };

struct Card {
    virtual ~Card() = default;
    virtual uint8_t read(CardPort port, int address) = 0;
    virtual void write(CardPort port, int address, uint8_t value) = 0;
    // Why the card will not use this port address, or "" when it will. A
    // real card refuses the PC's own ports (and never touches them); the
    // virtual card takes any number the settings file can hold.
    virtual std::string refusedPort(int) const { return ""; }
};

// An in-memory card: the inputs are set by a script or by keys in the window,
// every write is traced as "out ADDRESS BYTE".
struct VirtualCard : Card {
    explicit VirtualCard(Host& host) : host(host) {}
    uint8_t read(CardPort port, int address) override;
    void write(CardPort port, int address, uint8_t value) override;
    void setInputs(uint8_t digital, uint8_t analog) { digitalIn = digital; analogIn = analog; }

    Host& host;
    uint8_t digitalIn = 0, analogIn = 0;
    uint8_t digitalOut = 0, analogOut = 0;
    uint8_t lastDigitalRead = 0, lastAnalogRead = 0;
};

// A real card through /dev/port (or another file given); only the two
// addresses the program names are ever touched, and never one that
// refusedCardPort refuses (a read of it gives 0xFF, a write is dropped). Throws FatalError with a
// clear message when the device cannot be opened.
std::unique_ptr<Card> openDevPortCard(Host& host, const std::string& path);

}  // namespace platform
