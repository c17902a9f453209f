// Measures what a waiting screen costs on this machine, headless with the
// real clock and in the window. Figures, not checks: run bench/run.sh.
//
//   varmolt_bench idle headless|window SECONDS [realcard]   CPU while polling
//   varmolt_bench pollcost headless|window                   one poll, in ns
//   varmolt_bench latency SAMPLES                            card input to poll, in the window
//   varmolt_bench demo text|graphics|wide|mono SECONDS       a test screen in the window

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/card/card_backends.h"
#include "platform/host/host.h"
#include "platform/lpt/lpt_backends.h"
#include "platform/panel/device_view.h"
#include "platform/sdl/window.h"

namespace {

using Clock = std::chrono::steady_clock;

// The real clock without a window: waits sleep, nothing is shown or heard.
struct RealtimeBackend : platform::Backend {
    // Zero of this backend's time scale: now() counts seconds from the moment the backend is
    // built.
    Clock::time_point start = Clock::now();
    // Set by pollCost so that idle() returns at once and no sleep gets into the timing; elapse()
    // then spins on the clock until its end time.
    bool neverIdle = false;
    double now() override { return std::chrono::duration<double>(Clock::now() - start).count(); }
    double startOfDay() override { return 0; }
    void service(platform::Host&) override {}
    void present(const platform::Framebuffer&) override {}
    // `until` is a point on the now() scale, not a length of time. A point already past returns
    // without sleeping, which also keeps a negative time out of nanosleep.
    void idle(platform::Host&, double until) override {
        if (neverIdle) return;
        const double wait = until - now();
        if (wait <= 0) return;
        // Whole seconds and the rest in nanoseconds: 2.25 s becomes 2 and 250000000. Taking the
        // floor off keeps the second field below 1e9, as nanosleep demands.
        timespec ts{time_t(wait), long((wait - std::floor(wait)) * 1e9)};
        // A signal can cut this sleep short and the remainder is not slept here; elapse() copes by
        // looking at the clock again.
        nanosleep(&ts, nullptr);
    }
    void startTone(double, double) override {}
    // The end is fixed once, so waits that return early neither shorten nor stretch the total.
    void elapse(platform::Host& host, double seconds) override {
        const double end = now() + seconds;
        while (now() < end) idle(host, end);
    }
};

// User plus system time of the whole process, all threads together, so in latency() the sender's
// share is included. Callers use the difference of two readings.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

// A high-water mark, in kilobytes on Linux: it never falls, so it covers set-up and drawing as
// well as the measured stretch.
long peakResidentKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// An unknown name ends the process with the usage status 2, so callers need not handle it.
std::unique_ptr<platform::Backend> makeBackend(const std::string& kind) {
    if (kind == "window") return platform::openWindowBackend({});
    if (kind == "headless") return std::make_unique<RealtimeBackend>();
    std::fprintf(stderr, "unknown backend %s\n", kind.c_str());
    std::exit(2);
}

// A screen's pointer poll: the mouse driver's two services, then the keyboard.
void pointerPoll(platform::Host& host) {
    // The results are dropped; the calls are made for what they cost and for the waiting the host
    // does when reads find nothing.
    host.mouseButtons();
    int dx, dy;
    host.mouseMotion(dx, dy);
    host.readKey();
}

// Something for the window to show while it waits.
void drawTestScreen(platform::Host& host, platform::Mode mode) {
    // The mode is set before anything is drawn because the pattern below takes its width, height
    // and colour count from the framebuffer.
    host.setMode(mode);
    platform::Framebuffer& fb = host.screen();
    if (mode == platform::Mode::Text) {
        // Row and column count from 0 and each byte fills one cell. Nothing is clipped, so a text
        // has to fit in the 80 columns.
        auto put = [&](int row, int col, const char* text, uint8_t fg, uint8_t bg) {
            for (int i = 0; text[i]; ++i) fb.setCell(row, col + i, platform::Cell{uint8_t(text[i]), fg, bg});
        };
        // A double frame over the whole screen, a steady and a blinking text.
        for (int col = 1; col < 79; ++col) put(0, col, "\xCD", 15, 1), put(24, col, "\xCD", 15, 1);
        for (int row = 1; row < 24; ++row) put(row, 0, "\xBA", 15, 1), put(row, 79, "\xBA", 15, 1);
        put(0, 0, "\xC9", 15, 1), put(0, 79, "\xBB", 15, 1), put(24, 0, "\xC8", 15, 1), put(24, 79, "\xBC", 15, 1);
        put(2, 3, "STAP  1   WACHTEN 2.5 s   \xDC\xDC\xDC \xDB\xDB \x82\x89\x81", 14, 0);
        // Adding 16 to a foreground colour makes it blink: 28 is colour 12, blinking.
        put(4, 3, "KNIPPERT", 16 + 12, 0);
        // The sixteen colours as blocks two cells wide, three columns apart, the last one at
        // columns 48 and 49.
        for (int c = 0; c < 16; ++c) put(6, 3 + 3 * c, "\xDB\xDB", uint8_t(c), 0);
        return;
    }
    // Tiles of 20 by 20 pixels. Pixel (45, 30) lies in tile 2, 1 and gets colour 3, or 1 where
    // there are only two colours; the remainder keeps the index valid in each mode.
    for (int y = 0; y < fb.height; ++y)
        for (int x = 0; x < fb.width; ++x) fb.setPixel(x, y, uint8_t(((x / 20) + (y / 20)) % fb.colourCount()));
    // A frame one pixel inside the edges shows the whole picture is there.
    const uint8_t edge = uint8_t(fb.colourCount() - 1);
    for (int x = 0; x < fb.width; ++x) fb.setPixel(x, 0, edge), fb.setPixel(x, fb.height - 1, edge);
    for (int y = 0; y < fb.height; ++y) fb.setPixel(0, y, edge), fb.setPixel(fb.width - 1, y, edge);
}

int idle(const std::string& kind, double seconds, bool realCard) {
    auto backend = makeBackend(kind);
    platform::Host host(*backend);
    // A real card bounds every idle wait, as its backend's poll hook does.
    if (realCard) host.addPollHook([](double) {}, 0.001);
    drawTestScreen(host, platform::Mode::Graphics);
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    long polls = 0;
    while (std::chrono::duration<double>(Clock::now() - t0).count() < seconds) {
        pointerPoll(host);
        ++polls;
    }
    // The loop looks at the clock only between polls and can overrun `seconds`, so the figures are
    // divided by the time really taken.
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = cpuSeconds() - cpu0;
    std::printf("idle %s%s: %.2f%% of one core over %.1f s (%ld polls, %.0f a second); peak resident %ld KB\n",
                kind.c_str(), realCard ? " (real-card polling)" : "", 100 * cpu / wall, wall, polls, polls / wall,
                peakResidentKb());
    return 0;
}

int pollCost(const std::string& kind) {
    auto backend = makeBackend(kind);
    // The cast gives null for the window backend, which keeps its own idle(); there only the read
    // pattern below holds off the waiting.
    if (auto* rt = dynamic_cast<RealtimeBackend*>(backend.get())) rt->neverIdle = true;
    platform::Host host(*backend);
    drawTestScreen(host, platform::Mode::Graphics);
    for (int i = 0; i < 100; ++i) pointerPoll(host);  // the first frame is shown
    // A read that finds something after every two empty ones keeps the host
    // from waiting, so only the cost of the reads is timed.
    const long rounds = 2'000'000;
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    for (long i = 0; i < rounds; ++i) {
        host.mouseButtons();
        host.readKey();
        host.poll(true);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = cpuSeconds() - cpu0;
    // A round is three reads, so 2 million rounds are 6 million reads; 0.6 s in all would be 100
    // ns a read.
    std::printf("poll cost %s: %.0f ns a read (%.0f ns CPU)\n", kind.c_str(), 1e9 * wall / (3 * rounds),
                1e9 * cpu / (3 * rounds));
    return 0;
}

// A virtual card whose inputs another thread sets, as a board's reader
// thread does: the card takes them at the host's next poll, and the window's
// wait ends at once (wake()).
struct PostedCard : platform::VirtualCard {
    void service(double) override {
        if (const int inputs = posted.exchange(-1); inputs >= 0)
            setInputs(uint8_t(inputs & 0xFF), uint8_t(inputs >> 8));
    }
    std::atomic<int> posted{-1};
};

int latency(int samples) {
    auto backend = makeBackend("window");
    platform::Host host(*backend);
    PostedCard device;
    platform::Card card(host, device);
    const auto printer = platform::openSpoolLpt("/dev/null");
    platform::Lpt lpt(host, *printer);
    const platform::DeviceView view = platform::viewOf(card, lpt);
    backend->show(view);
    drawTestScreen(host, std::getenv("BENCH_TEXT") ? platform::Mode::Text : platform::Mode::Graphics);

    std::atomic<int64_t> sentAt{0};
    std::atomic<bool> done{false};
    std::thread sender([&] {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> pause(5, 40);
        for (int i = 1; i <= samples && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            while (sentAt.load() != 0 && !done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sentAt = Clock::now().time_since_epoch().count();
            device.posted = (i & 0xFF) | uint8_t(i * 7) << 8;
            backend->wake();
        }
    });

    // The program's polling loop: the card's inputs through Host::poll, as
    // the runner reads them, with the pointer poll in between.
    std::vector<double> delays;
    uint8_t last = 0;
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    while (int(delays.size()) < samples) {
        const uint8_t seen = card.read(platform::CardPort::Digital, 768);
        pointerPoll(host);
        if (seen != last) {
            last = seen;
            const int64_t sent = sentAt.exchange(0);
            if (sent)
                delays.push_back(
                    1e3 *
                    std::chrono::duration<double>(Clock::now().time_since_epoch() - Clock::duration(sent)).count());
        }
        if (std::chrono::duration<double>(Clock::now() - t0).count() > samples * 0.2) break;
    }
    done = true;
    sender.join();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = cpuSeconds() - cpu0;
    std::sort(delays.begin(), delays.end());
    if (std::getenv("BENCH_TAIL"))
        for (size_t i = delays.size() > 8 ? delays.size() - 8 : 0; i < delays.size(); ++i)
            std::printf("  %.3f ms\n", delays[i]);
    auto pct = [&](double p) {
        return delays.empty() ? NAN : delays[std::min(delays.size() - 1, size_t(p * delays.size()))];
    };
    std::printf("card input to poll (window): %zu changes, median %.3f ms, 99th percentile %.3f ms, max %.3f ms; "
                "%.2f%% of one core; peak resident %ld KB\n",
                delays.size(), pct(0.5), pct(0.99), delays.empty() ? NAN : delays.back(), 100 * cpu / wall,
                peakResidentKb());
    return 0;
}

int demo(const std::string& modeName, double seconds) {
    auto backend = makeBackend("window");
    platform::Host host(*backend);
    platform::VirtualCard device;
    platform::Card card(host, device);
    card.setInputs(5, 128);
    const auto printer = platform::openSpoolLpt("/dev/null");
    platform::Lpt lpt(host, *printer);
    const platform::DeviceView view = platform::viewOf(card, lpt);
    backend->show(view);
    // A name not listed here falls back to the text screen instead of failing.
    const platform::Mode mode = modeName == "graphics" ? platform::Mode::Graphics
                                : modeName == "wide"   ? platform::Mode::Wide
                                : modeName == "mono"   ? platform::Mode::Mono
                                                       : platform::Mode::Text;
    drawTestScreen(host, mode);
    const auto t0 = Clock::now();
    // A RunEnd thrown while polling ends the demo early, and the memory figure is still printed.
    try {
        while (std::chrono::duration<double>(Clock::now() - t0).count() < seconds) {
            pointerPoll(host);
        }
    } catch (const platform::RunEnd&) {
    }
    std::printf("demo %s: peak resident %ld KB\n", modeName.c_str(), peakResidentKb());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    try {
        if (what == "idle" && argc >= 4)
            return idle(argv[2], std::atof(argv[3]), argc > 4 && std::string(argv[4]) == "realcard");
        if (what == "pollcost" && argc >= 3) return pollCost(argv[2]);
        if (what == "latency") return latency(argc > 2 ? std::atoi(argv[2]) : 300);
        if (what == "demo" && argc >= 4) return demo(argv[2], std::atof(argv[3]));
    } catch (const platform::FatalError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: varmolt_bench idle headless|window SECONDS [realcard]\n"
                         "       varmolt_bench pollcost headless|window\n"
                         "       varmolt_bench latency [SAMPLES]\n"
                         "       varmolt_bench demo text|graphics|wide|mono SECONDS\n");
    return 2;
}
