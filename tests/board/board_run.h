#pragma once
// What the board tests share: a run of the real program beside a simulated
// board, the card's pins as the board shows them, a line that never answers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim_board.h"

namespace boardrun {

namespace fs = std::filesystem;
using simboard::Outputs;

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The card's outputs as the board's pins show them (standard map: outputs
// 0-7 on D2-D9).
inline int cardOutputs(const Outputs& o) {
    int byte = 0;
    for (int i = 0; i < 8; ++i)
        if (o.high(2 + i)) byte |= 1 << i;
    return byte;
}

inline bool allOff(const Outputs& o) { return cardOutputs(o) == 0 && o.duty(10) == 0; }
// The firmware starts with every pin an output; the card makes D11-D13 inputs.
inline bool setUp(const Outputs& o) { return (o.ddrB & 0x38) == 0 && (o.ddrD & 0xFC) == 0xFC; }
// The firmware has started (past the boot loader's blink on D13) and not yet
// been set up by a card.
inline bool booted(const Outputs& o) { return (o.ddrB & 0x38) == 0x38 && (o.ddrD & 0xFC) == 0xFC; }

// One run of the program in a fresh copy of the start directory.
class ProgramRun {
public:
    explicit ProgramRun(const std::string& name) {
        dir_ = fs::temp_directory_path() / ("varmolt-board-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(VARMOLT_START_DIR, dir_ / "start", fs::copy_options::recursive);
    }
    ~ProgramRun() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (!::testing::Test::HasFailure()) fs::remove_all(dir_);
    }

    void file(const std::string& name, const std::string& text) { std::ofstream(dir_ / "start" / name) << text; }
    fs::path path(const std::string& name) const { return dir_ / "start" / name; }

    // Starts the program headless on the real clock with the script and the
    // card given; `asUser` runs it as nobody (needs root).
    void start(const std::string& card, const std::string& script, bool asUser = false) {
        file("RUN.SCRIPT", script);
        std::vector<std::string> args;
        if (asUser) args = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        for (const std::string& a : std::vector<std::string>{
                 VARMOLT_BINARY, "--headless", "--realtime", "--dir", path("").string(), "--card", card, "--script",
                 path("RUN.SCRIPT").string(), "--trace", path("TRACE.TXT").string()})
            args.push_back(a);
        for (const auto& a : extra_) args.push_back(a);
        if (asUser) {
            fs::permissions(dir_, fs::perms::all);
            fs::permissions(dir_ / "start", fs::perms::all);
        }
        pid_ = simboard::spawnBeside(args, path("STDOUT.TXT").string(), path("STDERR.TXT").string());
        ASSERT_GT(pid_, 0);
        started_ = std::chrono::steady_clock::now();
    }
    void arg(const std::string& a) { extra_.push_back(a); }

    // The exit status, or -1 when the program has not ended within `seconds`.
    int wait(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    void signal(int sig) { ::kill(pid_, sig); }
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    }
    std::string stderrText() const { return readFile(path("STDERR.TXT")); }
    std::string trace() const { return readFile(path("TRACE.TXT")); }

private:
    fs::path dir_;
    pid_t pid_ = -1;
    std::vector<std::string> extra_;
    std::chrono::steady_clock::time_point started_;
};

inline std::unique_ptr<simboard::Board> startBoard() {
    std::string error;
    auto board = simboard::Board::start(VARMOLT_FIRMWARE, error);
    EXPECT_TRUE(board) << error;
    return board;
}

// A pseudo-terminal with nothing behind it: a device that never answers.
struct SilentLine {
    SilentLine() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master);
        ::unlockpt(master);
        device = ::ptsname(master);
    }
    ~SilentLine() { ::close(master); }
    int master;
    std::string device;
};

inline bool startedNothing(const ProgramRun& run) { return run.trace().find(" mode ") == std::string::npos; }

// A program that waits on input 0 with output 0 on: D2 stays high while it waits.
inline const char* const holdingProgram =
    " 2 \r\n"
    " 7            0             1             0             0 \r\n"   // DIGITAAL UIT 1
    " 7            2             0             1             0 \r\n";  // DIGIT input 0 → DIGITAAL UIT 0

}  // namespace boardrun
