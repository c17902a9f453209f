#pragma once
// The backend without a window: a virtual clock (or the real one), no sound,
// nothing shown, input from a script player or from a test.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/host/host.h"

namespace platform {

class ScriptPlayer;

struct HeadlessOptions {
    // The real monotonic clock instead of the virtual one.
    bool realtime = false;
    // Seconds since midnight at the start: fixed, so every run is the same.
    double startOfDay = 12 * 3600.0;
};

class HeadlessBackend : public Backend {
public:
    // Every poll moves the virtual clock this far, whether it found input or not.
    static constexpr int64_t pollStepMicros = 1000;

    explicit HeadlessBackend(HeadlessOptions options = {});

    double now() override;
    double startOfDay() override { return options_.startOfDay; }
    void service(Host& host) override;
    void serviceWhileBlocked(Host& host) override;
    void present(const Framebuffer&) override {}
    void idle(Host& host, double until) override;
    void waitForDevice(Host& host, double until) override;
    void startTone(double, double) override {}
    void elapse(Host& host, double seconds) override;
    void wake() override;

    // The player that feeds the run, or nullptr.
    void play(ScriptPlayer* player) override { player_ = player; }
    // Without a player, the run ends (status 0) the first time the program
    // waits for input: nothing could ever arrive.
    void setEndWhenWaiting(bool on) { endWhenWaiting_ = on; }
    bool realtime() const { return options_.realtime; }

private:
    HeadlessOptions options_;
    ScriptPlayer* player_ = nullptr;
    bool endWhenWaiting_ = false;
    int64_t micros_ = 0;  // the virtual clock
    std::chrono::steady_clock::time_point start_;
    std::mutex wakeMutex_;
    std::condition_variable wakeUp_;
    bool woken_ = false;  // news came since the last idle wait
};

}  // namespace platform
