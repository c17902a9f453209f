/*
 * Runs an ATmega328P under simavr on a thread of its own and lets other threads steer and watch it
 * through Board. Inputs travel as functions in a queue that run() empties between slices of
 * cycles; output registers travel back as snapshots, published under the same mutex once they hold
 * still. One condition variable serves both ways: it wakes run() for a queued input and waitFor()
 * for a new output. start() finishes all set-up before the thread exists, and unplug() joins that
 * thread before it frees the simulator.
 */
#include "sim_board.h"

#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <utility>

extern "C" {
#include <avr_adc.h>
#include <avr_ioport.h>
#include <avr_uart.h>
#include <sim_avr.h>
#include <sim_hex.h>
#include <uart_pty.h>
}

namespace simboard {

namespace {

constexpr uint32_t frequency = 16000000;
// Cycles run between two looks at the outputs and the queued inputs: 50 µs.
constexpr uint64_t slice = 800;
// How long a new output state must hold before it counts: 10 µs. The
// firmware changes some outputs in two writes (a PWM pin's compare output is
// switched on before its new compare value is written, so for a few cycles
// the pin runs at the value before); a look that falls between the two must
// not see a state the board never settled in.
constexpr uint64_t settle = 160;

// Register addresses in the data space of the ATmega328P.
enum : uint16_t {
    PINB = 0x23,
    DDRB = 0x24,
    PORTB = 0x25,
    DDRC = 0x27,
    PORTC = 0x28,
    DDRD = 0x2A,
    PORTD = 0x2B,
    TCCR0A = 0x44,
    OCR0A = 0x47,
    OCR0B = 0x48,
    TCCR1A = 0x80,
    // Timer 1 compares 16 bits; only the low bytes are read, enough for a duty cycle of 0-255.
    OCR1AL = 0x88,
    OCR1BL = 0x8A,
    TCCR2A = 0xB0,
    OCR2A = 0xB3,
    OCR2B = 0xB4,
};

// Where a board pin is: its port letter and bit.
bool locate(int pin, char& port, int& bit) {
    // Pin 13 gives port B bit 5, pin 14 port C bit 0. Any other number leaves port and bit
    // untouched, so callers check the result first.
    if (pin >= 0 && pin <= 7) {
        port = 'D';
        bit = pin;
        return true;
    }
    if (pin >= 8 && pin <= 13) {
        port = 'B';
        bit = pin - 8;
        return true;
    }
    if (pin >= 14 && pin <= 19) {
        port = 'C';
        bit = pin - 14;
        return true;
    }
    return false;
}

// Reads the simulator's memory without a lock, so it may run only on the simulation's thread or
// before that thread starts.
Outputs snapshot(const avr_t* avr) {
    const uint8_t* d = avr->data;
    Outputs o;
    o.portB = d[PORTB];
    o.ddrB = d[DDRB];
    o.portC = d[PORTC];
    o.ddrC = d[DDRC];
    o.portD = d[PORTD];
    o.ddrD = d[DDRD];
    o.tccr0a = d[TCCR0A];
    o.ocr0a = d[OCR0A];
    o.ocr0b = d[OCR0B];
    o.tccr1a = d[TCCR1A];
    o.ocr1a = d[OCR1AL];
    o.ocr1b = d[OCR1BL];
    o.tccr2a = d[TCCR2A];
    o.ocr2a = d[OCR2A];
    o.ocr2b = d[OCR2B];
    return o;
}

}  // namespace

bool Outputs::high(int pin) const {
    // The timer can drive a pin whose port bit is 0, so the duty cycle is asked first; pins
    // without PWM give 0 here and fall through to the port registers.
    if (duty(pin) > 0) return true;
    char port = 0;
    int bit = 0;
    if (!locate(pin, port, bit)) return false;
    const uint8_t out = port == 'B' ? portB : port == 'C' ? portC : portD;
    const uint8_t dir = port == 'B' ? ddrB : port == 'C' ? ddrC : ddrD;
    return (dir >> bit & 1) && (out >> bit & 1);
}

int Outputs::duty(int pin) const {
    // The timer's compare output drives the pin while its COM bit is set.
    struct Pwm {
        int pin;
        const uint8_t Outputs::*control;
        int comBit;
        const uint8_t Outputs::*compare;
    };
    // Each row holds the pin, its timer's control register, the COM bit that connects the pin, and
    // the compare register. Channel A uses bit 7, channel B bit 5.
    static const Pwm pwms[] = {
        {3, &Outputs::tccr2a, 5, &Outputs::ocr2b},  {5, &Outputs::tccr0a, 5, &Outputs::ocr0b},
        {6, &Outputs::tccr0a, 7, &Outputs::ocr0a},  {9, &Outputs::tccr1a, 7, &Outputs::ocr1a},
        {10, &Outputs::tccr1a, 5, &Outputs::ocr1b}, {11, &Outputs::tccr2a, 7, &Outputs::ocr2a},
    };
    for (const auto& p : pwms) {
        if (p.pin != pin) continue;
        // With tccr1a at 0x21, bit 5 is set and pin 10 reports ocr1b; with 0x01 the timer has let
        // go of it and the port bits decide.
        if (this->*p.control >> p.comBit & 1) return this->*p.compare;
        char port = 0;
        int bit = 0;
        // The result needs no check: the pins in the table are all on ports B and D.
        locate(pin, port, bit);
        const uint8_t out = port == 'B' ? portB : portD;
        const uint8_t dir = port == 'B' ? ddrB : ddrD;
        return (dir >> bit & 1) && (out >> bit & 1) ? 255 : 0;
    }
    return 0;
}

struct Board::Impl {
    avr_t* avr = nullptr;
    uart_pty_t pty{};
    std::thread thread;
    std::atomic<bool> stop{false};
    // Plain, unlike stop: only unplug() uses it, without a lock, so calls to unplug() must not
    // overlap.
    bool stopped = false;

    // Guards the members from here down to cycle; Board's const methods lock it too.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;  // outputs changed, or an input was queued
    std::deque<std::function<void(avr_t*)>> inputs;
    Outputs outputs;
    std::vector<OutputChange> changes;
    Clock::time_point lastInput;
    // Copy of the simulator's own counter, made once a slice, so that seconds() need not read the
    // running one.
    uint64_t cycle = 0;
    // Its own lock: the line's bytes come in on the simulation's thread
    // and on the line's, at any point of a slice.
    mutable std::mutex receivedMutex;
    std::vector<uint8_t> received;
};

std::unique_ptr<Board> Board::start(const std::string& hexPath, std::string& error) {
    ihex_chunk_p chunks = nullptr;
    const int count = read_ihex_chunks(hexPath.c_str(), &chunks);
    if (count <= 0) {
        error = "cannot read the firmware image " + hexPath;
        return nullptr;
    }
    std::unique_ptr<Board> board(new Board);
    // Impl stays at one heap address, because the serial callback keeps a pointer to it.
    board->impl_ = std::make_unique<Impl>();
    Impl& s = *board->impl_;
    s.avr = avr_make_mcu_by_name("atmega328p");
    if (!s.avr) {
        free_ihex_chunks(chunks);
        error = "simavr has no atmega328p";
        return nullptr;
    }
    avr_init(s.avr);
    s.avr->frequency = frequency;
    s.avr->vcc = s.avr->avcc = s.avr->aref = 5000;
    for (int i = 0; i < count; ++i) {
        // flashend is the last address, not the size: with 0x7FFF, a chunk of 0x100 bytes at
        // 0x7F00 just fits. A chunk reaching further is not copied.
        if (chunks[i].baseaddr + chunks[i].size <= s.avr->flashend + 1u)
            std::memcpy(s.avr->flash + chunks[i].baseaddr, chunks[i].data, chunks[i].size);
    }
    s.avr->pc = chunks[0].baseaddr;
    s.avr->codeend = s.avr->flashend;
    free_ihex_chunks(chunks);

    uart_pty_init(s.avr, &s.pty);
    uart_pty_connect(&s.pty, '0');
    avr_irq_register_notify(
        avr_io_getirq(s.avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_INPUT),
        [](avr_irq_t*, uint32_t value, void* param) {
            auto& impl = *static_cast<Impl*>(param);
            std::lock_guard lock(impl.receivedMutex);
            impl.received.push_back(uint8_t(value));
        },
        &s);
    board->pty_ = s.pty.port[0].slavename;
    // Gives outputs() an answer, and run() something to compare with, before the first slice.
    s.outputs = snapshot(s.avr);
    s.thread = std::thread([b = board.get()] { b->run(); });
    return board;
}

void Board::run() {
    Impl& s = *impl_;
    const auto start = Clock::now();
    // False once the processor is done or has crashed; run() then ends, and the outputs last
    // published stay readable.
    auto runFor = [&](uint64_t cycles) {
        const uint64_t end = s.avr->cycle + cycles;
        while (s.avr->cycle < end) {
            const int state = avr_run(s.avr);
            if (state == cpu_Done || state == cpu_Crashed) return false;
        }
        return true;
    };
    while (!s.stop.load()) {
        if (!runFor(slice)) return;
        // Only this thread writes s.outputs: it reads it without the lock.
        Outputs now = snapshot(s.avr);
        // Looks again until two looks 160 cycles apart agree. If D10 goes from 0 to 5 past a stale
        // 128, the looks give 128, 5, 5 and only 5 is published. A flicker that returns to the
        // published state ends the loop and records nothing.
        while (!(now == s.outputs)) {
            if (!runFor(settle)) return;
            const Outputs later = snapshot(s.avr);
            if (later == now) break;
            now = later;
        }
        // Taken only now, so that callers are not held up while cycles run.
        std::unique_lock lock(s.mutex);
        s.cycle = s.avr->cycle;
        // The snapshot was taken before these inputs, so an output they cause shows in a later
        // slice. Inputs queued together are applied with no cycles between them: firmware polling
        // a pin sees only the last level.
        while (!s.inputs.empty()) {
            s.inputs.front()(s.avr);
            s.inputs.pop_front();
            s.lastInput = Clock::now();
        }
        if (!(now == s.outputs)) {
            s.outputs = now;
            s.changes.push_back({Clock::now(), now});
            s.changed.notify_all();
        }
        // Held to the wall clock; an input queued meanwhile wakes it.
        const auto due = start + std::chrono::nanoseconds(s.avr->cycle * 1000000000ull / frequency);
        // Waiting releases the mutex, which lets callers queue inputs and read outputs. The
        // predicate ignores wake-ups meant for waitFor(). A simulation that is behind does not
        // wait.
        if (due > Clock::now()) s.changed.wait_until(lock, due, [&] { return !s.inputs.empty() || s.stop.load(); });
    }
}

Board::~Board() { unplug(); }

void Board::unplug() {
    // The destructor comes here again after an explicit unplug(), and must not join or free twice.
    if (!impl_ || impl_->stopped) return;
    impl_->stopped = true;
    {
        // Under the lock, stop cannot change between run()'s check of it and its going to sleep,
        // where the notification would be missed.
        std::lock_guard lock(impl_->mutex);
        impl_->stop = true;
    }
    impl_->changed.notify_all();
    if (impl_->thread.joinable()) impl_->thread.join();
    // Not uart_pty_stop: it ends the line's thread with SIGINT, which ends
    // the whole process (or, handled, leaves the thread looping).
    pthread_cancel(impl_->pty.thread);
    // The line's thread must be gone before its descriptors are closed and the simulator it feeds
    // is freed.
    pthread_join(impl_->pty.thread, nullptr);
    for (auto& port : impl_->pty.port)
        if (port.s) ::close(port.s);
    avr_terminate(impl_->avr);
}

void Board::setPin(int pin, bool high) {
    char port = 0;
    int bit = 0;
    if (!locate(pin, port, bit)) return;
    std::lock_guard lock(impl_->mutex);
    // Captured by value: the function runs on the simulation's thread, after this call has
    // returned.
    impl_->inputs.push_back([port, bit, high](avr_t* avr) {
        avr_raise_irq(avr_io_getirq(avr, AVR_IOCTL_IOPORT_GETIRQ(port), bit), high ? 1 : 0);
    });
    impl_->changed.notify_all();
}

// Counts ADC channels, not board pins: A2 is channel 2 here but pin 16 in setPin().
void Board::setAnalog(int channel, int millivolts) {
    std::lock_guard lock(impl_->mutex);
    impl_->inputs.push_back([channel, millivolts](avr_t* avr) {
        avr_raise_irq(avr_io_getirq(avr, AVR_IOCTL_ADC_GETIRQ, ADC_IRQ_ADC0 + channel), millivolts);
    });
    impl_->changed.notify_all();
}

// Returns a copy and keeps the bytes, unlike takeChanges(), which empties its list.
std::vector<uint8_t> Board::received() const {
    std::lock_guard lock(impl_->receivedMutex);
    return impl_->received;
}

void Board::reset() {
    std::lock_guard lock(impl_->mutex);
    // Queued like an input, so it follows inputs queued earlier and also moves lastInputAt().
    impl_->inputs.push_back([](avr_t* avr) { avr_reset(avr); });
    impl_->changed.notify_all();
}

Outputs Board::outputs() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->outputs;
}

bool Board::waitFor(const std::function<bool(const Outputs&)>& condition, double seconds) const {
    std::unique_lock lock(impl_->mutex);
    // The condition runs with the mutex held, so it must not call Board's locking methods. It sees
    // the newest outputs only; states passed between two wake-ups are in takeChanges().
    return impl_->changed.wait_for(lock, std::chrono::duration<double>(seconds),
                                   [&] { return condition(impl_->outputs); });
}

std::vector<OutputChange> Board::takeChanges() {
    std::lock_guard lock(impl_->mutex);
    return std::exchange(impl_->changes, {});
}

Clock::time_point Board::lastInputAt() const {
    std::lock_guard lock(impl_->mutex);
    // The clock's epoch until a first input has been applied.
    return impl_->lastInput;
}

double Board::seconds() const {
    std::lock_guard lock(impl_->mutex);
    return double(impl_->cycle) / frequency;
}

pid_t spawnBeside(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    // posix_spawn wants writable strings, and argv points into this copy, so it must outlive the
    // call. args needs at least the program's path, as PATH is not searched.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!err.empty()) posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order added, so this comes after the redirections and leaves the
    // child just descriptors 0 to 2.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace simboard
