// The Firmata card on the stock firmware on a simulated Uno (simavr, held to
// the wall clock): figures, not checks. Run bench/firmata.sh.
//
//   varmolt_firmata_bench latency SAMPLES [window]
//       an input pin change (D11, card input 0) to the output pin change
//       (D2, card output 0) of a waiting DIGIT step of the real program; and
//       first the same through the card device alone, answered by a host that
//       does nothing but poll: the line's and the firmware's own time, which
//       the program's figures are to be read on top of
//   varmolt_firmata_bench cpu SECONDS [window]
//       the program's CPU while a DIGIT step waits on the board, and how often
//       its threads wake a second (voluntary context switches)
//
// "window" runs the program in its window (under Xvfb, say) instead of headless.
// VARMOLT=PATH runs another build of the program, for runs side by side.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/card/firmata_card.h"
#include "platform/devices/card.h"
#include "sim_board.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using simboard::Outputs;

// Card input 0 toggles card output 0: step 1 waits for input 0 and switches
// output 0 on, step 2 waits for no input and switches it off, step 3 jumps back.
const char* const toggleProgram = " 3 \r\n"
                                  " 7            2             1             1             0 \r\n"
                                  " 7            2             0             0             0 \r\n"
                                  " 6            0             1             0             0 \r\n";

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Program {
    pid_t pid = -1;
    fs::path dir;

    Program(const std::string& pty, bool window) {
        dir = fs::temp_directory_path() / ("varmolt-firmata-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(VARMOLT_START_DIR, dir, fs::copy_options::recursive);
        std::ofstream(dir / "TOGGLE.PRG") << toggleProgram;
        std::ofstream(dir / "RUN.SCRIPT") << "key Enter\nkey u\nkey u\nwait 86400\n";
        const char* binary = std::getenv("VARMOLT");
        std::vector<std::string> args{binary ? binary : VARMOLT_BINARY,
                                      "--dir",
                                      dir.string(),
                                      "--card",
                                      "firmata:" + pty,
                                      "--load",
                                      (dir / "TOGGLE.PRG").string(),
                                      "--script",
                                      (dir / "RUN.SCRIPT").string()};
        if (!window) {
            args.insert(args.begin() + 1, "--realtime");
            args.insert(args.begin() + 1, "--headless");
        }
        pid = simboard::spawnBeside(args);
    }
    ~Program() {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        fs::remove_all(dir);
    }
    // User and system CPU seconds so far.
    double cpu() const {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), {});
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string f;
        unsigned long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> f; ++i) {
            if (i == 14) utime = std::stoull(f);
            if (i == 15) stime = std::stoull(f);
        }
        return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
    }
    // Voluntary context switches of all its threads so far: its wakes.
    unsigned long long wakes() const {
        unsigned long long sum = 0;
        for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
            std::ifstream in(task.path() / "status");
            for (std::string line; std::getline(in, line);)
                if (line.rfind("voluntary_ctxt_switches:", 0) == 0) sum += std::stoull(line.substr(24));
        }
        return sum;
    }
};

void report(const char* what, std::vector<double> v) {
    if (v.empty()) {
        std::printf("%-44s no samples\n", what);
        return;
    }
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size())))]; };
    std::printf("%-44s p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms  (%zu samples)\n", what, at(0.5), at(0.99), v.back(),
                v.size());
}

// Toggles D11 and measures until D2 follows; `host` is called while waiting.
template <class Host>
std::vector<double> toggles(simboard::Board& board, int samples, Host host) {
    std::mt19937 random(7);
    std::vector<double> out;
    bool level = false;
    for (int i = 0; i < samples; ++i) {
        // A pause of 200-260 ms: a DIGIT step starts with its attention tones
        // (two clock ticks, 110 ms) before it waits; the spread lets changes
        // fall anywhere in the board's and the program's own periods.
        const auto pause = Clock::now() + std::chrono::milliseconds(200 + random() % 61);
        while (Clock::now() < pause) host();
        board.takeChanges();
        level = !level;
        board.setPin(11, level);
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        bool seen = false;
        while (!seen && Clock::now() < deadline) {
            host();
            for (const auto& c : board.takeChanges()) {
                if (c.outputs.high(2) == level) {
                    out.push_back(ms(c.when - board.lastInputAt()));
                    seen = true;
                    break;
                }
            }
        }
        if (!seen) std::fprintf(stderr, "no answer to change %d\n", i);
    }
    board.setPin(11, false);
    return out;
}

bool waitForProgram(simboard::Board& board) {
    // The card makes D11 an input when it sets the board up.
    return board.waitFor([](const Outputs& o) { return (o.ddrB & 0x08) == 0; }, 20);
}

int latency(simboard::Board& board, int samples, bool window) {
    {
        // The floor: the card device alone, a host that only polls it.
        platform::FirmataOptions options;
        options.device = board.pty();
        auto card = platform::openFirmataCard(options);
        uint8_t shown = 0;
        const auto sim0 = board.seconds();
        const auto wall0 = Clock::now();
        report("line and firmware (device, busy host)", toggles(board, samples, [&] {
                   card->service(0);
                   const uint8_t in = card->read(platform::CardPort::Digital, 768) & 1;
                   if (in != shown) card->write(platform::CardPort::Digital, 768, shown = in);
               }));
        std::printf("%-44s %.2f\n", "simulated seconds per wall second",
                    (board.seconds() - sim0) / std::chrono::duration<double>(Clock::now() - wall0).count());
    }
    board.setPin(11, false);
    Program program(board.pty(), window);
    if (!waitForProgram(board)) {
        std::fprintf(stderr, "the program did not set the board up\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));  // into the run
    report(window ? "program in a window, waiting DIGIT step" : "program headless, waiting DIGIT step",
           toggles(board, samples, [] { std::this_thread::sleep_for(std::chrono::microseconds(50)); }));
    return 0;
}

int cpu(simboard::Board& board, double seconds, bool window) {
    Program program(board.pty(), window);
    if (!waitForProgram(board)) {
        std::fprintf(stderr, "the program did not set the board up\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));  // start-up done, the step waits
    const double c0 = program.cpu();
    const unsigned long long w0 = program.wakes();
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double used = program.cpu() - c0;
    const unsigned long long woke = program.wakes() - w0;
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("%-44s %.2f %% of one core (%.1f s)\n",
                window ? "program CPU in a window, step waits" : "program CPU headless, step waits", 100 * used / wall,
                wall);
    std::printf("%-44s %.0f a second\n", "program wakes (all threads)", double(woke) / wall);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s latency SAMPLES [window] | cpu SECONDS [window]\n", argv[0]);
        return 2;
    }
    const std::string what = argv[1];
    const bool window = argc > 3 && std::string(argv[3]) == "window";
    std::string error;
    auto board = simboard::Board::start(VARMOLT_FIRMWARE, error);
    if (!board) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (what == "latency") return latency(*board, std::atoi(argv[2]), window);
    if (what == "cpu") return cpu(*board, std::atof(argv[2]), window);
    return 2;
}
