#pragma once
// A simulated Arduino Uno running a firmware image (the stock StandardFirmata
// in the tests) under simavr, with its serial line 0 on a pseudo-terminal.
// The simulation runs on its own thread, held to the wall clock so that the
// firmware's timing is a real board's. A test sets input pins and the ADC
// voltages and watches the output pins and PWM duty cycles.
//
// Pins are the board's numbers: D0-D13 are 0-13, A0-A5 are 14-19.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace simboard {

using Clock = std::chrono::steady_clock;

// The output registers the tests look at, copied after every slice of cycles
// once they have held for a few µs (not in the middle of a two-write change).
struct Outputs {
    uint8_t portB = 0, ddrB = 0, portC = 0, ddrC = 0, portD = 0, ddrD = 0;
    uint8_t tccr0a = 0, ocr0a = 0, ocr0b = 0;
    uint8_t tccr1a = 0, ocr1a = 0, ocr1b = 0;
    uint8_t tccr2a = 0, ocr2a = 0, ocr2b = 0;
    bool operator==(const Outputs&) const = default;

    // The level the board drives on a pin: high only when it is an output
    // driven high (a PWM pin counts as high while its duty cycle is not 0).
    bool high(int pin) const;
    // The PWM duty cycle (0-255) on a PWM pin: the compare value while the
    // timer drives the pin, else 0 or 255 as the pin is driven.
    int duty(int pin) const;
};

struct OutputChange {
    Clock::time_point when;
    Outputs outputs;
};

class Board {
public:
    // Loads the image and starts the simulation; nothing and a message on failure.
    static std::unique_ptr<Board> start(const std::string& hexPath, std::string& error);
    ~Board();

    // The serial line's device, to hand to the program.
    const std::string& pty() const { return pty_; }

    void setPin(int pin, bool high);
    void setAnalog(int channel, int millivolts);

    Outputs outputs() const;
    // Waits (wall clock) until the outputs meet the condition; false on time-out.
    bool waitFor(const std::function<bool(const Outputs&)>& condition, double seconds) const;
    // Every change of the outputs since the last call, with its wall time.
    std::vector<OutputChange> takeChanges();
    // When the last input change was put on the pins (wall time).
    Clock::time_point lastInputAt() const;
    // Simulated seconds since the start.
    double seconds() const;

    // Every byte the board received on its serial line since the start.
    std::vector<uint8_t> received() const;

    // The reset button: the firmware boots again (outputs off, reporting off)
    // and announces itself.
    void reset();

    // Stops the simulation and closes its side of the serial line, as an
    // unplugged board would.
    void unplug();

private:
    Board() = default;
    void run();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string pty_;
};

// Starts a program beside a board, standard input from /dev/null and its
// output and errors into the files named ("" for /dev/null). It does not get
// the board's side of the serial line, which simavr leaves inheritable: the
// board could not go away while the program held it. The pid, or -1.
pid_t spawnBeside(const std::vector<std::string>& args, const std::string& out = "", const std::string& err = "");

}  // namespace simboard
