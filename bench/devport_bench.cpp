// The other side of a card behind a port file (--card devport:FILE), for
// bench/devport.sh: it sets the digital input byte in the file and times the
// program's answer on the digital output, which lies at the same offset.
// The program runs bench/devport.PRG: input 1 gives output 128, input 2
// output 64.
//
//   varmolt_devport_bench react FILE CHANGES   CHANGES input changes, each
//       after a pause of 3 to 25 ms; prints median, 99th percentile and
//       maximum of input byte to output byte
//   varmolt_devport_bench loop FILE            the floor: a plain loop that
//       reads the input every ms and answers as the step program does

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr off_t digitalPort = 768;

uint8_t readByte(int fd) {
    uint8_t v = 0;
    if (::pread(fd, &v, 1, digitalPort) != 1) v = 0;
    return v;
}

void writeByte(int fd, uint8_t v) {
    if (::pwrite(fd, &v, 1, digitalPort) != 1) std::perror("pwrite");
}

uint8_t answerTo(uint8_t input) { return input == 1 ? 128 : input == 2 ? 64 : 0; }

double percentile(const std::vector<double>& sorted, double p) {
    return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
}

int react(int fd, int changes) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause(3, 25);
    std::vector<double> delays;
    int missed = 0;
    for (int i = 0; i < changes; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        const uint8_t input = i % 2 == 0 ? 1 : 2;
        const auto sent = Clock::now();
        writeByte(fd, input);
        // Spins on the file: a core of its own keeps the measurement's own
        // delay to a few microseconds.
        bool answered = false;
        while (Clock::now() - sent < std::chrono::seconds(1))
            if (readByte(fd) == answerTo(input)) {
                answered = true;
                break;
            }
        if (!answered) {
            ++missed;
            continue;
        }
        delays.push_back(1e3 * std::chrono::duration<double>(Clock::now() - sent).count());
    }
    if (delays.empty()) {
        std::printf("no answers\n");
        return 1;
    }
    std::sort(delays.begin(), delays.end());
    std::printf("%zu changes: median %.3f ms, 99th percentile %.3f ms, max %.3f ms%s\n", delays.size(),
                percentile(delays, 0.5), percentile(delays, 0.99), delays.back(),
                missed ? (", " + std::to_string(missed) + " missed").c_str() : "");
    return missed ? 1 : 0;
}

[[noreturn]] void loop(int fd) {
    uint8_t last = 0xFF;
    for (;;) {
        const uint8_t input = readByte(fd);
        if (input != last) {
            last = input;
            if (answerTo(input)) writeByte(fd, answerTo(input));
        }
        timespec ts{0, 1000000};
        nanosleep(&ts, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 2 ? argv[1] : "";
    if (what != "react" && what != "loop") {
        std::fprintf(stderr, "usage: varmolt_devport_bench react FILE CHANGES | loop FILE\n");
        return 2;
    }
    const int fd = ::open(argv[2], O_RDWR);
    if (fd < 0) {
        std::fprintf(stderr, "%s: %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    if (what == "loop") loop(fd);
    return react(fd, argc > 3 ? std::atoi(argv[3]) : 1000);
}
