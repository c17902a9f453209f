// The real program with --card firmata on the stock StandardFirmata firmware,
// running on a simulated Uno: a step program, direct control and the way out
// seen on the board's pins, and the failures a teacher meets at start-up and
// while running.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "board_run.h"

namespace {

using namespace boardrun;

// Step lines: action kind, condition kind, action value, condition value, mode.
const char* const waitingProgram =
    " 4 \r\n"
    " 7            2             5             1             0 \r\n"   // DIGIT input 0 → DIGITAAL UIT 5
    " 8            0             128           0             0 \r\n"   // ANALOOG UIT 128
    " 7            3             1             127           2 \r\n"   // wait for ANALOOG IN => 127 → 1
    " 7            3             3             128           1 \r\n";  // wait for ANALOOG IN <= 128 → 3

// The board's line on a loopback port, as a serial-to-network bridge has it:
// one connection at a time, bytes passed on both ways as they come.
class Bridge {
public:
    explicit Bridge(const std::string& device) {
        line_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios tio{};
        ::tcgetattr(line_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(line_, TCSANOW, &tio);
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(listener_, 1);
        socklen_t size = sizeof at;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size);
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] { pass(); });
    }
    ~Bridge() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
        ::close(line_);
    }
    int port() const { return port_; }
    // The connection breaks (the bridge restarted, the WiFi dropped).
    void drop() { drop_ = true; }

private:
    void pass() {
        int client = -1;
        while (!stop_) {
            if (drop_.exchange(false) && client >= 0) {
                ::close(client);
                client = -1;
            }
            pollfd fds[2] = {{client < 0 ? listener_ : client, POLLIN, 0}, {line_, POLLIN, 0}};
            if (::poll(fds, 2, 20) <= 0) continue;
            if (client < 0 && fds[0].revents) {
                client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                continue;
            }
            char buffer[512];
            for (int i = 0; i < 2; ++i) {
                if (!fds[i].revents) continue;
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n <= 0 && i == 0) {
                    ::close(client);
                    client = -1;
                    break;
                }
                if (n > 0 && client >= 0) [[maybe_unused]]
                    auto w = ::write(i == 0 ? line_ : client, buffer, size_t(n));
            }
        }
        if (client >= 0) ::close(client);
    }
    int line_, listener_, port_ = 0;
    std::atomic<bool> stop_{false}, drop_{false};
    std::thread thread_;
};

// The same run on the board's serial line and through a bridge over TCP.
class OnTheStockFirmware : public ::testing::TestWithParam<const char*> {};

TEST_P(OnTheStockFirmware, RunsStepsAndDirectControl) {
    auto board = startBoard();
    ASSERT_TRUE(board);
    std::unique_ptr<Bridge> bridge;
    std::string card = "firmata:" + board->pty();
    if (std::string(GetParam()) == "tcp") {
        bridge = std::make_unique<Bridge>(board->pty());
        card = "firmata:tcp:127.0.0.1:" + std::to_string(bridge->port());
    }
    board->setAnalog(0, 2500);
    ProgramRun run(std::string("steps-") + GetParam());
    run.file("WACHT.PRG", waitingProgram);
    run.arg("--load");
    run.arg(run.path("WACHT.PRG").string());
    // The run column's first row; the run stops after step 4 and waits for
    // the space bar; then direct control: output keys 3 and 6, then "+".
    run.start(card, "key Enter\n"
                    "key u\nkey u\n"
                    "wait 4\n"
                    "dump " +
                        run.path("RUN.TXT").string() +
                        "\n"
                        "key Space\n"
                        "wait 1\n"
                        "type u\ntype d\n"
                        "wait 1\n"
                        "type 3\nwait 0.5\ntype 6\nwait 0.5\ntype +\nwait 1\n"
                        "key Esc\n"
                        "wait 1\n");
    ASSERT_TRUE(board->waitFor(setUp, 20)) << run.stderrText();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    board->takeChanges();
    EXPECT_EQ(cardOutputs(board->outputs()), 0) << "the step must wait for input 0";

    board->setPin(11, true);  // card input 0
    EXPECT_TRUE(board->waitFor([](const Outputs& o) { return cardOutputs(o) == 5; }, 5));
    EXPECT_TRUE(board->waitFor([](const Outputs& o) { return o.duty(10) == 128; }, 5));
    EXPECT_TRUE(board->waitFor([](const Outputs& o) { return cardOutputs(o) == 3; }, 5))
        << "2.5 V must read as 127 or 128";
    // The closing key switches the card off; direct control switches D5, then
    // D8, then raises the analog output by one step.
    EXPECT_TRUE(board->waitFor(allOff, 10));
    EXPECT_TRUE(board->waitFor([](const Outputs& o) { return cardOutputs(o) == 72 && o.duty(10) == 5; }, 10));
    ASSERT_EQ(run.wait(20), 0) << run.stderrText();
    EXPECT_TRUE(allOff(board->outputs()));

    // What the pins went through, in order. Leaving direct control switches
    // D5 and D8 off with one message for each port, port 0 first.
    std::vector<std::pair<int, int>> seen;  // card outputs, PWM duty
    for (const auto& c : board->takeChanges()) {
        const std::pair<int, int> now{cardOutputs(c.outputs), c.outputs.duty(10)};
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    const std::vector<std::pair<int, int>> want{{5, 0}, {5, 128}, {1, 128}, {3, 128}, {0, 128}, {0, 0},
                                                {8, 0}, {72, 0},  {72, 5},  {64, 5},  {0, 5},   {0, 0}};
    EXPECT_EQ(seen, want);

    // The run screen's input box (right of the output box) on its value row.
    std::istringstream screen(readFile(run.path("RUN.TXT")));
    std::string row;
    for (int i = 0; i < 6; ++i) std::getline(screen, row);
    const std::string inputs = row.substr(row.find("║  ║"));
    EXPECT_TRUE(inputs.find("1.27 volt.") != std::string::npos || inputs.find("1.28 volt.") != std::string::npos)
        << row;
    // The writes and the input changes the program saw, traced as with any card.
    const std::string trace = run.trace();
    EXPECT_NE(trace.find(" in 768 1\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find(" out 768 5\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find(" out 769 128\n"), std::string::npos) << trace;
}

INSTANTIATE_TEST_SUITE_P(FirmataCard, OnTheStockFirmware, ::testing::Values("line", "tcp"));

// A connection that breaks is made again, as a board plugged back in: the
// outputs are sent again and the waiting step goes on.
TEST(FirmataCard, ABrokenConnectionIsMadeAgain) {
    auto board = startBoard();
    ASSERT_TRUE(board);
    Bridge bridge(board->pty());
    ProgramRun run("reconnect");
    run.file("HOUD.PRG", holdingProgram);
    run.arg("--load");
    run.arg(run.path("HOUD.PRG").string());
    run.start("firmata:tcp:127.0.0.1:" + std::to_string(bridge.port()), "key Enter\nkey u\nkey u\nwait 30\n");
    auto holding = [](const Outputs& o) { return setUp(o) && cardOutputs(o) == 1; };
    ASSERT_TRUE(board->waitFor(holding, 20)) << run.stderrText();
    bridge.drop();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until && run.trace().find(" card back 1 0\n") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string trace = run.trace();
    EXPECT_LT(trace.find(" card gone\n"), trace.find(" card back 1 0\n")) << trace << run.stderrText();
    board->setPin(11, true);
    EXPECT_TRUE(board->waitFor([](const Outputs& o) { return setUp(o) && cardOutputs(o) == 0; }, 5))
        << "the waiting step sees its input: " << run.stderrText();
}

TEST(FirmataCard, StartUpFailuresNameTheDeviceAndWhatToDo) {
    SilentLine silent;
    auto board = startBoard();
    ASSERT_TRUE(board);
    struct Case {
        const char* what;
        std::string card;
        std::string map;  // a map file's text, "" none
        std::string message;
    };
    const Case cases[] = {
        {"no such device", "firmata:/dev/ttyACM-none", "",
         "varmolt: there is no device /dev/ttyACM-none: is the board plugged in?"},
        {"not a Firmata board", "firmata:" + silent.device, "",
         "varmolt: no Firmata answer from " + silent.device + " within 6 seconds: is StandardFirmata on the board?"},
        {"no bridge on the port", "firmata:tcp:127.0.0.1:1", "",
         "varmolt: nothing takes connections on 127.0.0.1:1: is the bridge running?"},
        {"a speed no line takes", "firmata:" + silent.device + "@12345", "",
         "varmolt: 12345 baud is not a speed a serial line takes"},
        {"a pin the board lacks", "firmata:" + board->pty() + ",map=", "in 5 = A6\n",
         "varmolt: the pin map does not fit the board on " + board->pty() +
             ": the board has no pin A6 (for card input 5)"},
        {"a pin that cannot do the work", "firmata:" + board->pty() + ",map=", "analog out = D4\n",
         "varmolt: the pin map does not fit the board on " + board->pty() +
             ": pin D4 (for the analog output) cannot be a PWM output on this board"},
        {"a map file with a mistake", "firmata:" + board->pty() + ",map=", "out 0 = D2\nlamp = D3\n",
         "varmolt: the pin map BOARD.MAP line 2: \"lamp\" is not a line of the card"},
    };
    for (const auto& c : cases) {
        ProgramRun run(std::string("fail-") + std::to_string(&c - cases));
        std::string card = c.card;
        if (!c.map.empty()) {
            run.file("BOARD.MAP", c.map);
            card += run.path("BOARD.MAP").string();
        }
        std::string message = c.message;
        if (const size_t at = message.find("BOARD.MAP"); at != std::string::npos)
            message.replace(at, 9, run.path("BOARD.MAP").string());
        run.start(card, "key Enter\n");
        EXPECT_EQ(run.wait(30), 1) << c.what;
        const std::string err = run.stderrText();
        EXPECT_EQ(err.find(message), 0u) << c.what << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": one line, not " << err;
        EXPECT_TRUE(startedNothing(run)) << c.what;
    }
}

TEST(FirmataCard, NoPermissionNamesTheDialoutGroup) {
    SilentLine line;
    // A root test runs the program as nobody; anyone else loses the right to
    // their own line.
    const bool root = ::geteuid() == 0;
    if (root && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv (util-linux) is needed as root";
    ::chmod(line.device.c_str(), root ? 0600 : 0);
    ProgramRun run("permission");
    run.start("firmata:" + line.device, "key Enter\n", root);
    EXPECT_EQ(run.wait(30), 1);
    EXPECT_EQ(run.stderrText(), "varmolt: no permission to open " + line.device +
                                    ": add the user to the dialout group (sudo adduser $USER dialout) and log in "
                                    "again\n");
    EXPECT_TRUE(startedNothing(run));
}

TEST(FirmataCard, ABoardThatGoesAwayIsReportedAndTheRunGoesOn) {
    auto board = startBoard();
    ASSERT_TRUE(board);
    ProgramRun run("unplug");
    run.file("HOUD.PRG", holdingProgram);
    run.arg("--load");
    run.arg(run.path("HOUD.PRG").string());
    run.start("firmata:" + board->pty(), "key Enter\nkey u\nkey u\nwait 4\nkey Esc\nwait 1\nkey Space\nwait 1\n");
    ASSERT_TRUE(board->waitFor([](const Outputs& o) { return o.high(2); }, 20)) << run.stderrText();
    board->unplug();
    // The run is not stuck on the lost line: Esc ends it, the menu comes
    // back and the script ends as usual.
    EXPECT_EQ(run.wait(30), 0);
    const std::string err = run.stderrText();
    EXPECT_EQ(err.find("varmolt: the board on " + board->pty() + " is gone (unplugged?)"), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "reported once: " << err;
}

TEST(FirmataCard, ASignalSwitchesTheBoardOff) {
    auto board = startBoard();
    ASSERT_TRUE(board);
    ProgramRun run("signal");
    run.file("HOUD.PRG", holdingProgram);
    run.arg("--load");
    run.arg(run.path("HOUD.PRG").string());
    run.start("firmata:" + board->pty(), "key Enter\nkey u\nkey u\nwait 60\n");
    ASSERT_TRUE(board->waitFor([](const Outputs& o) { return o.high(2); }, 20)) << run.stderrText();
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(10), 128 + SIGTERM);
    EXPECT_TRUE(allOff(board->outputs()));
}

// Ctrl+Z with the outputs on: the board's outputs go off before the program
// stops, and come back as they were once it is continued.
TEST(FirmataCard, ASuspendedRunSwitchesTheBoardOffUntilItGoesOn) {
    auto board = startBoard();
    ASSERT_TRUE(board);
    ProgramRun run("suspend");
    run.file("HOUD.PRG", holdingProgram);
    run.arg("--load");
    run.arg(run.path("HOUD.PRG").string());
    run.start("firmata:" + board->pty(), "key Enter\nkey u\nkey u\nwait 60\n");
    ASSERT_TRUE(board->waitFor([](const Outputs& o) { return o.high(2); }, 20)) << run.stderrText();
    board->takeChanges();
    run.signal(SIGTSTP);
    // Where the stop itself is dropped (a process group without a shell
    // above it), the outputs come back at once: the changes show the off.
    auto sawOff = [&] {
        for (const simboard::OutputChange& c : board->takeChanges())
            if (allOff(c.outputs)) return true;
        return allOff(board->outputs());
    };
    bool off = false;
    for (int k = 0; k < 100 && !off; ++k) {
        off = sawOff();
        if (!off) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(off) << run.stderrText();
    run.signal(SIGCONT);
    EXPECT_TRUE(board->waitFor([](const Outputs& o) { return o.high(2); }, 10)) << run.stderrText();
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(10), 128 + SIGTERM);
    EXPECT_TRUE(allOff(board->outputs()));
}

// A run killed outright (SIGKILL) cannot switch anything off: the board
// keeps its outputs until the next start, whose set-up switches them off.
TEST(FirmataCard, TheNextStartSwitchesOffWhatAKilledRunLeftOn) {
    auto board = startBoard();
    ASSERT_TRUE(board);
    ProgramRun killed("killed");
    killed.file("HOUD.PRG", holdingProgram);
    killed.arg("--load");
    killed.arg(killed.path("HOUD.PRG").string());
    killed.start("firmata:" + board->pty(), "key Enter\nkey u\nkey u\nwait 60\n");
    ASSERT_TRUE(board->waitFor([](const Outputs& o) { return o.high(2); }, 20)) << killed.stderrText();
    killed.signal(SIGKILL);
    EXPECT_EQ(killed.wait(10), 128 + SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(board->outputs().high(2));

    ProgramRun next("next");
    next.start("firmata:" + board->pty(), "wait 60\n");
    EXPECT_TRUE(board->waitFor(allOff, 20)) << next.stderrText();
    next.signal(SIGTERM);
    EXPECT_EQ(next.wait(10), 128 + SIGTERM);
}

// A line on a pseudo-terminal whose far end a thread plays: `answer` gets
// what the program sent so far (it may clear it) and returns what to send.
struct PlayedLine {
    explicit PlayedLine(std::function<std::string(std::string&)> answer) : answer_(std::move(answer)) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::grantpt(master_);
        ::unlockpt(master_);
        device = ::ptsname(master_);
        thread_ = std::thread([this] {
            std::string heard;
            while (!done_) {
                char buf[256];
                const ssize_t n = ::read(master_, buf, sizeof buf);
                if (n > 0) heard.append(buf, size_t(n));
                const std::string reply = answer_(heard);
                if (!reply.empty()) [[maybe_unused]]
                    const ssize_t w = ::write(master_, reply.data(), reply.size());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~PlayedLine() {
        done_ = true;
        thread_.join();
        ::close(master_);
    }
    std::string device;

private:
    std::function<std::string(std::string&)> answer_;
    int master_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// A board's answers are outside input: noise at the wrong speed, in which a
// version seems to stand, is told as such; a board that claims what no
// Firmata message can carry is refused with the start-up message.
TEST(FirmataCard, AnswersOutsideFirmataAreTold) {
    // Bytes as a line at the wrong speed brings them, with "F9 38 0B" among them.
    PlayedLine noise([](std::string& heard) {
        heard.clear();
        return std::string("\x13\x55\x0a\xf9\x38\x0b\x27\x41\x66\x02", 10);
    });
    // A board that answers well but claims 40 bits for A0 (pin 14).
    PlayedLine boasting([](std::string& heard) {
        std::string reply;
        auto asked = [&](const std::string& query) {
            const size_t at = heard.find(query);
            if (at == std::string::npos) return false;
            heard.erase(at, query.size());
            return true;
        };
        if (asked("\xf9")) reply += "\xf9\x02\x05";
        if (asked(std::string("\xf0\x6b\xf7"))) {
            reply += "\xf0\x6c\x7f\x7f";  // D0 and D1: the serial line
            for (int pin = 2; pin < 20; ++pin) {
                reply += std::string("\x00\x01\x01\x01", 4);
                if (pin == 3 || pin == 5 || pin == 6 || pin == 9 || pin == 10 || pin == 11) reply += "\x03\x08";
                if (pin >= 14) reply += std::string("\x02", 1) + char(pin == 14 ? 40 : 10);
                reply += "\x7f";
            }
            reply += "\xf7";
        }
        if (asked(std::string("\xf0\x69\xf7"))) {
            reply += "\xf0\x6a";
            for (int pin = 0; pin < 20; ++pin) reply += char(pin >= 14 ? pin - 14 : 0x7f);
            reply += "\xf7";
        }
        return reply;
    });
    struct Case {
        const char* what;
        std::string device;
        std::string message;
    };
    const Case cases[] = {
        {"noise at the wrong speed", noise.device,
         "varmolt: no Firmata answer from " + noise.device + " — is the speed right?"},
        {"an analog resolution of 40 bits", boasting.device,
         "varmolt: the board on " + boasting.device +
             " answers outside what Firmata allows: pin 14 claims an analog resolution of 40 bits"},
    };
    for (const auto& c : cases) {
        ProgramRun run(std::string("outside-") + std::to_string(&c - cases));
        run.start("firmata:" + c.device, "key Enter\n");
        EXPECT_EQ(run.wait(30), 1) << c.what;
        const std::string err = run.stderrText();
        EXPECT_EQ(err.find(c.message), 0u) << c.what << ": " << err;
        EXPECT_TRUE(startedNothing(run)) << c.what;
    }
}

}  // namespace
