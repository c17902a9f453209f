#include "platform/sdl/window.h"

#include <SDL.h>

#include <time.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/files/host_config.h"
#include "platform/panel/device_view.h"
#include "platform/panel/panel_layout.h"
#include "platform/screen/presentation.h"
#include "platform/screen/render.h"
#include "platform/screen/screen_changes.h"
#include "platform/script/script_player.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/speaker.h"
#include "platform/sdl/video_driver.h"
#include "platform/sdl/x11_errors.h"
#include "platform/sdl/x11_events.h"
#include "platform/sdl/x11_picture.h"
#include "platform/text/visible_text.h"
#include "platform/window/blink.h"
#include "platform/window/close_question.h"
#include "platform/window/panel_host.h"
#include "platform/window/window_input.h"

namespace platform {

namespace {

using namespace platform::sdl;

constexpr double pumpInterval = 0.001;  // events are fetched at most this often
// Waits while a tone sounds are cut so that its queue stays filled.
constexpr double toneWaitSlice = 0.02;
constexpr uint64_t readsAfterWaking = 8;
constexpr double shortWait = 0.0015;  // seconds

// A device's news: the event only ends the window's wait.
std::atomic<uint32_t> wakeEventType{0};

timespec monotonic() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts;
}

double seconds(const timespec& ts) { return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9; }

double secondsSinceMidnight() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
}

constexpr const char* noDisplay = "no display found; start it in a desktop session, or use --headless";

bool showsNothing(const char* driver) {
    if (!driver) return true;
    for (const char* none : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver, none) == 0) return true;
    return false;
}

class WindowBackend : public Backend, WindowPointer {
public:
    explicit WindowBackend(const WindowOptions& options)
        : panel_(options.panelShown), input_(*this, panel_, options.captureMouse), configFile_(options.configFile) {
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
        // nothing and the run would go on unseen, and a driver that cannot
        // reach its display complains before we can say what to do; the user
        // asking for a driver through SDL's own variable is another matter.
        const sdl::VideoDriver driver = sdl::videoDriverFor(sdl::displayEnvironment());
        const bool driverChosen = driver == sdl::VideoDriver::UsersChoice;
        if (driver == sdl::VideoDriver::None) throw FatalError(noDisplay);
        // Over an SDL_VIDEODRIVER that is set but empty, which SDL would
        // read as "try every driver".
        if (driver == sdl::VideoDriver::X11) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        if (driver == sdl::VideoDriver::Wayland)
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "wayland", SDL_HINT_OVERRIDE);
        letLateWakeupsPass();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw FatalError(std::string(noDisplay) + " (" + SDL_GetError() + ")");
        if (!driverChosen && showsNothing(SDL_GetCurrentVideoDriver())) {
            SDL_Quit();
            throw FatalError(noDisplay);
        }
        start_ = seconds(monotonic());
        startOfDay_ = secondsSinceMidnight();

        int w = 0, h = 0;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
        windowSizeFor(usable.w, usable.h, panelWidth(), w, h);
        Uint32 flags = SDL_WINDOW_RESIZABLE;
        if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow("VARMOLT", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) {
            const std::string error = SDL_GetError();
            SDL_Quit();
            throw FatalError("Cannot open the window: " + error);
        }
        SDL_SetWindowMinimumSize(window_, 320, 240);
        // The host's arrow shows over the panel only: over the screen the
        // program draws its own.
        arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        if (arrow_) SDL_SetCursor(arrow_);
        SDL_ShowCursor(SDL_DISABLE);
        SDL_StartTextInput();
        if (wakeEventType == 0) {
            const Uint32 type = SDL_RegisterEvents(1);
            if (type != Uint32(-1)) wakeEventType = type;
        }
        updateTitle();
        sendTitle();
        x11_ = X11Picture::open(window_);
    }

    ~WindowBackend() override {
        speaker_.close();
        x11_.reset();
        if (arrow_) SDL_FreeCursor(arrow_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    void show(const DeviceView& view) override {
        view_ = view;
        panel_.show(view_);
        // the devices' own view, where the program's arrow is told later
        input_.followWith(&view.arrow);
        shownCardVersion_ = view_.card ? view_.card->version : ~uint64_t(0);
        if (view_.card) shownCard_ = {view_.card->digitalIn, view_.card->analogIn};
        wholeWindow_ = true;
        updateTitle();
    }

    void play(ScriptPlayer* player) override { player_ = player; }

    double now() override { return seconds(monotonic()) - start_; }
    double startOfDay() override { return startOfDay_; }

    void service(Host& host) override {
        ++services_;
        const double t = now();
        if (t >= nextPump_) pump(host, t);
        if (player_) player_->service(host);
    }

    void serviceWhileBlocked(Host& host) override {
        if (player_) player_->service(host);
    }

    void present(const Framebuffer& fb) override {
        shown_ = &fb;
        blinkShows_ = blinkShows(fb);
        drawScreen();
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
        updatePanel(t, true);
        sendTitle();
        wait(host, wakeBefore(t, until), t);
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
            updatePanel(t, true);
            sendTitle();
            wait(host, wakeBefore(t, end), t);
        }
    }

private:
    int panelWidth() const { return panel_.width(); }

    // The wait ends in time for what the window must do of its own.
    double wakeBefore(double t, double until) const {
        double wake = until;
        if (blinkShows_) wake = std::min(wake, nextBlinkChange(t));
        if (speaker_.sounding()) wake = std::min(wake, t + toneWaitSlice);
        return panel_.wakeBefore(wake);
    }

    // The moment `t` (seconds of now()) on the monotonic clock.
    timespec monotonicAt(double t) const {
        const double at = start_ + t;
        const double whole = std::floor(at);
        timespec ts{time_t(whole), long((at - whole) * 1e9)};
        if (ts.tv_nsec >= 1000000000L) ts = {ts.tv_sec + 1, ts.tv_nsec - 1000000000L};
        return ts;
    }

    // Waits for an event until `wake` (seconds of now()), then takes all that
    // came; `t` is now, or a moment before.
    void wait(Host& host, double wake, double t) {
        if (wake - t <= shortWait && !view_.setCardInputs) {
            // A real card is polled: a plain sleep to the moment of its
            // next read costs less than asking the window system, whose
            // events a pass fetches at the frame rate. (The virtual card's
            // inputs come as events and end the wait.)
            if (wake > t) {
                const timespec deadline = monotonicAt(wake);
                while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
                }
            }
            return;
        }
        const int ms = int(std::clamp(std::ceil((wake - now()) * 1000.0), 0.0, 1000.0));
        SDL_Event event;
        if (ms > 0 && SDL_WaitEventTimeout(&event, ms)) handle(host, event);
        pump(host, now(), false);
    }

    // Takes the waiting events; `fetch` false after a wait, which has just
    // fetched them from the window system. Between such waits (a real card
    // polled, a busy program) they are fetched and taken a frame after the
    // last time: a pass in between asks nothing of the window system or of
    // SDL, which would cost more than the rest of the pass. (A device's wake
    // event only ends a wait: it can wait for the frame.)
    void pump(Host& host, double t, bool fetch = true) {
        nextPump_ = t + pumpInterval;
        input_.deliverButtons(host);
        input_.followScreen(host);
        const bool fetchNow = fetch && t >= nextFetch_;
        if (fetchNow) SDL_PumpEvents();
        if (fetchNow || !fetch) {
            nextFetch_ = t + fetchPeriod;
            SDL_Event event;
            while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(host, event);
        }
        showOverlay(host);
        updateCard();
        if (shown_ && blinkShows_ && blinkVisible(t) != drawnBlink_) drawScreen();
        updatePanel(t, false);
        speaker_.service(t);
    }

    void handle(Host& host, const SDL_Event& e) {
        wokenAt_ = services_;
        switch (e.type) {
        case SDL_QUIT: closeRequested(host, e.common.timestamp); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested(host, e.common.timestamp);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.focusLost(host);
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                // where it left, for the arrow to stop at the screen's edge there
                int x = 0, y = 0;
                if (!sdl::pointerInWindow(window_, x, y)) {
                    int wx = 0, wy = 0;
                    SDL_GetGlobalMouseState(&x, &y);
                    SDL_GetWindowPosition(window_, &wx, &wy);
                    x -= wx;
                    y -= wy;
                }
                input_.leftAt(host, x, y);
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) surface_ = nullptr;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                wholeWindow_ = true;
                drawScreen();
            }
            break;
        case SDL_KEYDOWN: key(host, e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0); break;
        case SDL_TEXTINPUT:
            if (questionShown(host)) break;
            // Ctrl combinations are keys of their own, never text.
            if (SDL_GetModState() & KMOD_CTRL && !(SDL_GetModState() & KMOD_ALT)) break;
            for (std::string& k : dosKeysForText(e.text.text)) host.pushKey(std::move(k));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
            if (questionShown(host)) {
                if (e.type == SDL_MOUSEBUTTONDOWN && bit == 1) clickQuestion(host, e.button.x, e.button.y);
                break;
            }
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input_.press(host, bit, e.button.x, e.button.y);
            else
                input_.release(host, bit);
            break;
        }
        case SDL_MOUSEMOTION:
            // The question is answered with the host's arrow.
            if (questionShown(host))
                SDL_ShowCursor(SDL_ENABLE);
            else
                input_.motion(host, e.motion.x, e.motion.y, e.motion.xrel, e.motion.yrel);
            break;
        case SDL_MOUSEWHEEL: {
            int x, y;
            SDL_GetMouseState(&x, &y);
            input_.wheel(x, y, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            break;
        }
        default: break;
        }
    }

    // What the input asks of the window system.
    bool holdPointer(bool hold) override { return SDL_SetRelativeMouseMode(hold ? SDL_TRUE : SDL_FALSE) == 0; }
    void warpPointer(int x, int y) override { SDL_WarpMouseInWindow(window_, x, y); }
    void showHostArrow(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
    void pointerHeldChanged() override { updateTitle(); }
    const WindowLayout& layout() const override { return layout_; }
    Viewport screenView(int modeWidth) const override {
        return layout_.screen.empty() ? fitWindow(windowWidth(), windowHeight(), modeWidth, panelWidth()).screen
                                      : layout_.screen;
    }

    // A close request: at once, or after the question (close_question.h).
    // The window system sends two events for one close (the window's, then
    // the application's): they count once.
    void closeRequested(Host& host, uint32_t timestamp) {
        if (timestamp - lastCloseRequest_ < sameCloseMs && closeRequests_ > 0) return;
        lastCloseRequest_ = timestamp;
        ++closeRequests_;
        if (close_.request(host)) throw RunEnd{0};
        // Answered with the keys, or with the host's arrow.
        input_.holdMouse(false);
        SDL_ShowCursor(SDL_ENABLE);
        showOverlay(host);
    }

    bool questionShown(const Host& host) const { return host.overlay().shown() && !host.overlay().choices.empty(); }

    void clickQuestion(Host& host, int x, int y) {
        if (!shown_) return;
        const Viewport& view = layout_.screen;
        if (view.w <= 0 || view.h <= 0) return;
        const int mx = (x - view.x) * shown_->width / view.w, my = (y - view.y) * shown_->height / view.h;
        const int choice = overlayChoiceAt(*shown_, host.overlay(), mx, my);
        if (choice >= 0) answerQuestion(host, choice);
    }

    void answerQuestion(Host& host, int choice) {
        host.answerOverlay(choice);
        if (!host.overlay().shown()) SDL_ShowCursor(SDL_DISABLE);
        showOverlay(host);
    }

    // Keys go to a question while it is shown, not to the program.
    bool questionKey(Host& host, SDL_Keycode sym) {
        if (!questionShown(host)) return false;
        Overlay o = host.overlay();
        int choice = -1;
        switch (sym) {
        case SDLK_LEFT: choice = overlayKey(o, OverlayKey::Left); break;
        case SDLK_RIGHT:
        case SDLK_TAB: choice = overlayKey(o, OverlayKey::Right); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE: choice = overlayKey(o, OverlayKey::Enter); break;
        case SDLK_ESCAPE: choice = overlayKey(o, OverlayKey::Escape); break;
        default:
            if (sym >= SDLK_a && sym <= SDLK_z) choice = overlayKey(o, OverlayKey::Letter, char(sym));
            break;
        }
        if (choice >= 0) {
            answerQuestion(host, choice);
        } else {
            host.selectOverlayChoice(o.selected);
            showOverlay(host);
        }
        return true;
    }

    // The overlay as the host has it now, drawn when it changed.
    void showOverlay(Host& host) {
        if (host.overlayVersion() == overlayVersion_) return;
        overlayVersion_ = host.overlayVersion();
        overlay_ = host.overlay();
        wholeWindow_ = true;
        drawScreen();
    }

    void key(Host& host, SDL_Keycode sym, uint16_t mod, bool repeat) {
        if (questionKey(host, sym)) return;
        if (isMouseReleaseKey(sym, mod)) {
            input_.holdMouse(false);
            return;
        }
        if (isFullScreenToggle(sym, mod)) {
            if (repeat) return;
            const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            surface_ = nullptr;
            wholeWindow_ = true;
            drawScreen();
            return;
        }
        if (isPanelToggle(sym, mod)) {
            if (!repeat) togglePanel();
            return;
        }
        if (isTimelineToggle(sym, mod)) {
            // The diagram lies over the panel: shown, it shows the panel too.
            if (repeat || !view_.showTimeline || !panel_.available()) return;
            const bool shown = !view_.timelineShown();
            view_.showTimeline(shown);
            if (shown && !panel_.shown()) togglePanel();
            return;
        }
        if (view_.setCardInputs && view_.card->inputsSettable) {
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

    // The window grows by the panel's width or gives it back, so that the
    // screen keeps its size; full screen or maximised, the two share it.
    void togglePanel() {
        if (!panel_.available()) return;
        const int shownWidth = panel_.shown() ? layout_.panel.w
                                              : panel::width * std::max(1, layout_.screen.h) / monitorHeight;
        panel_.setShown(!panel_.shown());
        input_.showHostArrow(false);
        const Uint32 flags = SDL_GetWindowFlags(window_);
        if (!(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED))) {
            const int w = windowWidth(), h = windowHeight();
            SDL_SetWindowSize(window_, panel_.shown() ? w + shownWidth : std::max(320, w - shownWidth), h);
        }
        surface_ = nullptr;
        wholeWindow_ = true;
        drawScreen();
        updateTitle();
        if (configFile_.empty()) return;
        std::string error;
        if (!writeHostConfig(configFile_, HostConfig{panel_.shown()}, error)) sayOnStderr(error);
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

    // The title goes to the window system only when its text changed, and
    // only when the program waits: sending it waits for the window system,
    // which is never to come between an input the program read and the
    // outputs it writes in answer.
    void updateTitle() {
        // With the panel shown, the card's inputs are there to see.
        const bool inputs = view_.setCardInputs && view_.card->inputsSettable && !panel_.shown();
        title_ = windowTitle(inputs ? &shownCard_ : nullptr, input_.mouseHeld(), shownFault_, panel_.available());
    }

    void sendTitle() {
        if (title_ == sentTitle_) return;
        sentTitle_ = title_;
        SDL_SetWindowTitle(window_, title_.c_str());
    }

    int windowWidth() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return w;
    }
    int windowHeight() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return h;
    }

    // The window surface and where screen and panel go on it; a new surface
    // or layout is drawn whole.
    bool prepareSurface() {
        int w = 0, h = 0;
        if (x11_) {
            SDL_GetWindowSize(window_, &w, &h);
        } else {
            if (!surface_) {
                surface_ = SDL_GetWindowSurface(window_);
                if (!surface_) return false;
                direct_ = surface_->format->format == SDL_PIXELFORMAT_RGB888 ||
                          surface_->format->format == SDL_PIXELFORMAT_ARGB8888;
                wholeWindow_ = true;
            }
            w = surface_->w;
            h = surface_->h;
        }
        const WindowLayout layout = fitWindow(w, h, shown_ ? shown_->width : monitorWidth, panelWidth());
        if (!(layout == layout_)) {
            layout_ = layout;
            wholeWindow_ = true;
        }
        return true;
    }

    // Puts the part `area` of an image, shown in `view`, on the surface;
    // returns the window pixels that changed.
    PixelRect put(const RgbImage& image, const PixelRect& area, const Viewport& view) {
        if (x11_) return x11_->put(image, area, view);
        if (direct_) {
            if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
            const PixelRect done = scaleArea(image, area, view, static_cast<uint32_t*>(surface_->pixels),
                                             surface_->pitch);
            if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
            return done;
        }
        // A window surface in another pixel format: scale into a surface of
        // our own and let SDL convert.
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, view.w, view.h, 32, SDL_PIXELFORMAT_RGB888);
        if (!scaled) return {};
        const PixelRect done = scaleArea(image, area, {0, 0, view.w, view.h}, static_cast<uint32_t*>(scaled->pixels),
                                         scaled->pitch);
        SDL_Rect from{done.x, done.y, done.w, done.h};
        SDL_Rect to{view.x + done.x, view.y + done.y, done.w, done.h};
        SDL_BlitSurface(scaled, &from, surface_, &to);
        SDL_FreeSurface(scaled);
        return done.moved(view.x, view.y);
    }

    void send(const std::vector<PixelRect>& rects) {
        if (x11_) return x11_->flush();
        std::vector<SDL_Rect> sdlRects;
        for (const PixelRect& r : rects)
            if (!r.empty()) sdlRects.push_back({r.x, r.y, r.w, r.h});
        if (!sdlRects.empty()) SDL_UpdateWindowSurfaceRects(window_, sdlRects.data(), int(sdlRects.size()));
    }

    // Everything again: the black around, the screen and the panel.
    void drawWindow() {
        wholeWindow_ = false;
        const bool panel = panel_.shown() && panel_.available();
        if (!x11_) {
            SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
        } else {
            // Black only where no picture comes, so that nothing flickers.
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            PixelRect kept;
            if (shown_) kept = kept.join(layout_.screen);
            if (panel) kept = kept.join(layout_.panel);
            x11_->blackAround(w, h, kept);
        }
        if (shown_) {
            drawnBlink_ = blinkVisible(now());
            changes_.forget();
            changes_.take(*shown_, drawnBlink_);
            image_ = {};  // the old picture goes before the new one comes
            image_ = render(*shown_, drawnBlink_);
            drawOverlay(image_, *shown_, overlay_);
            put(image_, {0, 0, image_.width, image_.height}, layout_.screen);
        }
        if (panel) {
            const RgbImage& image = panel_.render(now());
            put(image, {0, 0, image.width, image.height}, layout_.panel);
        }
        if (x11_)
            x11_->flush();
        else
            SDL_UpdateWindowSurface(window_);
    }

    // Draws and sends only what changed on the screen since it was last shown.
    void drawScreen() {
        if (!prepareSurface()) return;
        if (wholeWindow_) return drawWindow();
        if (!shown_) return;
        drawnBlink_ = blinkVisible(now());
        const std::vector<PixelRect> changed = changes_.take(*shown_, drawnBlink_);
        if (changed.empty()) return;
        // Under an overlay the screen is drawn whole, the overlay over it.
        if (image_.width != shown_->width || image_.height != shown_->height || overlay_.shown()) {
            image_ = {};  // the old picture goes before the new one comes
            image_ = render(*shown_, drawnBlink_);
            drawOverlay(image_, *shown_, overlay_);
            send({put(image_, {0, 0, image_.width, image_.height}, layout_.screen)});
            return;
        }
        std::vector<PixelRect> sent;
        for (const PixelRect& r : changed) {
            renderArea(*shown_, drawnBlink_, image_, r);
            sent.push_back(put(image_, r, layout_.screen));
        }
        send(sent);
    }

    // The panel is drawn again when what it shows changed, at most about 60
    // times a second, and only its changed blocks are sent. The program's
    // answer to a change (an input it reads) comes first: the panel is drawn
    // when the program waits, or a frame after the change at the latest, as
    // sending a picture waits for the window system.
    void updatePanel(double t, bool programWaits) {
        if (!panel_.due(t, programWaits)) return;
        if (!prepareSurface()) return;
        if (wholeWindow_) return drawWindow();
        std::vector<PixelRect> sent;
        for (const PixelRect& r : panel_.redraw(now())) sent.push_back(put(panel_.image(), r, layout_.panel));
        send(sent);
    }

    DeviceView view_;
    PanelHost panel_;
    CloseQuestion close_;
    Overlay overlay_;  // as drawn
    uint64_t overlayVersion_ = 0;
    static constexpr uint32_t sameCloseMs = 50;
    uint32_t lastCloseRequest_ = 0;
    int closeRequests_ = 0;
    WindowInput input_;
    uint64_t shownCardVersion_ = ~uint64_t(0);
    std::string shownFault_;
    ScriptPlayer* player_ = nullptr;
    std::filesystem::path configFile_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // SDL's, where the window is not drawn on by X11Picture
    std::unique_ptr<X11Picture> x11_;
    SDL_Cursor* arrow_ = nullptr;
    double start_ = 0;  // seconds of the monotonic clock
    double startOfDay_ = 0;
    double nextPump_ = 0;
    double nextFetch_ = 0;
    static constexpr double fetchPeriod = 1.0 / 60.0;
    std::string title_, sentTitle_;
    uint64_t services_ = 0;
    uint64_t wokenAt_ = 0;

    const Framebuffer* shown_ = nullptr;
    RgbImage image_;
    ScreenChanges changes_;
    WindowLayout layout_;
    bool direct_ = true;
    bool blinkShows_ = false;
    bool drawnBlink_ = true;
    bool wholeWindow_ = true;

    CardInputs shownCard_;
    Speaker speaker_;
};

}  // namespace

std::unique_ptr<Backend> openWindowBackend(const WindowOptions& options) {
    return std::make_unique<WindowBackend>(options);
}

}  // namespace platform
