#pragma once
// The host under the program: keyboard buffer, mouse services, clock, speaker,
// the once-a-second event, the trace, and the screen. A backend (the SDL
// window or the headless player) feeds input in and shows the screen.
//
// Every read that a screen polls also services the host: the backend is given
// its turn, a changed screen is presented (at most ~60 times a second, and
// after the program's answer to input it has just read), the
// once-a-second event runs, and a run of reads that finds nothing new yields
// the processor (a real wait in a window, a small step of virtual time when
// headless). So the program's busy loops stay as they are and cost little.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/trace.h"
#include "platform/screen/framebuffer.h"
#include "platform/screen/overlay.h"

namespace platform {

class Host;
class ScriptPlayer;
struct DeviceView;

// Ends the run from anywhere below main: the window was closed, a signal came,
// the script ended, or an expectation failed. Main switches the card off.
struct RunEnd {
    int status = 0;
};

// A failure the program cannot go on from ("File not found" and the like).
// Main shows the report on screen and on stderr and ends with status 1.
struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Backend {
    virtual ~Backend() = default;
    // Seconds since the run started: real or virtual.
    virtual double now() = 0;
    // Seconds since midnight when the run started.
    virtual double startOfDay() = 0;
    // Called at every poll: deliver input (keys, mouse, card inputs) to the host.
    virtual void service(Host& host) = 0;
    // Called while a tone holds the program up: what keeps its own time (a
    // script's waits and card items) goes on.
    virtual void serviceWhileBlocked(Host&) {}
    // Show the framebuffer.
    virtual void present(const Framebuffer& fb) = 0;
    // Nothing is happening: give the processor away until `until` (seconds of
    // now()) at the latest, or until input arrives.
    virtual void idle(Host& host, double until) = 0;
    // The program waits for a device that moves on with the host's clock:
    // as idle, but the wait ends by itself, so it is no wait for input.
    virtual void waitForDevice(Host& host, double until) { idle(host, until); }
    // Sound a tone for `seconds` (does not wait); 0 Hz is silence.
    virtual void startTone(double hz, double seconds) = 0;
    // A blocking call lasts this long: wait, or move the virtual clock.
    virtual void elapse(Host& host, double seconds) = 0;
    // The devices as the window shows them (it must outlive the backend's
    // use of it); a backend without a window ignores it.
    virtual void show(const DeviceView&) {}
    // A script played into the run (nullptr: none); for the backends that
    // can play one.
    virtual void play(ScriptPlayer*) {}
    // From any thread: a device has news, so the idle wait in progress (or
    // the next one) ends at once.
    virtual void wake() {}
};

class Host {
public:
    static constexpr double tickRate = 1193182.0 / 65536.0;  // clock ticks a second
    static constexpr size_t keyBufferSize = 32;

    explicit Host(Backend& backend);

    // --- what the program uses ---------------------------------------------
    // One key without waiting: "" when none, one character, or character 0
    // followed by the scan character for extended keys.
    std::string readKey();
    // Mouse driver service 3: 1 left, 2 right, 3 both.
    int mouseButtons();
    // Mouse driver service 11: motion counts since the last call.
    void mouseMotion(int& dx, int& dy);
    // Seconds since the midnight before the run began, in whole clock ticks;
    // it goes on past 86400 rather than starting again at 0.
    double clock();
    // A square-wave tone of `ticks` clock ticks; blocks the program for its
    // length, while the devices' hooks go on.
    void tone(double hz, double ticks);
    // The short fixed tone: about 800 Hz for a quarter second; blocks likewise.
    void beep();
    // Waits `seconds`, ending early when a key is waiting (the key stays).
    void pause(double seconds);
    // The once-a-second event: a handler, or an empty function for off.
    void setOnceASecond(std::function<void()> handler);
    // A read of an input that the host does not own (a card port): found is
    // true when it brought something new.
    void poll(bool found);
    Framebuffer& screen() { return screen_; }
    // Traces a screen mode change and switches the framebuffer.
    void setMode(Mode m);
    // An event of the trace, stamped with the time since the start.
    void trace(TraceEvent event);
    // Present now if the screen changed (before blocking).
    void presentNow();
    // Asks the run on this host to end at its next poll, with RunEnd{status}.
    // Safe from a signal handler and from another thread.
    void requestStop(int status) noexcept { stopStatus_.store(status, std::memory_order_relaxed); }
    // Asks the run to stop for a while (Ctrl+Z) at its next poll, where
    // `suspend` (set with onSuspend) runs. Safe from a signal handler.
    void requestSuspend() noexcept { suspendAsked_.store(true, std::memory_order_relaxed); }
    void onSuspend(std::function<void()> suspend) { suspend_ = std::move(suspend); }

    // --- what the devices use ----------------------------------------------
    // A device the host services at every poll, whatever the program reads,
    // and while a tone or beep holds the program up: a board that streams its
    // changes, a print job being fed, an arm that moves. The host never
    // idles longer than `within` seconds between two polls (a real card's
    // inputs change with nothing to wake the host). The number returned
    // removes the hook again.
    int addPollHook(std::function<void(double now)> hook, double within = 1e9);
    void removePollHook(int id);
    // From a hook: the device wants its next service by `t` (seconds of the
    // run, as the hook's `now`), an arm that moves, say; the next wait for
    // input ends by then. Asked anew at every service.
    void serviceBy(double t) { serviceBy_ = std::min(serviceBy_, t); }
    // From any thread: a device whose inputs came in on their own has news;
    // a waiting host polls again at once.
    void wake() { backend_.wake(); }
    // For a device call that has to wait (a printer that takes no more bytes
    // for now), between its short waits: the backend and the devices are
    // serviced and a changed screen is shown, and a stop request or a closed
    // window ends the run. The program itself does not run: its
    // once-a-second event waits for its next read.
    void keepAlive();
    // The same for a device that moves on with the host's clock: the host
    // waits as for input, `seconds` at most (a window that stays alive, or
    // the virtual clock's steps), less when a device wants its service sooner.
    void waitForDevice(double seconds);

    // --- what the host side lays over the screen ------------------------------
    // A notice or question over the screen (platform/screen/overlay.h); an
    // empty one takes it away. `answered` gets the answer the user made, after
    // the overlay has gone (it may set a new one).
    void setOverlay(Overlay overlay, std::function<void(int choice)> answered = {});
    const Overlay& overlay() const { return overlay_; }
    // Moves at every change of the overlay or its selection.
    uint64_t overlayVersion() const { return overlayVersion_; }
    // From a backend: the user moved the selection, or answered.
    void selectOverlayChoice(int choice);
    void answerOverlay(int choice);
    // What a close of the window would lose: a line for each program that is
    // not saved ("het robotprogramma ARM1"), none when nothing would be lost.
    void setUnsavedWork(std::function<std::vector<std::string>()> unsaved) { unsaved_ = std::move(unsaved); }
    std::vector<std::string> unsavedWork() const { return unsaved_ ? unsaved_() : std::vector<std::string>{}; }

    // --- what the backends use ---------------------------------------------
    void pushKey(std::string key);  // dropped when the buffer is full
    size_t keysWaiting() const { return keys_.size(); }
    // The once-a-second event runs, or is due within `margin` seconds: a key
    // given now could go to the event's own keyboard read rather than the
    // program's (a person's key hardly ever comes just then).
    bool onceASecondNear(double margin) {
        return onceASecond_ && (inHandler_ || backend_.now() + margin >= nextSecond_);
    }
    void setButtons(int buttons) { buttons_ = buttons; }
    int buttons() const { return buttons_; }
    void addMotion(int dx, int dy) {
        motionX_ += dx;
        motionY_ += dy;
    }
    // The trace as whole lines ("2.530 out 768 10"): the trace file, a test.
    void setTraceSink(std::function<void(const std::string&)> sink) { traceSink_ = std::move(sink); }
    // Besides the sink, any number of observers of the events as they happen.
    void addTraceListener(std::function<void(const TraceEvent&)> listener) {
        traceListeners_.push_back(std::move(listener));
    }
    // How many times each service was called: the script player uses them to
    // see that an item was taken.
    uint64_t keyReads() const { return keyReads_; }
    uint64_t buttonReads() const { return buttonReads_; }
    uint64_t motionReads() const { return motionReads_; }
    uint64_t inputReads() const { return reads_; }
    Backend& backend() { return backend_; }

private:
    void endIfStopped();
    void service();
    void serviceDevices();
    void sound(double seconds);
    bool frameDue(double t) const;
    void present(double t);
    void found(bool something);

    Backend& backend_;
    Framebuffer screen_;
    std::deque<std::string> keys_;
    int buttons_ = 0;
    int lastButtons_ = 0;
    int motionX_ = 0, motionY_ = 0;
    std::function<void()> onceASecond_;
    double nextSecond_ = 0;
    bool inHandler_ = false;
    struct PollHook {
        int id;
        std::function<void(double)> hook;
        double within;
    };
    std::vector<PollHook> pollHooks_;
    int nextHookId_ = 0;
    double pollWithin_ = 1e9;  // the smallest `within` of the hooks
    double serviceBy_ = 1e18;  // the earliest a hook asked for since the last wait
    int emptyReads_ = 0;
    int answering_ = 0;  // reads left in which a due frame waits for the answer
    uint64_t seenVersion_ = 0;
    uint64_t presentedVersion_ = ~uint64_t(0);
    double lastPresent_ = -1;
    double heldSince_ = -1;  // a due frame waits for the answer since then
    double lastClockTick_ = -1;
    uint64_t keyReads_ = 0, buttonReads_ = 0, motionReads_ = 0, reads_ = 0;
    std::function<void(const std::string&)> traceSink_;
    std::vector<std::function<void(const TraceEvent&)>> traceListeners_;
    std::atomic<int> stopStatus_{-1};
    std::atomic<bool> suspendAsked_{false};
    std::function<void()> suspend_;
    Overlay overlay_;
    std::function<void(int)> overlayAnswered_;
    uint64_t overlayVersion_ = 0;
    std::function<std::vector<std::string>()> unsaved_;
    static_assert(std::atomic<int>::is_always_lock_free, "a signal handler stores the stop status");
};

}  // namespace platform
