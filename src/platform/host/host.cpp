#include "platform/host/host.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr double framePeriod = 1.0 / 60.0;
// Reads in a row that found nothing before the host yields the processor:
// about one pass of a screen's polling loop.
constexpr int emptyReadsBeforeIdle = 3;
// Reads after one that found input: the program's answer to it (a card
// output, a redrawn menu) comes before the screen is shown, which can take a
// millisecond or more. A due frame is held back by one frame at most.
constexpr int readsToAnswer = 16;
}  // namespace

Host::Host(Backend& backend) : backend_(backend) { screen_.setMode(Mode::Text); }

// The poll that ends the run takes the request: the host can run again.
void Host::endIfStopped() {
    if (stopStatus_.load(std::memory_order_relaxed) >= 0) throw RunEnd{stopStatus_.exchange(-1)};
    if (suspendAsked_.exchange(false, std::memory_order_relaxed) && suspend_) suspend_();
}

void Host::service() {
    ++reads_;
    endIfStopped();
    serviceDevices();
    const double t = backend_.now();
    if (onceASecond_ && !inHandler_ && t >= nextSecond_) {
        nextSecond_ = std::max(nextSecond_ + 1.0, t);
        auto handler = onceASecond_;  // the handler may switch itself off
        inHandler_ = true;
        try {
            handler();
        } catch (...) {
            inHandler_ = false;
            throw;
        }
        inHandler_ = false;
    }
}

void Host::serviceDevices() {
    backend_.service(*this);
    if (pollHooks_.empty()) return;
    const double now = backend_.now();
    for (const PollHook& h : pollHooks_) h.hook(now);
}

int Host::addPollHook(std::function<void(double now)> hook, double within) {
    pollHooks_.push_back({nextHookId_, std::move(hook), within});
    pollWithin_ = std::min(pollWithin_, within);
    return nextHookId_++;
}

void Host::removePollHook(int id) {
    std::erase_if(pollHooks_, [id](const PollHook& h) { return h.id == id; });
    pollWithin_ = 1e9;
    for (const PollHook& h : pollHooks_) pollWithin_ = std::min(pollWithin_, h.within);
}

void Host::keepAlive() {
    endIfStopped();
    serviceDevices();
    const double now = backend_.now();
    if (frameDue(now)) present(now);
}

// The program waits as it does for input: a window waits for its events,
// the virtual clock moves on by the polls, and a script sees the screen the
// program waits on.
void Host::waitForDevice(double seconds) {
    endIfStopped();
    presentNow();
    const double t = backend_.now();
    const double until = std::min({t + seconds, serviceBy_, t + pollWithin_});
    serviceBy_ = 1e18;
    backend_.waitForDevice(*this, until);
    keepAlive();
}

bool Host::frameDue(double t) const {
    return screen_.version != presentedVersion_ && (lastPresent_ < 0 || t - lastPresent_ >= framePeriod);
}

void Host::present(double t) {
    backend_.present(screen_);
    presentedVersion_ = screen_.version;
    lastPresent_ = t;
    heldSince_ = -1;
}

void Host::found(bool something) {
    if (something)
        answering_ = readsToAnswer;
    else if (answering_ > 0)
        --answering_;
    const double now = backend_.now();
    if (frameDue(now)) {
        if (heldSince_ < 0) heldSince_ = now;
        if (answering_ == 0 || now - heldSince_ >= framePeriod) present(now);
    }

    if (screen_.version != seenVersion_) {
        seenVersion_ = screen_.version;
        something = true;
    }
    if (something) {
        emptyReads_ = 0;
        return;
    }
    if (++emptyReads_ < emptyReadsBeforeIdle) return;
    emptyReads_ = 0;

    // The program is about to wait: what it drew is shown first.
    answering_ = 0;
    if (frameDue(now)) present(now);
    const double t = backend_.now();
    const double day = backend_.startOfDay();
    double until = (std::floor((day + t) * tickRate) + 1.0) / tickRate - day;  // next clock tick
    if (onceASecond_) until = std::min(until, nextSecond_);
    if (screen_.version != presentedVersion_) until = std::min(until, lastPresent_ + framePeriod);
    until = std::min({until, t + pollWithin_, serviceBy_});
    serviceBy_ = 1e18;
    backend_.idle(*this, until);
}

std::string Host::readKey() {
    ++keyReads_;
    service();
    if (keys_.empty()) {
        found(false);
        return "";
    }
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    found(true);
    return key;
}

int Host::mouseButtons() {
    ++buttonReads_;
    service();
    const int b = buttons_;
    found(b != lastButtons_);
    lastButtons_ = b;
    return b;
}

void Host::mouseMotion(int& dx, int& dy) {
    ++motionReads_;
    service();
    dx = motionX_;
    dy = motionY_;
    motionX_ = motionY_ = 0;
    found(dx != 0 || dy != 0);
}

double Host::clock() {
    service();
    const double tick = std::floor((backend_.startOfDay() + backend_.now()) * tickRate);
    found(tick != lastClockTick_);
    lastClockTick_ = tick;
    return tick / tickRate;
}

void Host::poll(bool foundSomething) {
    service();
    found(foundSomething);
}

void Host::tone(double hz, double ticks) {
    presentNow();
    trace(TraceEvent::tone(hz, ticks));
    const double seconds = std::max(0.0, ticks) / tickRate;
    backend_.startTone(hz, seconds);
    sound(seconds);
}

void Host::beep() {
    presentNow();
    trace(TraceEvent::beep());
    backend_.startTone(800, 0.25);
    sound(0.25);
}

// The program waits for its tone as it did on the PC, but the devices go on:
// an arm moves on and ends its move on time, a board's news is taken. Only
// the hooks run; the program's input waits for its next read.
void Host::sound(double seconds) {
    constexpr double shortest = 0.001, resolution = 1e-6;
    const double end = backend_.now() + seconds;
    for (;;) {
        const double t = backend_.now();
        if (end - t < resolution) return;
        backend_.serviceWhileBlocked(*this);
        for (const PollHook& h : pollHooks_) h.hook(t);
        const double until = std::min({end, serviceBy_, t + pollWithin_});
        serviceBy_ = 1e18;
        backend_.elapse(*this, std::min(end - t, std::max(until - t, shortest)));
    }
}

void Host::pause(double seconds) {
    presentNow();
    const double end = backend_.now() + seconds;
    for (;;) {
        service();
        if (!keys_.empty() || backend_.now() >= end) break;
        presentNow();
        backend_.idle(*this, std::min(end, serviceBy_));
        serviceBy_ = 1e18;
    }
}

void Host::setOnceASecond(std::function<void()> handler) {
    onceASecond_ = std::move(handler);
    nextSecond_ = backend_.now() + 1.0;
}

void Host::setMode(Mode m) {
    screen_.setMode(m);
    trace(TraceEvent::mode(m));
}

void Host::trace(TraceEvent event) {
    if (!traceSink_ && traceListeners_.empty()) return;
    // In whole milliseconds, so that an observer sees the time the file shows.
    event.time = std::round(backend_.now() * 1000.0) / 1000.0;
    if (traceSink_) traceSink_(formatTraceLine(event));
    for (const auto& listener : traceListeners_) listener(event);
}

void Host::presentNow() {
    if (screen_.version != presentedVersion_) present(backend_.now());
}

void Host::pushKey(std::string key) {
    // A question over the screen takes the keys (a script's too), not the program.
    if (overlay_.shown() && !overlay_.choices.empty()) {
        int choice = -1;
        if (key == "\r" || key == " ")
            choice = overlayKey(overlay_, OverlayKey::Enter);
        else if (key == "\x1b")
            choice = overlayKey(overlay_, OverlayKey::Escape);
        else if (key == "\t")
            choice = overlayKey(overlay_, OverlayKey::Right);
        else if (key.size() == 1)
            choice = overlayKey(overlay_, OverlayKey::Letter, key[0]);
        ++overlayVersion_;
        if (choice >= 0) answerOverlay(choice);
        return;
    }
    if (keys_.size() < keyBufferSize) keys_.push_back(std::move(key));
}

void Host::setOverlay(Overlay overlay, std::function<void(int)> answered) {
    overlay_ = std::move(overlay);
    overlayAnswered_ = std::move(answered);
    ++overlayVersion_;
}

void Host::selectOverlayChoice(int choice) {
    if (choice < 0 || choice >= int(overlay_.choices.size()) || choice == overlay_.selected) return;
    overlay_.selected = choice;
    ++overlayVersion_;
}

void Host::answerOverlay(int choice) {
    if (!overlay_.shown()) return;
    auto answered = std::move(overlayAnswered_);
    setOverlay({});
    if (answered) answered(choice);
}

}  // namespace platform
