// The simulated board itself: what the tests see on its pins must be what
// the firmware settles at.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "board_run.h"

namespace {

using namespace boardrun;

// The stock firmware switches a PWM pin's compare output on a few cycles
// before it writes the new compare value, so each rise from 0 passes the
// value before. Many such rises, with the stale value a different one each
// time: the pin must be seen at the values written and at nothing between.
TEST(SimBoard, APwmPinIsSeenOnlyAtTheValuesWritten) {
    auto board = startBoard();
    ASSERT_TRUE(board);
    const int line = ::open(board->pty().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(line, 0);
    termios tio{};
    ::tcgetattr(line, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(line, TCSANOW, &tio);
    // The firmware is ready once it has announced its name (a sysex, ended by F7).
    bool ready = false;
    for (int k = 0; k < 100 && !ready; ++k) {
        pollfd p{line, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        uint8_t buffer[256];
        const ssize_t n = ::read(line, buffer, sizeof buffer);
        for (ssize_t i = 0; i < n; ++i) ready = ready || buffer[i] == 0xF7;
    }
    ASSERT_TRUE(ready);

    auto send = [&](std::vector<uint8_t> bytes) {
        ASSERT_EQ(::write(line, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    };
    send({0xF4, 10, 3});  // D10 as PWM
    board->takeChanges();
    const int values[] = {128, 0, 5, 0, 200, 0, 64, 0};
    std::vector<int> want;
    for (int round = 0; round < 40; ++round) {
        for (int v : values) {
            send({uint8_t(0xE0 | 10), uint8_t(v & 0x7F), uint8_t(v >> 7)});
            ASSERT_TRUE(board->waitFor([v](const Outputs& o) { return o.duty(10) == v; }, 5)) << v;
            want.push_back(v);
        }
    }
    ::close(line);
    std::vector<int> seen;
    for (const auto& c : board->takeChanges())
        if (seen.empty() || seen.back() != c.outputs.duty(10)) seen.push_back(c.outputs.duty(10));
    const auto [a, b] = std::mismatch(seen.begin(), seen.end(), want.begin(), want.end());
    EXPECT_EQ(seen, want) << "first seen " << (a == seen.end() ? -1 : *a) << " where " << (b == want.end() ? -1 : *b)
                          << " was written, at change " << (a - seen.begin());
}

}  // namespace
