// The page: the screen and the card panel drawn into the page's canvas
// (896 x 480, the panel beside a 640 x 480 monitor), keys, the mouse and the
// speaker from the browser, on one thread. Every wait gives the page back to
// the browser (Asyncify), and so does a busy loop now and then, so that the
// page keeps answering.

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/panel/device_view.h"
#include "platform/panel/panel_layout.h"
#include "platform/screen/presentation.h"
#include "platform/screen/render.h"
#include "platform/screen/window_options.h"
#include "platform/script/script_player.h"
#include "platform/web/page_keys.h"
#include "platform/window/blink.h"
#include "platform/window/panel_host.h"
#include "platform/window/window_input.h"

namespace platform {

namespace {

// The page's side of it, in web/page.js.
EM_JS(double, page_now, (), { return performance.now() / 1000; });
EM_JS(double, page_start_of_day, (), {
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
EM_JS(void, page_present, (const uint8_t* rgba, int w, int h), { Module.page.present(rgba, w, h); });
EM_JS(int, page_next_event, (int* out, char* key, int keySize), { return Module.page.nextEvent(out, key, keySize); });
EM_ASYNC_JS(void, page_wait, (double ms), { await Module.page.wait(ms); });
EM_JS(void, page_tone, (double hz, double seconds), { Module.page.tone(hz, seconds); });

enum Event { None, KeyDown, Motion, Press, Release, Wheel, FocusLost, Left, Closing };

constexpr int canvasWidth = monitorWidth + panel::width, canvasHeight = monitorHeight;
// A loop that never waits hands the page to the browser this often.
constexpr double answerPeriod = 0.008;
constexpr uint64_t readsAfterWaking = 8;

class PageBackend : public Backend, WindowPointer {
public:
    explicit PageBackend(const WindowOptions& options)
        : panel_(options.panelShown), start_(page_now()), startOfDay_(page_start_of_day()) {
        surface_.assign(size_t(canvasWidth) * canvasHeight, 0);
        rgba_.assign(surface_.size() * 4, 255);
        layout_ = fitWindow(canvasWidth, canvasHeight, monitorWidth, panel_.width());
    }

    void show(const DeviceView& view) override {
        view_ = &view;
        panel_.show(view);
        whole_ = true;
    }
    void play(ScriptPlayer* player) override { player_ = player; }

    double now() override { return page_now() - start_; }
    double startOfDay() override { return startOfDay_; }

    void service(Host& host) override {
        ++services_;
        const double t = now();
        take(host);
        follow(host);
        if (player_) player_->service(host);
        if (shown_ && blinkShows_ && blinkVisible(t) != drawnBlink_) draw();
        updatePanel(t, false);
        // A loop that finds something at every read never idles: the page
        // gets its turn all the same.
        if (t - answeredAt_ >= answerPeriod) giveTurn(0);
    }
    void serviceWhileBlocked(Host& host) override {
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
        if (services_ - wokenAt_ < readsAfterWaking) {
            take(host);
            return;
        }
        const double t = now();
        updatePanel(t, true);
        double wake = until;
        if (blinkShows_) wake = std::min(wake, nextBlinkChange(t));
        wake = panel_.wakeBefore(wake);
        giveTurn(std::clamp(wake - t, 0.0, 1.0));
        take(host);
    }

    void startTone(double hz, double seconds) override { page_tone(hz, seconds); }

    void elapse(Host& host, double seconds) override {
        const double end = now() + seconds;
        take(host);
        for (double t = now(); t < end; t = now()) {
            updatePanel(t, true);
            giveTurn(std::min(end - t, panel_.wakeBefore(end) - t));
            take(host);
        }
    }

private:
    // Hands the page to the browser for `seconds` at most: input ends it.
    void giveTurn(double seconds) {
        page_wait(std::max(0.0, seconds) * 1000);
        answeredAt_ = now();
    }

    // The events the page gathered since the last look.
    void take(Host& host) {
        input_.deliverButtons(host);
        int e[5];
        char key[64];
        while (int type = page_next_event(e, key, sizeof key)) {
            wokenAt_ = services_;
            switch (type) {
            case KeyDown: this->key(host, key, unsigned(e[0]), e[1] != 0); break;
            case Motion: motion(host, e[0], e[1], e[2], e[3]); break;
            case Press: input_.press(host, e[0], e[1], e[2]); break;
            case Release: input_.release(host, e[0]); break;
            case Wheel: input_.wheel(e[0], e[1], e[2]); break;
            case FocusLost: input_.focusLost(host); break;
            case Left:
                input_.leftAt(host, e[0], e[1]);
                followTo(e[0], e[1]);
                break;
            case Closing: throw RunEnd{0};
            }
        }
    }

    // Over the screen the program's arrow goes where the mouse is: the
    // motion the program reads is what brings it there (it keeps its own
    // limits). A motion is given only once the last one was read. Over the
    // panel, as where the mouse left the canvas, the arrow stays at the
    // screen's edge nearest to it.
    void motion(Host& host, int x, int y, int dx, int dy) {
        if (panel_.slide(x, layout_)) return;
        const bool panelSide = panel_.over(layout_, x, y);
        input_.showHostArrow(panelSide);
        if (!followTo(x, y) && !panelSide) input_.motion(host, x, y, dx, dy);
    }

    bool followTo(int x, int y) {
        if (!view_ || !view_->arrow) return false;
        target_ = {x, y};
        return true;
    }

    void follow(Host& host) {
        if (!target_ || !shown_ || host.motionReads() == motionReadAt_) return;
        const Viewport& s = layout_.screen;
        if (s.w <= 0 || s.h <= 0) return;
        const double mx = std::clamp(target_->first - s.x, 0, s.w - 1) * double(shown_->width) / s.w;
        const double my = std::clamp(target_->second - s.y, 0, s.h - 1) * double(shown_->height) / s.h;
        const auto [ax, ay] = view_->arrow();
        const int dx = int(std::floor(mx)) - int(std::floor(ax)), dy = int(std::floor(my)) - int(std::floor(ay));
        if (dx || dy) {
            host.addMotion(dx, dy);
            motionReadAt_ = host.motionReads();
        }
        target_.reset();
    }

    void key(Host& host, const std::string& name, unsigned mods, bool repeat) {
        if (web::isPanelToggle(name, mods)) {
            if (!repeat) togglePanel();
            return;
        }
        if (web::isTimelineToggle(name, mods)) {
            if (repeat || !view_ || !view_->showTimeline || !panel_.available()) return;
            const bool shown = !view_->timelineShown();
            view_->showTimeline(shown);
            if (shown && !panel_.shown()) togglePanel();
            return;
        }
        if (view_ && view_->setCardInputs && view_->card) {
            uint8_t digital = view_->card->digitalIn, analog = view_->card->analogIn;
            if (web::applyCardKey(name, mods, digital, analog)) {
                if (!(repeat && name.size() == 1)) view_->setCardInputs(digital, analog);
                return;
            }
        }
        if (auto text = web::dosKey(name, mods)) host.pushKey(std::move(*text));
    }

    void togglePanel() {
        if (!panel_.available()) return;
        panel_.setShown(!panel_.shown());
        whole_ = true;
        draw();
    }

    // What the input asks of the window system: the page has no pointer to
    // hold, and shows the browser's arrow over the panel only.
    bool holdPointer(bool) override { return false; }
    void warpPointer(int, int) override {}
    void showHostArrow(bool show) override {
        EM_ASM({ Module.page.hostArrow($0); }, show);
    }
    void pointerHeldChanged() override {}
    const WindowLayout& layout() const override { return layout_; }
    Viewport screenView(int modeWidth) const override {
        return fitWindow(canvasWidth, canvasHeight, modeWidth, panel_.width()).screen;
    }

    void draw() {
        const WindowLayout layout = fitWindow(canvasWidth, canvasHeight, shown_ ? shown_->width : monitorWidth,
                                              panel_.width());
        if (!(layout == layout_)) {
            layout_ = layout;
            whole_ = true;
        }
        if (whole_) std::fill(surface_.begin(), surface_.end(), 0);
        if (shown_) {
            drawnBlink_ = blinkVisible(now());
            image_ = render(*shown_, drawnBlink_);
            scaleInto(image_, layout_.screen, surface_.data(), canvasWidth * 4);
        }
        if (panel_.shown() && panel_.available() && whole_) {
            const RgbImage& image = panel_.render(now());
            scaleInto(image, layout_.panel, surface_.data(), canvasWidth * 4);
        }
        whole_ = false;
        send();
    }

    void updatePanel(double t, bool programWaits) {
        if (!panel_.due(t, programWaits)) return;
        panel_.redraw(now());
        const RgbImage& image = panel_.image();
        if (panel_.shown()) scaleInto(image, layout_.panel, surface_.data(), canvasWidth * 4);
        send();
    }

    void send() {
        for (size_t i = 0; i < surface_.size(); ++i) {
            const uint32_t p = surface_[i];
            rgba_[i * 4] = uint8_t(p >> 16);
            rgba_[i * 4 + 1] = uint8_t(p >> 8);
            rgba_[i * 4 + 2] = uint8_t(p);
        }
        page_present(rgba_.data(), canvasWidth, canvasHeight);
    }

    const DeviceView* view_ = nullptr;
    PanelHost panel_;
    WindowInput input_{*this, panel_};
    ScriptPlayer* player_ = nullptr;
    double start_, startOfDay_;
    double answeredAt_ = 0;
    uint64_t services_ = 0, wokenAt_ = 0;
    uint64_t motionReadAt_ = ~uint64_t(0);
    std::optional<std::pair<int, int>> target_;

    const Framebuffer* shown_ = nullptr;
    RgbImage image_;
    WindowLayout layout_;
    std::vector<uint32_t> surface_;
    std::vector<uint8_t> rgba_;
    bool blinkShows_ = false, drawnBlink_ = true, whole_ = true;
};

}  // namespace

std::unique_ptr<Backend> openWindowBackend(const WindowOptions& options) {
    return std::make_unique<PageBackend>(options);
}

}  // namespace platform
