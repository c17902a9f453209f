#include "platform/card/firmata_card.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/card/firmata_codec.h"
#include "platform/card/firmata_pin_map.h"
#include "platform/card/serial_line.h"
#include "platform/files/drives.h"
#include "platform/host/host.h"
#include "platform/text/visible_text.h"

namespace platform {

namespace fm = firmata;

namespace {

using Clock = std::chrono::steady_clock;

// The analog input is reported this often (milliseconds): a wait for a
// voltage sees it within that, and the line carries 300 bytes a second.
constexpr unsigned samplingMs = 10;
// How often the version is asked while the board boots.
constexpr double askEverySeconds = 0.5;
// How long the board may take to answer the queries after the version, and
// to report the inputs once they are switched on.
constexpr double queryAnswerSeconds = 3;
constexpr double firstReportSeconds = 1;
// How long the way out waits for the board to confirm the outputs are off.
constexpr double confirmOffSeconds = 1;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

class Board final : public CardDevice {
public:
    Board(std::string device, std::unique_ptr<SerialLine> line) : device_(std::move(device)), line_(std::move(line)) {}

    ~Board() override {
        if (reader_.joinable()) {
            [[maybe_unused]] const ssize_t n = ::write(stopWrite_, "x", 1);
            reader_.join();
            ::close(stopRead_);
            ::close(stopWrite_);
        }
        if (lost_ || !wired_) return;
        line_->write(offBytes_);
        if (!answers([](const fm::Message& m) { return std::holds_alternative<fm::ProtocolVersion>(m); },
                     confirmOffSeconds, fm::versionQuery(), false))
            sayOnStderr("the board on " + device_ + " did not confirm that its outputs are off");
    }

    // Start-up: the firmware answers, the map fits the board, the pins are
    // set and the inputs' first reports are in.
    void setUp(const fm::PinMap& map, double answerSeconds) {
        line_->discardInput();
        std::optional<fm::ProtocolVersion> version;
        auto isVersion = [&](const fm::Message& m) {
            if (auto* v = std::get_if<fm::ProtocolVersion>(&m)) version = *v;
            return version.has_value();
        };
        if (!answers(isVersion, answerSeconds, fm::versionQuery(), true))
            fail("no Firmata answer from " + device_ + " within " + seconds(answerSeconds) +
                 ": is StandardFirmata on the board? (Arduino IDE: File > Examples > Firmata > StandardFirmata, "
                 "then Upload)");
        if (version->major != 2)
            fail("the board on " + device_ + " speaks Firmata " + std::to_string(version->major) + "." +
                 std::to_string(version->minor) + "; the card needs version 2 (StandardFirmata)");

        std::optional<fm::Capabilities> caps;
        std::optional<fm::AnalogMapping> analog;
        auto both = [&](const fm::Message& m) {
            if (auto* c = std::get_if<fm::Capabilities>(&m)) caps = *c;
            if (auto* a = std::get_if<fm::AnalogMapping>(&m)) analog = *a;
            return caps && analog;
        };
        fm::Bytes queries = fm::capabilityQuery();
        for (uint8_t b : fm::analogMappingQuery()) queries.push_back(b);
        if (!answers(both, queryAnswerSeconds, queries, false))
            fail("the board on " + device_ + " does not say which pins it has: flash StandardFirmata onto it");

        std::string error;
        auto wiring = fm::wire(map, *caps, *analog, error);
        if (!wiring) fail("the pin map does not fit the board on " + device_ + ": " + error);
        wiring_ = *wiring;
        offBytes_ = fm::switchOffMessages(wiring_);

        // The ports holding inputs report once when switched on; the analog
        // channel every sampling interval.
        std::map<int, bool> waiting;
        for (int port : fm::inputPorts(wiring_)) waiting[port] = true;
        bool analogWaiting = wiring_.analogChannel != fm::Wiring::none;
        auto firstReports = [&](const fm::Message& m) {
            take(m);
            if (auto* d = std::get_if<fm::DigitalPortData>(&m)) waiting.erase(d->port);
            if (auto* a = std::get_if<fm::AnalogValue>(&m); a && a->channel == wiring_.analogChannel)
                analogWaiting = false;
            return waiting.empty() && !analogWaiting;
        };
        // A firmware that does not report on switching on leaves the inputs at 0.
        answers(firstReports, firstReportSeconds, fm::setupMessages(wiring_, samplingMs), false);
        publish();
        wired_ = true;

        int stop[2];
        if (::pipe2(stop, O_CLOEXEC) != 0) fail("cannot start reading " + device_ + ": " + std::strerror(errno));
        stopRead_ = stop[0];
        stopWrite_ = stop[1];
        reader_ = std::thread([this] { readLine(); });
    }

    uint8_t read(CardPort port, int) override { return port == CardPort::Digital ? digitalIn_ : analogIn_; }

    void write(CardPort port, int, uint8_t value) override {
        if (lost_) return;
        fm::Bytes bytes;
        if (port == CardPort::Digital) {
            for (const auto& [p, bits] : fm::outputPorts(wiring_, value)) {
                auto sent = sentPorts_.find(p);
                if (sent != sentPorts_.end() && sent->second == bits) continue;
                sentPorts_[p] = bits;
                const auto message = fm::digitalPort(p, bits);
                bytes.insert(bytes.end(), message.begin(), message.end());
            }
        } else if (wiring_.pwm != fm::Wiring::none) {
            bytes = fm::analogWrite(wiring_.pwm, value);
        }
        if (!line_->write(bytes)) lose();
    }

    // The line is read on a thread of its own, which wakes the host when an
    // input changed: a waiting host needs no polling of its own.
    void service(double) override {
        if (lost_ && !lossReported_) {
            lossReported_ = true;
            sayOnStderr("the board on " + device_ +
                        " is gone (unplugged?): the card keeps the inputs last seen and its outputs no longer "
                        "reach the board; save your work and restart with the board plugged in");
        }
    }
    void onNews(std::function<void()> news) override {
        std::lock_guard lock(newsMutex_);
        news_ = std::move(news);
    }
    bool connected() const override { return !lost_; }
    std::string_view fault() const override { return lost_ ? "bord losgekoppeld" : ""; }

    void emergencyOff() noexcept override {
        if (wired_ && !offBytes_.empty()) {
            [[maybe_unused]] const ssize_t n = ::write(line_->fd(), offBytes_.data(), offBytes_.size());
        }
    }

private:
    [[noreturn]] void fail(const std::string& message) { throw FatalError(message); }

    static std::string seconds(double s) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g seconds", s);
        return buf;
    }

    // Sends `ask` (again every half second when `repeat`) and reads until a
    // message meets `done` or the time is up.
    template <class Done>
    bool answers(Done done, double within, const fm::Bytes& ask, bool repeat) {
        const auto start = Clock::now();
        double askedAt = -askEverySeconds;
        std::vector<fm::Message> messages;
        while (since(start) < within) {
            if (since(start) - askedAt >= askEverySeconds && (repeat || askedAt < 0)) {
                askedAt = since(start);
                if (!line_->write(ask)) return false;
            }
            fm::Bytes bytes;
            if (!line_->read(bytes)) return false;
            messages.clear();
            decoder_.feed(bytes, messages);
            for (const auto& m : messages)
                if (done(m)) return true;
            line_->wait(std::min(0.05, within - since(start)));
        }
        return false;
    }

    void take(const fm::Message& m) {
        if (auto* d = std::get_if<fm::DigitalPortData>(&m))
            ports_[d->port] = d->bits;
        else if (auto* a = std::get_if<fm::AnalogValue>(&m); a && a->channel == wiring_.analogChannel)
            analogReading_ = a->value;
    }

    // The card's inputs from the board's latest reports, for read(); true
    // when they changed.
    bool publish() {
        const uint8_t digital = fm::cardInputs(wiring_, ports_);
        const uint8_t analog = fm::cardAnalog(wiring_, analogReading_);
        const bool changed = digital != digitalIn_ || analog != analogIn_;
        digitalIn_ = digital;
        analogIn_ = analog;
        return changed;
    }

    void news() {
        std::lock_guard lock(newsMutex_);
        if (news_) news_();
    }

    // The reading thread: the board's reports as they come, until the line
    // is gone or the card closes.
    void readLine() {
        std::vector<fm::Message> messages;
        for (;;) {
            pollfd fds[2] = {{line_->fd(), POLLIN, 0}, {stopRead_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (fds[1].revents) return;
            fm::Bytes bytes;
            const bool alive = line_->read(bytes);
            messages.clear();
            decoder_.feed(bytes, messages);
            for (const auto& m : messages) take(m);
            const bool changed = publish();
            if (!alive) lost_ = true;
            if (changed || !alive) news();
            if (!alive) return;
        }
        lost_ = true;
        news();
    }

    void lose() { lost_ = true; }

    std::string device_;
    std::unique_ptr<SerialLine> line_;
    fm::Decoder decoder_;
    fm::Wiring wiring_;
    fm::Bytes offBytes_;
    bool wired_ = false, lossReported_ = false;
    std::atomic<bool> lost_{false};
    // The reading thread's own, once it runs.
    std::map<int, uint8_t> ports_;  // the latest bits the board reported, by port
    unsigned analogReading_ = 0;
    // The card's inputs as the reading thread last made them.
    std::atomic<uint8_t> digitalIn_{0}, analogIn_{0};
    std::mutex newsMutex_;
    std::function<void()> news_;
    std::thread reader_;
    int stopRead_ = -1, stopWrite_ = -1;  // a byte on the pipe ends the reading thread
    std::map<int, uint8_t> sentPorts_;    // the output bits last sent, by port
};

}  // namespace

std::optional<FirmataOptions> parseFirmataSpec(const std::string& spec, std::string& error) {
    FirmataOptions o;
    std::string head = spec;
    if (const size_t comma = spec.find(','); comma != std::string::npos) {
        head = spec.substr(0, comma);
        std::string rest = spec.substr(comma + 1);
        while (!rest.empty()) {
            const size_t next = rest.find(',');
            const std::string item = rest.substr(0, next);
            rest = next == std::string::npos ? "" : rest.substr(next + 1);
            if (item.rfind("map=", 0) == 0 && item.size() > 4) {
                o.mapFile = item.substr(4);
            } else {
                error = "--card firmata: \"" + item + "\" is not map=FILE";
                return std::nullopt;
            }
        }
    }
    // A speed is an @ and digits at the end; an @ inside a device name
    // (/dev/serial/by-id/...) stays part of it.
    if (const size_t at = head.rfind('@'); at != std::string::npos) {
        const std::string baud = head.substr(at + 1);
        const bool digits = baud.find_first_not_of("0123456789") == std::string::npos;
        if (digits) {
            if (baud.empty() || baud.size() > 7 || std::stoi(baud) == 0) {
                error = "--card firmata: the speed after @ is a number of baud, not \"" + baud + "\"";
                return std::nullopt;
            }
            o.baud = std::stoi(baud);
            head.resize(at);
        }
    }
    if (head.empty()) {
        error = "--card firmata: the device is missing (for example firmata:/dev/ttyACM0)";
        return std::nullopt;
    }
    o.device = head;
    return o;
}

std::unique_ptr<CardDevice> openFirmataCard(const FirmataOptions& options) {
    fm::PinMap map = fm::standardPinMap();
    if (!options.mapFile.empty()) {
        FileError fault;
        const auto bytes = readHostFile(options.mapFile, options.mapFile, fault);
        if (!bytes) throw FatalError("the pin map cannot be read: " + fault.detail);
        std::string error;
        auto read = fm::parsePinMap(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                    options.mapFile, error);
        if (!read) throw FatalError("the pin map " + error);
        map = *read;
    }
    std::string error;
    auto line = SerialLine::open(options.device, options.baud, error);
    if (!line) throw FatalError(error);
    auto board = std::make_unique<Board>(options.device, std::move(line));
    board->setUp(map, options.answerSeconds);
    return board;
}

}  // namespace platform
