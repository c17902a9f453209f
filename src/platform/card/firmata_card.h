#pragma once
// An Arduino-type board with the stock Firmata firmware as the interface
// card, on a serial line: --card firmata:DEVICE[@BAUD][,map=FILE].

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/card/card_backends.h"
#include "platform/devices/card.h"
#include "platform/host/host.h"

namespace platform {

struct FirmataOptions {
    std::string device;   // "" the board answering among the USB serial ports
    int baud = 57600;     // the stock firmware's speed
    std::string mapFile;  // "" the standard map
    // How long the board may take to answer after the line opens (an Uno
    // resets then and boots in about two seconds).
    double answerSeconds = 6;
    bool operator==(const FirmataOptions&) const = default;
};

// "DEVICE[@BAUD][,map=FILE]", the part after "firmata:"; without
// `deviceNeeded` the device may be left out ("" in the options: the board is
// looked for among the USB serial ports). Nothing and a message when it is
// not that.
std::optional<FirmataOptions> parseFirmataSpec(const std::string& spec, std::string& error, bool deviceNeeded = true);

// A card on the board, set up and ready: the firmware answered, the map fits
// the board, the pins have their modes and the inputs are reported. Throws
// FatalError with one line naming the device and what to do when not.
//
// The line is read on a thread of the card's own, which wakes the host
// (onNews) when an input changed, so a read answers at once from what the
// board reported last and a waiting host needs no polling. The outputs go off (digital 0,
// PWM 0) when the device is destroyed, before the line closes. A board that
// goes away while running is reported once on stderr and as the card's
// fault; the card then answers with the inputs last seen.
// emergencyOff is one write(2) of the switch-off messages.
std::unique_ptr<CardDevice> openFirmataCard(const FirmataOptions& options);

// Several boards answered the search and none is the one chosen before: the
// message names them; `boards` their names, for a question.
struct SeveralBoards : FatalError {
    SeveralBoards(const std::string& message, std::vector<std::string> names)
        : FatalError(message), boards(std::move(names)) {}
    std::vector<std::string> boards;
};

// The question among them: a line a board ("A: ttyACM0, nummer 7583..."),
// answered with its letter.
std::vector<std::string> boardQuestion(const std::vector<std::string>& boards);
// The board chosen is remembered for this user on this machine (in the
// folder of the window's own settings) and taken at once the next time it
// is among those that answer.
std::filesystem::path chosenBoardFile();
void rememberBoard(const std::string& name);

// The card while the teacher chooses among several boards: the virtual card
// (inputs settable, the fault "kies een bord") until a board is chosen; once
// chosen, the board set up with the outputs written meanwhile, and the card
// is that board. None chosen, or one that cannot be set up: the virtual card
// for the rest of the run, as after any other start-up failure.
class BoardChooser final : public CardDevice {
public:
    explicit BoardChooser(FirmataOptions options) : options_(std::move(options)) {}
    // Sets the board up and remembers it; "" when done, else the message.
    std::string choose(const std::string& device);
    void chooseNone() { answered_ = none_ = true; }
    // A board was chosen and is the card, or none was (the virtual card).
    bool settled() const { return board_ || none_; }

    uint8_t read(CardPort port, int address) override { return now().read(port, address); }
    void write(CardPort port, int address, uint8_t value) override;
    bool acceptsInputs() const override { return !board_; }
    void setInputs(uint8_t digital, uint8_t analog) override { virtual_.setInputs(digital, analog); }
    void service(double now) override {
        if (board_) board_->service(now);
    }
    double pollWithin() const override { return board_ ? board_->pollWithin() : noPolling; }
    std::string_view fault() const override {
        if (board_) return board_->fault();
        return answered_ ? "" : "kies een bord";
    }
    bool connected() const override { return !board_ || board_->connected(); }
    void onNews(std::function<void()> news) override;
    void emergencyOff() noexcept override {
        if (board_) board_->emergencyOff();
    }

private:
    CardDevice& now() { return board_ ? *board_ : virtual_; }

    FirmataOptions options_;
    bool answered_ = false, none_ = false;
    VirtualCard virtual_;
    std::unique_ptr<CardDevice> board_;
    std::function<void()> news_;
    std::vector<std::pair<CardPort, std::pair<int, uint8_t>>> written_;  // the last write to each port
};

// What a window says when the board could not be used (the FatalError's
// message of openFirmataCard): the lines of a notice in Dutch, the problem
// and what to do, ending on the virtual card the program goes on with.
std::vector<std::string> boardNotice(const std::string& message);

}  // namespace platform
