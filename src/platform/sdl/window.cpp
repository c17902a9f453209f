#include "platform/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <time.h>
#include <deque>
#include <string>

#include "platform/device_view.h"
#include "platform/fonts.h"
#include "platform/headless/script_player.h"
#include "platform/render.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/presentation.h"
#include "platform/sdl/speaker.h"

namespace platform {

namespace {

using namespace platform::sdl;

constexpr double pumpInterval = 0.001;  // events are fetched at most this often
constexpr double blinkHalfPeriod = 0.27;
// Waits while a tone sounds are cut so that its queue stays filled.
constexpr double toneWaitSlice = 0.02;
constexpr size_t maxPendingButtons = 16;
constexpr uint64_t readsAfterWaking = 8;
constexpr double shortWait = 0.0015;  // seconds

std::atomic<uint32_t> cardEventType{0};
// A device's news: the event only ends the window's wait.
std::atomic<uint32_t> wakeEventType{0};

double secondsSinceMidnight() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
}

// A text screen with a blinking character that shows: only then does the
// blink phase change what the user sees.
bool blinkShows(const Framebuffer& fb) {
    if (fb.mode != Mode::Text) return false;
    for (const Cell& c : fb.cells) {
        if (c.fg < 16 || (c.fg & 15) == (c.bg & 7)) continue;
        const uint8_t* glyph = fonts::glyph(fb.cellHeight, c.ch);
        for (int r = 0; r < fb.cellHeight; ++r)
            if (glyph[r]) return true;
    }
    return false;
}

constexpr const char* noDisplay = "no display found; start it in a desktop session, or use --headless";

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

bool showsNothing(const char* driver) {
    if (!driver) return true;
    for (const char* none : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver, none) == 0) return true;
    return false;
}

class WindowBackend : public Backend {
public:
    explicit WindowBackend(const WindowOptions& options) {
        // The title is UTF-8; the window system converts it by the character
        // type of the locale, which a program that never chose one has as
        // plain ASCII.
        const char* ctype = std::setlocale(LC_CTYPE, nullptr);
        if (!ctype || std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0)
            std::setlocale(LC_CTYPE, "C.UTF-8");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // Without a display SDL would fall back to a driver that shows
        // nothing and the run would go on unseen; the user asking for one
        // through SDL's own variable is another matter.
        const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
        if (!driverChosen && !hasDisplay()) throw FatalError(noDisplay);
        // An X display alone: SDL need not try Wayland (which complains on
        // stderr when it finds no session) before it.
        if (!driverChosen && !std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw FatalError(std::string(noDisplay) + " (" + SDL_GetError() + ")");
        if (!driverChosen && showsNothing(SDL_GetCurrentVideoDriver())) {
            SDL_Quit();
            throw FatalError(noDisplay);
        }
        start_ = SDL_GetPerformanceCounter();
        frequency_ = double(SDL_GetPerformanceFrequency());
        startOfDay_ = secondsSinceMidnight();

        int w = 640, h = 480;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            const int times = std::max(1, std::min(usable.w / 640, usable.h / 480));
            w = 640 * times;
            h = 480 * times;
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE;
        if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow("VARMOLT", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) {
            const std::string error = SDL_GetError();
            SDL_Quit();
            throw FatalError("Cannot open the window: " + error);
        }
        SDL_SetWindowMinimumSize(window_, 320, 240);
        SDL_ShowCursor(SDL_DISABLE);
        SDL_StartTextInput();
        if (cardEventType == 0) {
            const Uint32 type = SDL_RegisterEvents(2);
            if (type != Uint32(-1)) {
                cardEventType = type;
                wakeEventType = type + 1;
            }
        }
        updateTitle();
        open_ = true;
    }

    ~WindowBackend() override {
        open_ = false;
        speaker_.close();
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    static bool isOpen() { return open_; }

    void show(const DeviceView& view) override {
        view_ = view;
        shownCardVersion_ = view_.card ? view_.card->version : ~uint64_t(0);
        if (view_.card) shownCard_ = {view_.card->digitalIn, view_.card->analogIn};
        updateTitle();
    }

    void play(ScriptPlayer* player) override { player_ = player; }

    double now() override { return double(SDL_GetPerformanceCounter() - start_) / frequency_; }
    double startOfDay() override { return startOfDay_; }

    void service(Host& host) override {
        ++services_;
        const double t = now();
        if (t >= nextPump_) pump(host, t);
        if (player_) player_->service(host);
    }

    void present(const Framebuffer& fb) override {
        shown_ = &fb;
        blinkShows_ = blinkShows(fb);
        draw();
    }

    void idle(Host& host, double until) override {
        if (player_) {
            player_->idle();
            if (auto deadline = player_->nextDeadline()) until = std::min(until, *deadline);
        }
        // Input that came in may be read only a few reads later (a card
        // input, when the loop reads the card and then the pointer): the
        // program gets those reads before the next wait.
        if (services_ - wokenAt_ < readsAfterWaking) {
            pump(host, now());
            return;
        }
        const double t = now();
        double wake = until;
        if (blinkShows_) wake = std::min(wake, nextBlinkChange(t));
        if (speaker_.sounding()) wake = std::min(wake, t + toneWaitSlice);
        wait(host, wake);
    }

    void startTone(double hz, double seconds) override { speaker_.start(hz, seconds, now()); }

    void wake() override {
        if (wakeEventType == 0) return;
        SDL_Event event{};
        event.type = wakeEventType;
        SDL_PushEvent(&event);
    }

    void elapse(Host& host, double seconds) override {
        const double end = now() + seconds;
        pump(host, now());
        for (;;) {
            const double t = now();
            if (t >= end) break;
            double wake = end;
            if (blinkShows_) wake = std::min(wake, nextBlinkChange(t));
            if (speaker_.sounding()) wake = std::min(wake, t + toneWaitSlice);
            wait(host, wake);
        }
    }

private:
    double nextBlinkChange(double t) const { return (std::floor(t / blinkHalfPeriod) + 1) * blinkHalfPeriod; }
    bool blinkVisible(double t) const { return (long(std::floor(t / blinkHalfPeriod)) & 1) == 0; }

    // Waits for an event until `wake` (seconds of now()), then takes all that came.
    void wait(Host& host, double wake) {
        const double t = now();
        if (wake - t <= shortWait && !view_.setCardInputs) {
            // A real card is polled: a plain sleep costs less than asking
            // the window system, whose events the next poll fetches. (The
            // virtual card's inputs come as events and end the wait.)
            if (wake > t) {
                const double s = wake - t;
                timespec ts{0, long(s * 1e9)};
                nanosleep(&ts, nullptr);
            }
            return;
        }
        const int ms = int(std::clamp(std::ceil((wake - t) * 1000.0), 0.0, 1000.0));
        SDL_Event event;
        if (ms > 0 && SDL_WaitEventTimeout(&event, ms)) handle(host, event);
        pump(host, now(), false);
    }

    // Takes the waiting events; `fetch` false after a wait, which has just
    // fetched them from the window system.
    void pump(Host& host, double t, bool fetch = true) {
        nextPump_ = t + pumpInterval;
        deliverButtons(host);
        SDL_Event event;
        if (fetch) SDL_PumpEvents();
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(host, event);
        updateCard();
        if (shown_ && blinkShows_ && blinkVisible(t) != drawnBlink_) draw();
        speaker_.service(t);
    }

    // Each button state is seen by at least one read of the program before
    // the next one replaces it, so a click quicker than the program's polls
    // is still a press and a release.
    void queueButtons(Host& host, int buttons) {
        if (buttons == lastButtons_) return;
        lastButtons_ = buttons;
        if (pendingButtons_.size() >= maxPendingButtons) pendingButtons_.pop_front();
        pendingButtons_.push_back(buttons);
        deliverButtons(host);
    }

    void deliverButtons(Host& host) {
        if (pendingButtons_.empty() || host.buttonReads() == buttonsReadAt_) return;
        host.setButtons(pendingButtons_.front());
        pendingButtons_.pop_front();
        buttonsReadAt_ = host.buttonReads();
    }

    void handle(Host& host, const SDL_Event& e) {
        wokenAt_ = services_;
        switch (e.type) {
        case SDL_QUIT:
            throw RunEnd{0};
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) throw RunEnd{0};
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                queueButtons(host, 0);
                holdMouse(false);
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                surface_ = nullptr;
                draw();
            }
            break;
        case SDL_KEYDOWN:
            key(host, e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0);
            break;
        case SDL_TEXTINPUT:
            // Ctrl combinations are keys of their own, never text.
            if (SDL_GetModState() & KMOD_CTRL && !(SDL_GetModState() & KMOD_ALT)) break;
            for (std::string& k : dosKeysForText(e.text.text)) host.pushKey(std::move(k));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
            // Only a program that reads the mouse wants it held; in keys-only
            // control it stays free for the desktop.
            if (e.type == SDL_MOUSEBUTTONDOWN && host.buttonReads() > 0) holdMouse(true);
            if (bit) queueButtons(host, e.type == SDL_MOUSEBUTTONDOWN ? lastButtons_ | bit : lastButtons_ & ~bit);
            break;
        }
        case SDL_MOUSEMOTION: {
            const Framebuffer& fb = host.screen();
            const Viewport view = viewport(fb.width);
            if (view.w <= 0 || view.h <= 0) break;
            int dx, dy;
            motion_.convert(e.motion.xrel, e.motion.yrel, fb.width, fb.height, view, dx, dy);
            if (dx || dy) host.addMotion(dx, dy);
            break;
        }
        default:
            if (cardEventType != 0 && e.type == cardEventType && view_.setCardInputs) {
                view_.setCardInputs(uint8_t(e.user.code & 0xFF), uint8_t((e.user.code >> 8) & 0xFF));
            }
            break;
        }
    }

    void key(Host& host, SDL_Keycode sym, uint16_t mod, bool repeat) {
        if (isMouseReleaseKey(sym, mod)) {
            holdMouse(false);
            return;
        }
        if (isFullScreenToggle(sym, mod)) {
            if (repeat) return;
            const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            surface_ = nullptr;
            draw();
            return;
        }
        if (view_.setCardInputs) {
            CardInputs inputs{view_.card->digitalIn, view_.card->analogIn};
            if (applyCardKey(sym, mod, inputs)) {
                // A held Ctrl+digit would flip its input on and off.
                if (repeat && sym >= SDLK_0 && sym <= SDLK_7) return;
                view_.setCardInputs(inputs.digital, inputs.analog);
                return;
            }
        }
        if (auto text = dosKeyForPress(sym, mod)) host.pushKey(std::move(*text));
    }

    // The mouse driver's motion counts know no edge, but a free host pointer
    // stops at the edge of the screen or leaves the window, and the arrow
    // with it, short of the far side. Held, the mouse gives motion whatever
    // the host pointer could do, so the arrow reaches the whole screen.
    void holdMouse(bool hold) {
        if (hold == mouseHeld_) return;
        if (SDL_SetRelativeMouseMode(hold ? SDL_TRUE : SDL_FALSE) != 0 && hold) return;
        mouseHeld_ = hold;
        updateTitle();
    }

    // The title shows a virtual card's inputs as they are set, and a card's
    // fault (a board unplugged).
    void updateCard() {
        if (!view_.card || view_.card->version == shownCardVersion_) return;
        shownCardVersion_ = view_.card->version;
        const CardInputs inputs{view_.card->digitalIn, view_.card->analogIn};
        if (inputs == shownCard_ && view_.card->fault == shownFault_) return;
        shownCard_ = inputs;
        shownFault_ = view_.card->fault;
        updateTitle();
    }

    void updateTitle() {
        const std::string title =
            windowTitle(view_.setCardInputs ? &shownCard_ : nullptr, mouseHeld_, shownFault_);
        SDL_SetWindowTitle(window_, title.c_str());
    }

    Viewport viewport(int modeWidth) {
        int w = 0, h = 0;
        if (surface_) {
            w = surface_->w;
            h = surface_->h;
        } else {
            SDL_GetWindowSize(window_, &w, &h);
        }
        return fitFourThree(w, h, modeWidth);
    }

    void draw() {
        if (!shown_) return;
        if (!surface_) {
            surface_ = SDL_GetWindowSurface(window_);
            if (!surface_) return;
            cleared_ = false;
        }
        drawnBlink_ = blinkVisible(now());
        image_ = render(*shown_, drawnBlink_);
        const Viewport view = fitFourThree(surface_->w, surface_->h, image_.width);
        const bool direct = surface_->format->format == SDL_PIXELFORMAT_RGB888 ||
                            surface_->format->format == SDL_PIXELFORMAT_ARGB8888;
        if (!cleared_ || !(view == drawnView_)) {
            SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
            cleared_ = true;
            drawnView_ = view;
            fullUpdate_ = true;
        }
        if (direct) {
            if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
            scaleInto(image_, view, static_cast<uint32_t*>(surface_->pixels), surface_->pitch);
            if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        } else {
            drawConverted(view);
        }
        if (fullUpdate_) {
            SDL_UpdateWindowSurface(window_);
            fullUpdate_ = false;
        } else {
            const SDL_Rect rect{view.x, view.y, view.w, view.h};
            SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
        }
    }

    // A window surface in another pixel format: scale into a surface of our
    // own and let SDL convert.
    void drawConverted(const Viewport& view) {
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, view.w, view.h, 32, SDL_PIXELFORMAT_RGB888);
        if (!scaled) return;
        scaleInto(image_, {0, 0, view.w, view.h}, static_cast<uint32_t*>(scaled->pixels), scaled->pitch);
        SDL_Rect rect{view.x, view.y, view.w, view.h};
        SDL_BlitSurface(scaled, nullptr, surface_, &rect);
        SDL_FreeSurface(scaled);
    }

    static inline std::atomic<bool> open_{false};

    DeviceView view_;
    uint64_t shownCardVersion_ = ~uint64_t(0);
    std::string shownFault_;
    ScriptPlayer* player_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    Uint64 start_ = 0;
    double frequency_ = 1;
    double startOfDay_ = 0;
    double nextPump_ = 0;
    uint64_t services_ = 0;
    uint64_t wokenAt_ = 0;

    const Framebuffer* shown_ = nullptr;
    RgbImage image_;
    bool blinkShows_ = false;
    bool drawnBlink_ = true;
    bool cleared_ = false;
    bool fullUpdate_ = true;
    Viewport drawnView_;

    int lastButtons_ = 0;
    bool mouseHeld_ = false;
    std::deque<int> pendingButtons_;
    uint64_t buttonsReadAt_ = ~uint64_t(0);
    MotionScaler motion_;
    CardInputs shownCard_;
    Speaker speaker_;
};

}  // namespace

std::unique_ptr<Backend> openWindowBackend(const WindowOptions& options) {
    return std::make_unique<WindowBackend>(options);
}

void postCardInputs(uint8_t digital, uint8_t analog) {
    if (!WindowBackend::isOpen() || cardEventType == 0) return;
    SDL_Event event{};
    event.type = cardEventType;
    event.user.code = digital | analog << 8;
    SDL_PushEvent(&event);
}

}  // namespace platform
