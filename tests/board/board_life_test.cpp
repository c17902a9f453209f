// What happens to a board while the program runs on it: a second program
// that wants it, a reset, an unplug and a board plugged back in under the
// same name (or another board there).
#include <gtest/gtest.h>

#include <poll.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "board_run.h"

namespace {

using namespace boardrun;
using Clock = std::chrono::steady_clock;

// Output value 1 means that the loaded program has switched output 0 on and stands at its waiting
// step.
bool holding(const Outputs& o) { return setUp(o) && cardOutputs(o) == 1; }
// Asks for a board that is set up as well, so one that is still booting with its outputs off does
// not pass for released.
bool released(const Outputs& o) { return setUp(o) && cardOutputs(o) == 0; }

// A folder standing for /dev/serial/by-id, the program pointed at it.
struct ById {
    // The variable has to be set before the program is started, as a running process does not see
    // later changes to this one's environment.
    ById() {
        // The process number keeps test runs at the same time apart; a folder left under the same
        // number is removed first.
        folder = fs::temp_directory_path() / ("varmolt-by-id-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        ::setenv("VARMOLT_SERIAL_BY_ID", folder.c_str(), 1);
    }
    ~ById() {
        ::unsetenv("VARMOLT_SERIAL_BY_ID");
        fs::remove_all(folder);
    }
    std::string link(const std::string& name, const std::string& device) {
        const fs::path at = folder / name;
        // create_symlink fails on a name that exists, so the old link goes first; this is how a
        // name is moved to another board.
        fs::remove(at);
        fs::create_symlink(device, at);
        return at.string();
    }
    void remove(const std::string& name) { fs::remove(folder / name); }
    fs::path folder;
};

// The link name all boards in these tests are plugged in under: pointing it at a new
// pseudo-terminal plays the same board coming back, or another one in its place.
const char* const uno = "usb-Arduino__www.arduino.cc__0043_75833353035351F0E1A1-if00";

// The second program has to exit with 1 and say why, while the first keeps its board and its
// outputs.
TEST(BoardLife, ASecondProgramIsRefusedAndTouchesNothing) {
    auto board = startBoard();
    ASSERT_TRUE(board);
    ProgramRun first("first");
    first.file("HOUD.PRG", holdingProgram);
    first.arg("--load");
    first.arg(first.path("HOUD.PRG").string());
    first.start("firmata:" + board->pty(), "key Enter\nkey u\nkey u\nwait 8\n");
    ASSERT_TRUE(board->waitFor(holding, 20)) << first.stderrText();
    // Lets bytes still on their way from the first program arrive, so that they are in the count
    // below and are not blamed on the second.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const size_t before = board->received().size();

    ProgramRun second("second");
    second.start("firmata:" + board->pty(), "key Enter\n");
    EXPECT_EQ(second.wait(5), 1);
    EXPECT_EQ(second.stderrText(), "varmolt: " + board->pty() +
                                       " is in use by another program: close it (another VARMOLT, or an Arduino IDE "
                                       "serial monitor, for instance)\n");
    EXPECT_LT(second.seconds(), 2) << "refused at once";
    EXPECT_EQ(board->received().size(), before) << "the second program sent the board something";
    EXPECT_TRUE(holding(board->outputs()));
    // The first still hears the board: its waiting step goes on.
    board->setPin(11, true);
    // Pin 11 is the input the step waits for; the outputs going to 0 show that the first program
    // read it after the second had come and gone.
    EXPECT_TRUE(board->waitFor(released, 5)) << first.stderrText();
}

TEST(BoardLife, ABoardThatRestartsIsSetUpAgainAndTheRunGoesOn) {
    auto board = startBoard();
    ASSERT_TRUE(board);
    ProgramRun run("reset");
    run.file("HOUD.PRG", holdingProgram);
    run.arg("--load");
    run.arg(run.path("HOUD.PRG").string());
    run.start("firmata:" + board->pty(), "key Enter\nkey u\nkey u\nwait 30\n");
    ASSERT_TRUE(board->waitFor(holding, 20)) << run.stderrText();
    board->reset();
    // Sees the set-up disappear first; otherwise the next wait could pass at once on the state
    // from before the reset.
    ASSERT_TRUE(board->waitFor([](const Outputs& o) { return !setUp(o); }, 5)) << "the firmware booted again";
    EXPECT_TRUE(board->waitFor(holding, 8)) << "output 0 is on again: " << run.stderrText();
    board->setPin(11, true);
    EXPECT_TRUE(board->waitFor(released, 5)) << "the waiting step sees its input: " << run.stderrText();
    // The run is ended before its trace is read, so the trace is no longer growing.
    run.signal(SIGTERM);
    run.wait(10);
    const std::string trace = run.trace();
    // A line that is missing gives npos, the largest size_t, so the order test alone would pass
    // without a "card back"; both are checked for first.
    const size_t gone = trace.find(" card gone\n"), back = trace.find(" card back 1 0\n");
    EXPECT_NE(gone, std::string::npos) << trace;
    EXPECT_NE(back, std::string::npos) << trace;
    EXPECT_LT(gone, back) << trace;
    // Its reports stop while it boots, before it announces its firmware.
    EXPECT_NE(run.stderrText().find("varmolt: the board on " + board->pty() +
                                    " is set up again: the outputs are as the program last wrote them\n"),
              std::string::npos)
        << run.stderrText();
}

// Given by its stable name, or by the device it led to at the start (a
// pseudo-terminal, which never comes back: the board is found again by its
// USB serial number's name).
class PluggedBackIn : public ::testing::TestWithParam<bool> {};

// Runs once with the link as the given name and once with the pseudo-terminal's own path. In both
// cases the link is what leads to the board that comes back.
TEST_P(PluggedBackIn, TheBoardGetsItsOutputsBack) {
    const bool byItsStableName = GetParam();
    // Declared before the run, so it is destroyed after it and the folder outlives the program
    // that looks into it.
    ById byId;
    auto board = startBoard();
    ASSERT_TRUE(board);
    const std::string name = byId.link(uno, board->pty());
    const std::string given = byItsStableName ? name : board->pty();
    ProgramRun run(byItsStableName ? "replug-name" : "replug-device");
    run.file("HOUD.PRG", holdingProgram);
    run.arg("--load");
    run.arg(run.path("HOUD.PRG").string());
    run.start("firmata:" + given, "key Enter\nkey u\nkey u\nwait 30\n");
    ASSERT_TRUE(board->waitFor(holding, 20)) << run.stderrText();

    // Unplugged: the pseudo-terminal closes and its name goes.
    board->unplug();
    byId.remove(uno);
    // A time with no board at all, so that going and coming back are two separate events for the
    // program.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    auto again = startBoard();
    ASSERT_TRUE(again);
    // Taken after startBoard, so the time printed below leaves out the start of the new board
    // itself.
    const auto plugged = Clock::now();
    byId.link(uno, again->pty());
    // This is a newly started board, so an output that is on here was written by the program after
    // the return.
    ASSERT_TRUE(again->waitFor(holding, 10)) << run.stderrText();
    const double restored = std::chrono::duration<double>(Clock::now() - plugged).count();
    std::printf("outputs restored %.2f s after the board was plugged in again\n", restored);
    again->setPin(11, true);
    EXPECT_TRUE(again->waitFor(released, 5)) << "the waiting step sees its input: " << run.stderrText();

    run.signal(SIGTERM);
    run.wait(10);
    const std::string trace = run.trace(), err = run.stderrText();
    const size_t gone = trace.find(" card gone\n"), back = trace.find(" card back 1 0\n");
    EXPECT_NE(gone, std::string::npos) << trace;
    EXPECT_LT(gone, back) << trace;
    // The loss has to be the first thing on stderr and names the board as it was given; the
    // message of its return names the link in both cases.
    EXPECT_EQ(err.find("varmolt: the board on " + given + " is gone (unplugged?)"), 0u) << err;
    EXPECT_NE(err.find("varmolt: the board on " + name + " is back: the outputs are as the program last wrote them\n"),
              std::string::npos)
        << err;
}

// Bool() gives the values false and true, so both ways of naming the board are run.
INSTANTIATE_TEST_SUITE_P(BoardLife, PluggedBackIn, ::testing::Bool());

// A board with four pins and no more: it answers the version and the pin
// queries as the firmware does, and nothing else.
class SmallBoard {
public:
    SmallBoard() {
        // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
        // process.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master_);
        ::unlockpt(master_);
        // ptsname may return a static buffer that a later call overwrites; the string keeps a
        // copy.
        device_ = ::ptsname(master_);
        // Started last, when the descriptor the thread reads from is open.
        thread_ = std::thread([this] { answer(); });
    }
    ~SmallBoard() {
        // The order matters: the flag ends the loop, join waits for it, and only then may the
        // descriptor the thread uses be closed.
        stop_ = true;
        thread_.join();
        ::close(master_);
    }
    const std::string& device() const { return device_; }

private:
    void answer() {
        std::vector<uint8_t> heard;
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            // The limit of 20 ms brings the loop back to stop_ when nothing arrives; a plain
            // blocking read could keep the destructor waiting in join.
            if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) continue;
            uint8_t buffer[256];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            // A failed read is passed over, so the board keeps listening.
            if (n <= 0) continue;
            heard.insert(heard.end(), buffer, buffer + n);
            // Searches anywhere in the bytes, since one read can bring several queries together;
            // each one found adds its own reply below.
            auto has = [&](std::initializer_list<uint8_t> what) {
                return std::search(heard.begin(), heard.end(), what.begin(), what.end()) != heard.end();
            };
            std::vector<uint8_t> reply;
            if (has({0xF9})) reply.insert(reply.end(), {0xF9, 2, 5});
            if (has({0xF0, 0x6B, 0xF7}))  // D0-D3, digital in and out only
                reply.insert(reply.end(), {0xF0, 0x6C, 0x7F, 0x7F, 0, 1, 1, 1, 0x7F, 0, 1, 1, 1, 0x7F, 0xF7});
            if (has({0xF0, 0x69, 0xF7})) reply.insert(reply.end(), {0xF0, 0x6A, 0x7F, 0x7F, 0x7F, 0x7F, 0xF7});
            // Emptied after each round, so a query already answered is not answered again with the
            // next bytes.
            heard.clear();
            if (!reply.empty()) [[maybe_unused]]
                auto w = ::write(master_, reply.data(), reply.size());
        }
    }
    int master_;
    std::string device_;
    // Atomic because the destructor writes it on one thread while answer reads it on another.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The first board is replaced under the same link by one with too few pins; the program has to
// name the missing pin and must not take the board as the old one come back.
TEST(BoardLife, AnotherBoardPluggedInUnderTheNameIsRefused) {
    ById byId;
    auto board = startBoard();
    ASSERT_TRUE(board);
    const std::string name = byId.link(uno, board->pty());
    ProgramRun run("other");
    run.file("HOUD.PRG", holdingProgram);
    run.arg("--load");
    run.arg(run.path("HOUD.PRG").string());
    run.start("firmata:" + name, "key Enter\nkey u\nkey u\nwait 30\n");
    ASSERT_TRUE(board->waitFor(holding, 20)) << run.stderrText();
    board->unplug();
    SmallBoard small;
    // Moves the name straight to the small board, with no pause in which the name is missing,
    // unlike the test above.
    byId.link(uno, small.device());
    const auto until = Clock::now() + std::chrono::seconds(8);
    // The small board reports pins D0 to D3, so D4 is the first one it lacks.
    const std::string refusal = "varmolt: the pin map does not fit the board on " + name + ": the board has no pin D4";
    // Looks every 100 ms and stops as soon as the refusal is there; the 8 seconds are only the
    // upper limit, and the check below decides.
    while (Clock::now() < until && run.stderrText().find(refusal) == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_NE(run.stderrText().find(refusal), std::string::npos) << run.stderrText();
    run.signal(SIGTERM);
    run.wait(10);
    // Read after the run has ended, so a "card back" written late would be found as well.
    EXPECT_EQ(run.trace().find(" card back "), std::string::npos) << run.trace();
}

}  // namespace
