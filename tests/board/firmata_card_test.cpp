// The real program with --card firmata on the stock StandardFirmata firmware,
// running on a simulated Uno: a step program, direct control and the way out
// seen on the board's pins, and the failures a teacher meets at start-up and
// while running.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "sim_board.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using simboard::Outputs;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The card's outputs as the board's pins show them (standard map: outputs
// 0-7 on D2-D9).
int cardOutputs(const Outputs& o) {
    int byte = 0;
    for (int i = 0; i < 8; ++i)
        if (o.high(2 + i)) byte |= 1 << i;
    return byte;
}

bool allOff(const Outputs& o) { return cardOutputs(o) == 0 && o.duty(10) == 0; }
// The firmware starts with every pin an output; the card makes D11-D13 inputs.
bool setUp(const Outputs& o) { return (o.ddrB & 0x38) == 0 && (o.ddrD & 0xFC) == 0xFC; }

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
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, path("STDOUT.TXT").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, path("STDERR.TXT").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (asUser) fs::permissions(dir_, fs::perms::all);
        ASSERT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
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

std::unique_ptr<simboard::Board> startBoard() {
    std::string error;
    auto board = simboard::Board::start(VARMOLT_FIRMWARE, error);
    EXPECT_TRUE(board) << error;
    return board;
}

// Step lines: action kind, condition kind, action value, condition value, mode.
const char* const waitingProgram =
    " 4 \r\n"
    " 7            2             5             1             0 \r\n"    // DIGIT input 0 → DIGITAAL UIT 5
    " 8            0             128           0             0 \r\n"    // ANALOOG UIT 128
    " 7            3             1             127           2 \r\n"    // wait for ANALOOG IN => 127 → 1
    " 7            3             3             128           1 \r\n";   // wait for ANALOOG IN <= 128 → 3

TEST(FirmataCard, RunsStepsAndDirectControlOnTheStockFirmware) {
    auto board = startBoard();
    ASSERT_TRUE(board);
    board->setAnalog(0, 2500);
    ProgramRun run("steps");
    run.file("WACHT.PRG", waitingProgram);
    run.arg("--load");
    run.arg(run.path("WACHT.PRG").string());
    // The run column's first row; the run stops after step 4 and waits for
    // the space bar; then direct control: output keys 3 and 6, then "+".
    run.start("firmata:" + board->pty(),
              "key Enter\n"
              "key u\nkey u\n"
              "wait 4\n"
              "dump " + run.path("RUN.TXT").string() + "\n"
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
                                                {8, 0}, {72, 0},  {72, 5},  {64, 5},  {0, 5},  {0, 0}};
    EXPECT_EQ(seen, want);

    // The run screen's input box (right of the output box) on its value row.
    std::istringstream screen(readFile(run.path("RUN.TXT")));
    std::string row;
    for (int i = 0; i < 6; ++i) std::getline(screen, row);
    const std::string inputs = row.substr(row.find("║  ║"));
    EXPECT_TRUE(inputs.find("1.27 volt.") != std::string::npos || inputs.find("1.28 volt.") != std::string::npos)
        << row;
    EXPECT_NE(run.trace().find(" out 768 5\n"), std::string::npos);
}

}  // namespace
