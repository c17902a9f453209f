#include "platform/card/firmata_card.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/card/firmata_codec.h"
#include "platform/card/firmata_pin_map.h"
#include "platform/card/serial_line.h"
#include "platform/card/usb_ports.h"
#include "platform/files/drives.h"
#include "platform/files/host_config.h"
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
// A board whose analog reports stop this long has restarted (or hangs).
constexpr double silenceSeconds = 1;
// How often a board that went away is looked for.
constexpr double retrySeconds = 0.25;
// How long the other ports may still answer once a board has: boards opened
// together restart and answer together.
constexpr double searchGraceSeconds = 0.3;
// How long the window shows that the board is back.
constexpr double backShownSeconds = 10;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g seconds", s);
    return buf;
}

// What the board is doing, as the card tells the program and the window.
enum class Link { Live, Gone, Restarting, Refused };

class Board final : public CardDevice {
public:
    Board(FirmataOptions options, fm::PinMap map, std::unique_ptr<SerialLine> line)
        : options_(std::move(options)), map_(std::move(map)), device_(options_.device), line_(std::move(line)) {
        int stop[2];
        if (::pipe2(stop, O_CLOEXEC) != 0) throw FatalError(std::string("cannot make a pipe: ") + std::strerror(errno));
        stopRead_ = stop[0];
        stopWrite_ = stop[1];
    }

    ~Board() override {
        if (reader_.joinable()) {
            [[maybe_unused]] const ssize_t n = ::write(stopWrite_, "x", 1);
            reader_.join();
        }
        ::close(stopRead_);
        ::close(stopWrite_);
        if (link_ != Link::Live) return;
        line_->write(offBytes_);
        // A line read from the poll (the page's) sends them on as the
        // program ends; no wait for the board's answer there.
        if (!SerialLine::readOnThread()) return;
        if (!answers([](const fm::Message& m) { return std::holds_alternative<fm::ProtocolVersion>(m); },
                     confirmOffSeconds, fm::versionQuery(), false, false))
            sayOnStderr("the board on " + device_ + " did not confirm that its outputs are off");
    }

    // Start-up: the firmware answers, the map fits the board, the pins are
    // set and the inputs' first reports are in; then the line is read on a
    // thread of its own. Throws FatalError when not.
    void start() {
        if (const std::string error = wireUp(options_.answerSeconds, false); !error.empty()) throw FatalError(error);
        byIdName_ = stableName(device_);
        goLive({});
        if (SerialLine::readOnThread()) reader_ = std::thread([this] { readLine(); });
    }

    uint8_t read(CardPort port, int) override { return port == CardPort::Digital ? digitalIn_ : analogIn_; }

    void write(CardPort port, int, uint8_t value) override {
        std::lock_guard lock(mutex_);
        (port == CardPort::Digital ? lastDigital_ : lastAnalog_) = value;
        (port == CardPort::Digital ? wroteDigital_ : wroteAnalog_) = true;
        if (link_ != Link::Live) return;  // it goes to the board when it is back
        const fm::Bytes bytes = port == CardPort::Digital ? digitalBytes(value) : analogBytes(value);
        if (!line_->write(bytes)) told(lostLine(), Link::Gone);
    }

    // What the reading thread has to tell goes to stderr here, on the
    // program's own thread; a line without one is read here.
    void service(double) override {
        if (!SerialLine::readOnThread() && link_ == Link::Live) readNow();
        std::vector<std::string> lines;
        {
            std::lock_guard lock(mutex_);
            lines.swap(toTell_);
        }
        for (const auto& line : lines) sayOnStderr(line);
    }
    void onNews(std::function<void()> news) override {
        std::lock_guard lock(newsMutex_);
        news_ = std::move(news);
    }
    // A line read from the poll is read every few milliseconds.
    double pollWithin() const override { return SerialLine::readOnThread() ? noPolling : 0.005; }
    bool connected() const override { return link_ == Link::Live; }
    std::string_view fault() const override {
        switch (link_.load()) {
        case Link::Gone: return "bord losgekoppeld";
        case Link::Restarting: return "bord herstart, wordt opnieuw ingesteld";
        case Link::Refused: return "ander bord aangesloten: geweigerd";
        case Link::Live: break;
        }
        const Clock::rep back = backAt_;
        return back && since(Clock::time_point(Clock::duration(back))) < backShownSeconds ? "bord weer verbonden" : "";
    }

    void emergencyOff() noexcept override {
        const int fd = offFd_;
        if (fd >= 0 && !offBytes_.empty()) {
            [[maybe_unused]] const ssize_t n = ::write(fd, offBytes_.data(), offBytes_.size());
        }
    }

private:
    // The handshake on the line: the firmware's version, its pins, the map
    // wired onto them, the modes and reporting set and the first reports in.
    // "" when done, else the teacher's one line. `stoppable`: the card is
    // closing ends it too.
    std::string wireUp(double answerSeconds, bool stoppable) {
        line_->discardInput();
        decoder_ = {};
        ports_.clear();
        std::optional<fm::ProtocolVersion> version;
        auto isVersion = [&](const fm::Message& m) {
            if (auto* v = std::get_if<fm::ProtocolVersion>(&m)) version = *v;
            return version.has_value();
        };
        if (!answers(isVersion, answerSeconds, fm::versionQuery(), true, stoppable))
            return "no Firmata answer from " + device_ + " within " + seconds(answerSeconds) +
                   ": is StandardFirmata on the board? (Arduino IDE: File > Examples > Firmata > StandardFirmata, "
                   "then Upload)";
        // Bytes at the wrong speed are noise, in which a version may seem
        // to stand; a board that speaks another version sends no noise.
        if (version->major != 2 && decoder_.noise() > 0) return noAnswerAtThisSpeed();
        if (version->major != 2)
            return "the board on " + device_ + " speaks Firmata " + std::to_string(version->major) + "." +
                   std::to_string(version->minor) + "; the card needs version 2 (StandardFirmata)";

        std::optional<fm::Capabilities> caps;
        std::optional<fm::AnalogMapping> analog;
        auto both = [&](const fm::Message& m) {
            if (auto* c = std::get_if<fm::Capabilities>(&m)) caps = *c;
            if (auto* a = std::get_if<fm::AnalogMapping>(&m)) analog = *a;
            return caps && analog;
        };
        fm::Bytes queries = fm::capabilityQuery();
        for (uint8_t b : fm::analogMappingQuery()) queries.push_back(b);
        if (!answers(both, queryAnswerSeconds, queries, false, stoppable))
            return decoder_.noise() > 0
                       ? noAnswerAtThisSpeed()
                       : "the board on " + device_ + " does not say which pins it has: flash StandardFirmata onto it";

        if (const std::string outside = fm::answersOutsideFirmata(*caps, *analog); !outside.empty())
            return "the board on " + device_ + " answers outside what Firmata allows: " + outside;
        std::string error;
        auto wiring = fm::wire(map_, *caps, *analog, error);
        if (!wiring) return "the pin map does not fit the board on " + device_ + ": " + error;
        wiring_ = *wiring;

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
        answers(firstReports, firstReportSeconds, fm::setupMessages(wiring_, samplingMs), false, stoppable);
        publish();
        return "";
    }

    std::string noAnswerAtThisSpeed() const {
        return "no Firmata answer from " + device_ + " — is the speed right? (at " + std::to_string(options_.baud) +
               " baud what comes is noise; StandardFirmata talks at 57600)";
    }

    // Sends `ask` (again every half second when `repeat`) and reads until a
    // message meets `done` or the time is up.
    template <class Done>
    bool answers(Done done, double within, const fm::Bytes& ask, bool repeat, bool stoppable) {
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
            if (!waitLine(std::min(0.05, within - since(start)), stoppable)) return false;
        }
        return false;
    }

    // Waits for the line to have something (or the time to pass); false when
    // the card is closing and `stoppable`.
    bool waitLine(double seconds, bool stoppable) {
        if (!SerialLine::readOnThread()) {
            line_->wait(seconds);
            return true;
        }
        pollfd fds[2] = {{line_->fd(), POLLIN, 0}, {stopRead_, POLLIN, 0}};
        const int timeout = int(std::ceil(std::max(0.0, seconds) * 1000));
        while (::poll(fds, stoppable ? 2 : 1, timeout) < 0 && errno == EINTR) {
        }
        return !(stoppable && fds[1].revents);
    }

    fm::Bytes digitalBytes(uint8_t value) {
        fm::Bytes bytes;
        for (const auto& [p, bits] : fm::outputPorts(wiring_, value)) {
            auto sent = sentPorts_.find(p);
            if (sent != sentPorts_.end() && sent->second == bits) continue;
            sentPorts_[p] = bits;
            const auto message = fm::digitalPort(p, bits);
            bytes.insert(bytes.end(), message.begin(), message.end());
        }
        return bytes;
    }
    fm::Bytes analogBytes(uint8_t value) const {
        return wiring_.pwm != fm::Wiring::none ? fm::analogWrite(wiring_.pwm, value) : fm::Bytes{};
    }

    // The board is set up: the outputs the program last wrote go to it, and
    // the program is told (`news`, a line for stderr) unless it is the start.
    void goLive(const std::string& tell) {
        {
            std::lock_guard lock(mutex_);
            offBytes_ = fm::switchOffMessages(wiring_);
            sentPorts_.clear();
            fm::Bytes bytes;
            if (wroteDigital_) bytes = digitalBytes(lastDigital_);
            if (wroteAnalog_)
                for (uint8_t b : analogBytes(lastAnalog_)) bytes.push_back(b);
            if (!line_->write(bytes)) return;
            line_->keepSwitchOff(offBytes_);
            offFd_ = line_->fd();
            link_ = Link::Live;
            if (!tell.empty()) {
                toTell_.push_back(tell);
                backAt_ = Clock::now().time_since_epoch().count();
            }
        }
        news();
    }

    // The board is no longer set up: `link` says why, `tell` (when not "")
    // goes to stderr. Called with the mutex held.
    void told(const std::string& tell, Link link) {
        offFd_ = -1;
        if (!tell.empty() && link != link_) toTell_.push_back(tell);
        link_ = link;
    }
    void fall(const std::string& tell, Link link) {
        {
            std::lock_guard lock(mutex_);
            told(tell, link);
        }
        news();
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

    // The reading thread: the board's reports as they come, until the card
    // closes. A board that goes away is waited for; one that restarted (it
    // announces its firmware, or its reports stop) is set up again.
    void readLine() {
        std::vector<fm::Message> messages;
        auto heard = Clock::now();
        for (;;) {
            if (link_ != Link::Live) {
                if (!comeBack()) return;
                heard = Clock::now();
                continue;
            }
            // The line shows input from three bytes on, the length of most
            // reports; the rest of a message begun is read when it has had
            // the time to come. The analog input is reported every sampling
            // interval, so a silence means the board stopped.
            const bool sampled = wiring_.analogChannel != fm::Wiring::none;
            timespec wait{0, 0};
            if (const size_t missing = decoder_.missing())
                wait.tv_nsec = long(missing * 15e9 / options_.baud) + 100000;  // 1.5 bytes' time a byte
            else
                wait.tv_sec = sampled ? time_t(silenceSeconds) : 3600;
            pollfd fds[2] = {{line_->fd(), POLLIN, 0}, {stopRead_, POLLIN, 0}};
            if (::ppoll(fds, 2, &wait, nullptr) < 0 && errno != EINTR) {
                fall(lostLine(), Link::Gone);
                continue;
            }
            if (fds[1].revents) return;
            fm::Bytes bytes;
            const bool alive = line_->read(bytes);
            if (!bytes.empty()) heard = Clock::now();
            messages.clear();
            decoder_.feed(bytes, messages);
            bool restarted = false;
            for (const auto& m : messages) {
                // The firmware announces itself when it boots; the card asks
                // nothing while it runs.
                if (std::holds_alternative<fm::ProtocolVersion>(m) || std::holds_alternative<fm::FirmwareName>(m))
                    restarted = true;
                take(m);
            }
            if (publish()) news();
            if (!alive) {
                fall(lostLine(), Link::Gone);
            } else if (restarted || (sampled && since(heard) > silenceSeconds)) {
                fall("the board on " + device_ + (restarted ? " restarted" : " stopped reporting") +
                         ": it is set up again",
                     Link::Restarting);
                again(true);
            }
        }
    }

    // The reports that have come on a line without a thread: the inputs
    // follow them; a line gone leaves the inputs last seen. Such a line is
    // not opened again: the page chooses the board anew.
    void readNow() {
        fm::Bytes bytes;
        const bool alive = line_->read(bytes);
        std::vector<fm::Message> messages;
        decoder_.feed(bytes, messages);
        for (const auto& m : messages) take(m);
        if (publish()) news();
        if (!alive) fall(lostLine(), Link::Gone);
    }

    std::string lostLine() const {
        return "the board on " + device_ +
               " is gone (unplugged?): the card keeps the inputs last seen until it is back; plug it in again "
               "on the same port";
    }

    // Sets the board on the line up again: live, or refused, or gone.
    void again(bool restart) {
        const std::string error = wireUp(options_.answerSeconds, true);
        if (error.empty())
            goLive("the board on " + device_ + (restart ? " is set up again" : " is back") +
                   ": the outputs are as the program last wrote them");
        else if (restart && error.find("no Firmata answer") == 0)
            fall("", Link::Gone);  // opened anew, as after a replug
        else
            fall(error, Link::Refused);
    }

    // Waits for the board to be back (on the same name, or under another one
    // with the same USB serial number) and sets it up again; false when the
    // card closes meanwhile.
    bool comeBack() {
        for (;;) {
            if (link_ == Link::Refused && line_) {
                // A refused board is left alone until it goes.
                pollfd fds[2] = {{line_->fd(), 0, 0}, {stopRead_, POLLIN, 0}};
                while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
                }
                if (fds[1].revents) return false;
                fall("", Link::Gone);
            }
            {
                std::lock_guard lock(mutex_);
                line_.reset();
            }
            pollfd stop{stopRead_, POLLIN, 0};
            if (::poll(&stop, 1, int(retrySeconds * 1000)) > 0) return false;
            // A pseudo-terminal that went away does not come back: its
            // number is soon another terminal's.
            const bool pty = options_.device.rfind("/dev/pts/", 0) == 0;
            for (const std::string& name : {pty ? std::string() : options_.device, byIdName_}) {
                if (name.empty()) continue;
                std::string error;
                auto line = SerialLine::open(name, options_.baud, error);
                if (!line) continue;
                {
                    std::lock_guard lock(mutex_);
                    line_ = std::move(line);
                }
                device_ = name;
                again(false);
                if (link_ == Link::Live) return true;
                break;
            }
        }
    }

    FirmataOptions options_;
    fm::PinMap map_;
    std::string device_;    // the name the board is on now
    std::string byIdName_;  // its stable name under /dev/serial/by-id, when it has one
    // The line and what goes out on it: the program's writes (its thread)
    // and the reading thread's set-ups take turns.
    std::mutex mutex_;
    std::unique_ptr<SerialLine> line_;
    fm::Wiring wiring_;
    fm::Bytes offBytes_;
    std::map<int, uint8_t> sentPorts_;  // the output bits last sent, by port
    uint8_t lastDigital_ = 0, lastAnalog_ = 0;
    bool wroteDigital_ = false, wroteAnalog_ = false;
    std::vector<std::string> toTell_;
    std::atomic<Clock::rep> backAt_{0};  // when the board was last set up again, 0 never
    std::atomic<Link> link_{Link::Gone};
    std::atomic<int> offFd_{-1};  // for emergencyOff, -1 while the board is not set up
    // The reading thread's own, once it runs.
    fm::Decoder decoder_;
    std::map<int, uint8_t> ports_;  // the latest bits the board reported, by port
    unsigned analogReading_ = 0;
    // The card's inputs as the reading thread last made them.
    std::atomic<uint8_t> digitalIn_{0}, analogIn_{0};
    std::mutex newsMutex_;
    std::function<void()> news_;
    std::thread reader_;
    int stopRead_ = -1, stopWrite_ = -1;  // a byte on the pipe ends the reading thread
};

std::string listed(const std::vector<std::string>& names) {
    std::string list;
    for (const auto& name : names) {
        list += (list.empty() ? "" : ", ") + name;
        if (const std::string serial = usbSerialNumber(name); !serial.empty())
            list += " (serial number " + serial + ")";
    }
    return list;
}

// The board among the USB serial ports: every port is opened at once (an
// Uno restarts then) and asked for the firmware's version until one answers
// and the others have had a second more, or the time is up. The one that
// answered, its name in `options`; several or none throw FatalError.
std::unique_ptr<SerialLine> findBoard(FirmataOptions& options) {
    const std::vector<std::string> ports = usbSerialPorts();
    if (ports.empty())
        throw FatalError("no board found: this computer sees no USB serial port (" + serialByIdFolder().string() +
                         " is empty); plug the board in, or name its device with --card firmata:DEVICE");
    struct Port {
        std::string name;
        std::unique_ptr<SerialLine> line;
        fm::Decoder decoder;
        bool answered = false;
    };
    std::vector<Port> open;
    std::vector<std::string> problems;
    for (const auto& name : ports) {
        std::string error;
        if (auto line = SerialLine::open(name, options.baud, error)) {
            line->discardInput();
            open.push_back({name, std::move(line), {}, false});
        } else {
            problems.push_back(error);
        }
    }
    if (open.empty())
        throw FatalError(problems.size() == 1 ? problems[0] : "no board found: " + [&] {
            std::string all;
            for (const auto& p : problems) all += (all.empty() ? "" : "; ") + p;
            return all;
        }());

    const auto start = Clock::now();
    std::optional<Clock::time_point> firstAnswer;
    double askedAt = -askEverySeconds;
    std::vector<fm::Message> messages;
    while (since(start) < options.answerSeconds && !(firstAnswer && since(*firstAnswer) > searchGraceSeconds)) {
        const bool ask = since(start) - askedAt >= askEverySeconds;
        if (ask) askedAt = since(start);
        std::vector<pollfd> fds;
        for (auto& p : open) {
            if (ask && !p.answered) p.line->write(fm::versionQuery());
            fds.push_back({p.line->fd(), POLLIN, 0});
        }
        ::poll(fds.data(), fds.size(), 50);
        for (auto& p : open) {
            fm::Bytes bytes;
            p.line->read(bytes);
            messages.clear();
            p.decoder.feed(bytes, messages);
            for (const auto& m : messages)
                if (std::holds_alternative<fm::ProtocolVersion>(m) && !p.answered) {
                    p.answered = true;
                    if (!firstAnswer) firstAnswer = Clock::now();
                }
        }
    }
    std::vector<std::string> boards;
    for (const auto& p : open)
        if (p.answered) boards.push_back(p.name);
    if (boards.empty()) {
        // A port that could not be opened may well be the board: that comes first.
        std::string couldNot;
        for (const auto& p : problems) couldNot += p + "; ";
        std::vector<std::string> names;
        for (const auto& p : open) names.push_back(p.name);
        throw FatalError("no board found: " + couldNot + "no Firmata answer on " + listed(names) + " within " +
                         seconds(options.answerSeconds) + ": is StandardFirmata on the board?");
    }
    if (boards.size() > 1) {
        // The one chosen here before, when it is among them.
        std::ifstream remembered(chosenBoardFile());
        std::string last;
        std::getline(remembered, last);
        if (std::find(boards.begin(), boards.end(), last) == boards.end())
            throw SeveralBoards(
                "several boards answer: " + listed(boards) + "; name the one to use with --card firmata:DEVICE",
                boards);
        boards = {last};
    }
    for (auto& p : open)
        if (p.name == boards[0]) {
            options.device = p.name;
            return std::move(p.line);
        }
    return nullptr;
}

}  // namespace

std::string BoardChooser::choose(const std::string& device) {
    answered_ = true;
    FirmataOptions options = options_;
    options.device = device;
    try {
        auto board = openFirmataCard(options);
        for (const auto& [port, write] : written_) board->write(port, write.first, write.second);
        board->onNews(news_);
        board_ = std::move(board);
    } catch (const FatalError& e) {
        return e.what();
    }
    rememberBoard(device);
    if (news_) news_();
    return "";
}

void BoardChooser::write(CardPort port, int address, uint8_t value) {
    if (board_) return board_->write(port, address, value);
    virtual_.write(port, address, value);
    for (auto& w : written_)
        if (w.first == port) {
            w.second = {address, value};
            return;
        }
    written_.push_back({port, {address, value}});
}

void BoardChooser::onNews(std::function<void()> news) {
    news_ = news;
    if (board_) board_->onNews(std::move(news));
}

std::filesystem::path chosenBoardFile() { return hostConfigPath().parent_path() / "board"; }

void rememberBoard(const std::string& name) {
    std::error_code error;
    std::filesystem::create_directories(chosenBoardFile().parent_path(), error);
    std::ofstream(chosenBoardFile()) << name << "\n";
}

std::vector<std::string> boardQuestion(const std::vector<std::string>& boards) {
    std::vector<std::string> lines = {"Er antwoorden meer borden.", "Met welk bord werkt VARMOLT?", ""};
    for (size_t i = 0; i < boards.size(); ++i) {
        std::error_code error;
        const std::string serial = usbSerialNumber(boards[i]);
        std::string line = std::string(1, char('A' + i)) + ": " +
                           std::filesystem::canonical(boards[i], error).filename().string();
        if (!serial.empty()) line += ", nummer " + serial;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> boardNotice(const std::string& message) {
    // The card's own messages, by what they begin with or hold, and what a
    // teacher in front of the window does about each.
    struct Kind {
        const char* says;
        std::vector<std::string> lines;
    };
    // Lines of 32 characters at most: the main menu has 40 columns.
    static const Kind kinds[] = {
        {"no board found: this computer sees no USB serial port",
         {"Geen Arduino-bord gevonden.", "Sluit het bord met de USB-kabel", "aan en start opnieuw."}},
        {"no board found: no Firmata answer",
         {"Geen bord gevonden dat antwoordt.", "Zet StandardFirmata op het bord", "(Arduino IDE: Bestand >",
          "Voorbeelden > Firmata) en start", "opnieuw."}},
        {"several boards answer",
         {"Er antwoorden meer borden.", "Trek de borden los die niet", "gebruikt worden, of noem het",
          "bord: --card firmata:POORT."}},
        {"there is no device",
         {"Het bord is niet gevonden.", "Is het aangesloten? Kijk de", "kabel na en start opnieuw."}},
        {"no permission to open",
         {"Geen toegang tot het bord.", "Vraag de beheerder het VARMOLT-", "pakket te installeren of u in de",
          "groep dialout te zetten; meld u", "daarna opnieuw aan."}},
        {"is in use by another program",
         {"Het bord is in gebruik door een", "ander programma (een tweede", "VARMOLT, een seriële monitor).",
          "Sluit dat en start opnieuw."}},
        {"no Firmata answer from",
         {"Het bord antwoordt niet op tijd.", "Zet StandardFirmata op het bord", "(Arduino IDE: Bestand >",
          "Voorbeelden > Firmata) en start", "opnieuw."}},
        {"the pin map does not fit",
         {"De pinnenkaart past niet op dit", "bord: een pin ontbreekt of kan", "het werk niet doen. Kijk het",
          "kaartbestand na (de melding in", "de terminal noemt de pin)."}},
        {"the pin map",
         {"Het kaartbestand heeft een fout.", "Verbeter de regel die de melding", "in de terminal noemt."}},
    };
    std::vector<std::string> lines = {"Het bord kan niet gebruikt", "worden; de reden staat in de",
                                      "melding in de terminal."};
    for (const auto& kind : kinds)
        if (message.find(kind.says) != std::string::npos) {
            lines = kind.lines;
            break;
        }
    if (message.find("braille display driver") != std::string::npos) {
        lines.push_back("Misschien heeft het braille-");
        lines.push_back("programma (brltty) het bord: zie");
        lines.push_back("de README, \"Arduino board\".");
    }
    lines.push_back("");
    lines.push_back("Het programma werkt nu met de");
    lines.push_back("virtuele kaart.");
    return lines;
}

std::optional<FirmataOptions> parseFirmataSpec(const std::string& spec, std::string& error, bool deviceNeeded) {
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
    // A speed is what follows the last @; a device whose name holds an @
    // (udev allows it in /dev/serial/by-id names) is taken whole when it is there.
    std::error_code missing;
    if (const size_t at = head.rfind('@');
        at != std::string::npos && head.find('/', at) == std::string::npos && !std::filesystem::exists(head, missing)) {
        const std::string baud = head.substr(at + 1);
        if (baud.empty() || baud.size() > 7 || baud.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(baud) == 0) {
            error = "--card firmata: the speed after @ is a number of baud, not \"" + baud + "\"";
            return std::nullopt;
        }
        o.baud = std::stoi(baud);
        head.resize(at);
    }
    if (head.empty() && deviceNeeded) {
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
    FirmataOptions chosen = options;
    std::unique_ptr<SerialLine> line;
    if (options.device.empty()) {
        line = findBoard(chosen);
    } else {
        std::string error;
        line = SerialLine::open(options.device, options.baud, error);
        if (!line) throw FatalError(error);
    }
    auto board = std::make_unique<Board>(chosen, std::move(map), std::move(line));
    board->start();
    return board;
}

}  // namespace platform
