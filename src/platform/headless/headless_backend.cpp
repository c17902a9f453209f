#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/script/script_player.h"

namespace platform {

HeadlessBackend::HeadlessBackend(HeadlessOptions options)
    : options_(options), start_(std::chrono::steady_clock::now()) {}

double HeadlessBackend::now() {
    if (options_.realtime) return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    return double(micros_) / 1e6;
}

void HeadlessBackend::service(Host& host) {
    // Every poll takes a little time, as on a real PC: a program loop that
    // never waits still lets the clock run, ends a wait and gets its
    // once-a-second events.
    if (!options_.realtime) micros_ += pollStepMicros;
    if (player_) player_->service(host);
}

void HeadlessBackend::serviceWhileBlocked(Host& host) {
    if (player_) player_->service(host);
}

void HeadlessBackend::idle(Host& host, double until) {
    if (!player_ && endWhenWaiting_) throw RunEnd{0};
    waitForDevice(host, until);
}

// A device comes free by itself: no reason to end a run without a player.
void HeadlessBackend::waitForDevice(Host&, double until) {
    if (player_) player_->idle();
    if (!options_.realtime) return;  // the poll that led here has moved the clock
    if (player_) {
        if (auto deadline = player_->nextDeadline()) until = std::min(until, *deadline);
    }
    const double wait = until - now();
    std::unique_lock lock(wakeMutex_);
    if (wait > 0) wakeUp_.wait_for(lock, std::chrono::duration<double>(wait), [this] { return woken_; });
    woken_ = false;
}

void HeadlessBackend::wake() {
    std::lock_guard lock(wakeMutex_);
    woken_ = true;
    wakeUp_.notify_all();
}

void HeadlessBackend::elapse(Host&, double seconds) {
    if (!(seconds > 0)) return;
    if (options_.realtime)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    else
        micros_ += std::llround(seconds * 1e6);
}

}  // namespace platform
