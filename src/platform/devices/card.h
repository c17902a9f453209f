#pragma once
// The interface card's two I/O ports. The program names which of the card's
// ports it means and at which address the settings put it.
//
// A backend (CardDevice) does the raw I/O and nothing else. The program sees
// the card through the one wrapper, Card: every read services the host (so
// a screen that only waits for the card keeps the window alive and sees Esc),
// every write and every input that changed is traced, and the state a panel
// draws is kept in one record.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class Host;

enum class CardPort { Digital, Analog };

struct CardDevice {
    // Idle waits without a bound: the device needs no polling of its own.
    static constexpr double noPolling = 1e9;

    virtual ~CardDevice() = default;
    virtual uint8_t read(CardPort port, int address) = 0;
    virtual void write(CardPort port, int address, uint8_t value) = 0;
    // Why the card will not use this port address, or "" when it will. A
    // real card refuses the PC's own ports (and never touches them); the
    // virtual card takes any number the settings file can hold.
    virtual std::string refusedPort(int) const { return ""; }
    // Called at every poll of the host, whatever the program reads (a board
    // that streams its changes reads its line here). `now`: seconds since
    // the start.
    virtual void service(double) {}
    // The host never idles longer than this between two polls: a real card's
    // inputs change without anything to wake the host.
    virtual double pollWithin() const { return noPolling; }
    // A device that went away (a board unplugged) is not connected; the
    // fault says so in a few words for the window.
    virtual bool connected() const { return true; }
    virtual std::string_view fault() const { return {}; }
    // An in-memory card: the host side (a script, keys or a panel in the
    // window) sets its inputs. A real card's inputs are read only.
    virtual bool acceptsInputs() const { return false; }
    virtual void setInputs(uint8_t, uint8_t) {}
    // A device whose inputs come in on their own (a board that reports its
    // changes) calls `news` from any thread when they changed, so that a
    // waiting host wakes at once; an empty function stops the calls.
    virtual void onNews(std::function<void()>) {}
    // Every output off with nothing but write(2) calls on bytes made ready
    // beforehand: for a signal handler, where switchOffNow may not run. A
    // device whose outputs need no such care does nothing.
    virtual void emergencyOff() noexcept {}
};

// What a panel draws of the card, kept by the wrapper. `version` moves at
// every change: a panel redraws when it differs from the one it drew.
struct CardState {
    uint8_t digitalOut = 0, analogOut = 0;      // the last bytes the program wrote
    uint8_t digitalIn = 0, analogIn = 0;        // the inputs: as set (virtual card), as last read (real)
    uint8_t digitalSeen = 0, analogSeen = 0;    // the inputs as the program last read them
    int digitalAddress = 0, analogAddress = 0;  // the addresses the program last named
    bool written = false;                       // the program has written to the card
    bool inputsSettable = false;                // the host side may set the inputs
    bool connected = true;
    std::string fault;  // "" while all is well
    uint64_t version = 0;
};

class Card {
public:
    // Services `device` at every poll of `host` while the wrapper lives.
    Card(Host& host, CardDevice& device);
    ~Card();
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

    // The program's reads and writes. A read that returns another value than
    // the last read of that port traces "in ADDRESS VALUE"; every read then
    // polls the host. A write traces "out ADDRESS VALUE" (unless the card
    // refuses the address).
    uint8_t read(CardPort port, int address);
    void write(CardPort port, int address, uint8_t value);

    // The host side sets a virtual card's inputs; false (and nothing done)
    // on a real card.
    bool setInputs(uint8_t digital, uint8_t analog);

    // Why the card will not use this port address, or "" when it will; a
    // write to a refused address is dropped, untraced.
    std::string refusedPort(int address) const { return device_.refusedPort(address); }

    // Where the program's settings put the two ports now (main hands over a
    // function of the settings); without one, the addresses last named.
    void useAddresses(std::function<std::pair<int, int>()> addresses) { addresses_ = std::move(addresses); }

    // Digital 0, then analog 0, at the addresses in use, straight to the
    // device and traced: the way out of every run, normal or not, without
    // the program's help. Nothing when the program never wrote to the card
    // and both addresses are 0 (the settings were never read). Never throws;
    // not for a signal handler (it traces and may allocate).
    void switchOffNow() noexcept;
    // Ctrl+Z: the outputs off as switchOffNow does, while the process is
    // stopped, and then back as the program last wrote them; both traced
    // (the lines "stopped" and "continued" around the writes).
    void switchOffForAWhile() noexcept;
    void putBack() noexcept;
    // The addresses the settings give now, or those last named.
    std::pair<int, int> addressesInUse() const noexcept;

    const CardState& state() const { return state_; }

private:
    void put(CardPort port, int address, uint8_t value);
    void service(double now);

    Host& host_;
    CardDevice& device_;
    int hook_;
    std::function<std::pair<int, int>()> addresses_;
    CardState state_;
    CardState beforeStop_;  // the outputs switchOffForAWhile switched off
};

}  // namespace platform
