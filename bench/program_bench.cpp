// Measures the program itself on this machine: the runner on the virtual
// card and the shell's start-up and main menu, on a world built as the
// executable builds it. Figures, not checks: run bench/run.sh.
//
//   varmolt_program_bench runlatency window|headless SAMPLES
//       card input change (from another thread) to the output write of a
//       waiting DIGIT step, real clock
//   varmolt_program_bench runcpu window|headless digit|tijd SECONDS
//       CPU while a DIGIT step waits for a pattern that never comes, or
//       while a TIJD countdown runs
//   varmolt_program_bench startup RUNS
//       start to the title box, headless on the virtual clock
//   varmolt_program_bench menucpu SECONDS
//       CPU while the main menu waits, in the window

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/settings.h"
#include "platform/card/card_backends.h"
#include "platform/headless/headless_backend.h"
#include "platform/lpt/lpt_backends.h"
#include "platform/panel/device_view.h"
#include "platform/script/screen_text.h"
#include "platform/sdl/window.h"
#include "run/runner.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "ui/drives.h"
#include "ui/world.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The backend the host is built on, forwarding to the one chosen later, as
// the executable has it. It can also take card inputs from another thread:
// they are applied at the next poll, and a wait ends when one comes (the
// window's wait ends on its own wake(), as for a board's news).
struct BenchBackend : platform::Backend {
    double now() override { return to->now(); }
    double startOfDay() override { return to->startOfDay(); }
    void service(platform::Host& host) override {
        to->service(host);
        if (takesPostedInputs) {
            std::lock_guard lock(mutex);
            if (posted) {
                card->setInputs(posted->first, posted->second);
                posted.reset();
            }
        }
    }
    void present(const platform::Framebuffer& fb) override { to->present(fb); }
    void idle(platform::Host& host, double until) override {
        if (onIdle) onIdle(host);
        if (!takesPostedInputs || !waitsHere) return to->idle(host, until);
        std::unique_lock lock(mutex);
        const auto deadline = Clock::now() + std::chrono::duration<double>(std::max(0.0, until - now()));
        wake.wait_until(lock, deadline, [&] { return posted.has_value(); });
    }
    void startTone(double hz, double seconds) override { to->startTone(hz, seconds); }
    void elapse(platform::Host& host, double seconds) override { to->elapse(host, seconds); }

    void post(uint8_t digital, uint8_t analog) {
        {
            std::lock_guard lock(mutex);
            posted = {digital, analog};
        }
        wake.notify_one();
        if (!waitsHere) to->wake();
    }

    platform::Backend* to = nullptr;
    platform::Card* card = nullptr;
    bool takesPostedInputs = false;
    // Waits here for a post, instead of in the backend forwarded to.
    bool waitsHere = true;
    std::function<void(platform::Host&)> onIdle;
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<std::pair<uint8_t, uint8_t>> posted;
};

fs::path startDirectory() {
    if (const char* dir = std::getenv("VARMOLT_START")) return dir;
    return "build/start";
}

// Host, virtual card, printer spool, drive C: on the start directory and the
// world over them, as the executable has them.
struct Rig {
    enum class Kind { Window, Headless, HeadlessVirtual };

    explicit Rig(Kind kind) : inner(open(kind)) {
        backend.to = inner.get();
        backend.card = &card;
        inner->show(view);
        drives.mapStart(startDirectory());
        drives.map('C', startDirectory());
        w = std::make_unique<World>(host, card, lpt, drives);
    }
    ~Rig() {
        std::error_code ignored;
        fs::remove_all(spoolFolder, ignored);
    }

    // Start-up as the executable does it, the title box closed with Enter.
    void startAndCloseTitle() {
        host.pushKey("\r");
        startUp(*w);
    }

    static fs::path freshFolder() {
        std::string tmpl = (fs::temp_directory_path() / "varmoltbenchXXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        return tmpl;
    }

    static std::unique_ptr<platform::Backend> open(Kind kind) {
        if (kind == Kind::Window) return platform::openWindowBackend({});
        return std::make_unique<platform::HeadlessBackend>(
            platform::HeadlessOptions{.realtime = kind == Kind::Headless});
    }

    fs::path spoolFolder = freshFolder();
    std::unique_ptr<platform::Backend> inner;
    BenchBackend backend;
    platform::Host host{backend};
    platform::VirtualCard cardDevice;
    platform::Card card{host, cardDevice};
    std::unique_ptr<platform::LptDevice> lptDevice = platform::openSpoolLpt((spoolFolder / "LPT1.PRN").string());
    platform::Lpt lpt{host, *lptDevice};
    platform::DeviceView view = platform::viewOf(card, lpt);
    platform::Drives drives{host};
    std::unique_ptr<World> w;
};

Rig::Kind kindOf(const std::string& name) {
    if (name == "window") return Rig::Kind::Window;
    if (name == "headless") return Rig::Kind::Headless;
    std::fprintf(stderr, "unknown backend %s\n", name.c_str());
    std::exit(2);
}

Step step(float conditionKind, float conditionValue, float actionKind, float actionValue) {
    Step s;
    s.conditionKind = conditionKind;
    s.conditionValue = conditionValue;
    s.conditionMode = Wachten;
    s.actionKind = actionKind;
    s.actionValue = actionValue;
    return s;
}

// Runs `screen` on the main thread while `measure` runs on another; `measure`
// starts once the screen has been entered and ends the run when it returns.
void runMeasured(Rig& rig, const std::function<void(World&)>& screen, const std::function<void()>& measure) {
    std::atomic<bool> entered{false};
    std::thread measurer([&] {
        while (!entered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        measure();
        rig.w->host.requestStop(0);
    });
    try {
        entered = true;
        screen(*rig.w);
    } catch (const platform::RunEnd&) {
    }
    measurer.join();
}

struct Load {
    double cpu = 0, wall = 0;  // seconds
    uint64_t reads = 0;        // input reads
};

// What a waiting screen costs over `seconds`, measured from half a second in,
// past its attention tones and its drawing.
Load measureLoad(Rig& rig, const std::function<void(World&)>& screen, double seconds) {
    Load load;
    runMeasured(rig, screen, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const uint64_t reads0 = rig.host.inputReads();
        const double cpu0 = cpuSeconds();
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        load.cpu = cpuSeconds() - cpu0;
        load.wall = secondsSince(t0);
        load.reads = rig.host.inputReads() - reads0;
    });
    return load;
}

double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return NAN;
    return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
}

int runLatency(const std::string& kindName, int samples) {
    const Rig::Kind kind = kindOf(kindName);
    Rig rig(kind);
    rig.startAndCloseTitle();
    World& w = *rig.w;
    // No attention tones: they would sound before every wait and delay the
    // next sample, not the reaction measured.
    w.settings.attentionSignal = 0;
    // Input 1 alone puts output 1 on, all inputs off put it off again.
    w.program.step(1) = step(Digit, 1, DigitaalUit, 1);
    w.program.step(2) = step(Digit, 0, DigitaalUit, 0);
    w.program.step(3) = step(0, 0, GaNaar, 1);

    std::atomic<int64_t> writtenAt{0};
    std::atomic<int> writes{0};
    rig.host.addTraceListener([&](const platform::TraceEvent& e) {
        if (e.kind != platform::TraceKind::Out) return;
        writtenAt = Clock::now().time_since_epoch().count();
        ++writes;
    });
    rig.backend.takesPostedInputs = true;
    rig.backend.waitsHere = kind != Rig::Kind::Window;
    auto post = [&](uint8_t digital) { rig.backend.post(digital, 0); };

    std::vector<double> delays;
    int missed = 0;
    double cpu = 0, wall = 0;
    runMeasured(rig, runProgram, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::mt19937 random(7);
        std::uniform_int_distribution<int> pause(3, 25);
        const double cpu0 = cpuSeconds();
        const auto t0 = Clock::now();
        for (int i = 0; i < samples; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            const int before = writes;
            const auto sent = Clock::now();
            post(i % 2 == 0 ? 1 : 0);
            while (writes == before && Clock::now() - sent < std::chrono::seconds(1))
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            if (writes == before) {
                ++missed;
                continue;
            }
            delays.push_back(
                1e3 *
                std::chrono::duration<double>(Clock::duration(writtenAt.load()) - sent.time_since_epoch()).count());
        }
        cpu = cpuSeconds() - cpu0;
        wall = secondsSince(t0);
    });

    std::sort(delays.begin(), delays.end());
    std::printf("runner, card input to output write (%s): %zu changes, median %.3f ms, 99th percentile %.3f ms, "
                "max %.3f ms%s; %.2f%% of one core\n",
                kindName.c_str(), delays.size(), percentile(delays, 0.5), percentile(delays, 0.99),
                delays.empty() ? NAN : delays.back(), missed ? (", " + std::to_string(missed) + " missed").c_str() : "",
                100 * cpu / wall);
    return missed ? 1 : 0;
}

int runCpu(const std::string& kindName, const std::string& what, double seconds) {
    Rig rig(kindOf(kindName));
    rig.startAndCloseTitle();
    World& w = *rig.w;
    const bool digit = what == "digit";
    // A DIGIT pattern of input 1 that no one sets, or a TIJD of 99.9 s.
    w.program.step(1) = digit ? step(Digit, 1, DigitaalUit, 1) : step(Tijd, 999, DigitaalUit, 1);
    int writes = 0;
    rig.host.addTraceListener([&](const platform::TraceEvent& e) { writes += e.kind == platform::TraceKind::Out; });

    const Load load = measureLoad(rig, runProgram, seconds);
    std::printf("runner, %s (%s): %.2f%% of one core over %.1f s (%.0f reads a second)%s\n",
                digit ? "DIGIT step waiting" : "TIJD 99.9 s countdown", kindName.c_str(), 100 * load.cpu / load.wall,
                load.wall, double(load.reads) / load.wall, writes ? "; the step did not wait!" : "");
    return writes ? 1 : 0;
}

int startupTime(int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        Rig rig(Rig::Kind::HeadlessVirtual);
        double shownAt = NAN;
        // The first wait with the title box on screen.
        rig.backend.onIdle = [&](platform::Host& host) {
            if (platform::screenText(host.screen(), 9, 8, 17) == "VARMOLT Onderwijs") {
                shownAt = secondsSince(t0);
                throw platform::RunEnd{0};
            }
        };
        try {
            startUp(*rig.w);
        } catch (const platform::RunEnd&) {
        }
        if (std::isnan(shownAt)) {
            std::fprintf(stderr, "the title box was not shown\n");
            return 1;
        }
        times.push_back(1e3 * shownAt);
    }
    std::sort(times.begin(), times.end());
    std::printf("start to the title box (headless, virtual clock, %s): %d runs, median %.2f ms, min %.2f ms, "
                "max %.2f ms\n",
                startDirectory().string().c_str(), runs, percentile(times, 0.5), times.front(), times.back());
    return 0;
}

int menuCpu(double seconds) {
    Rig rig(Rig::Kind::Window);
    rig.startAndCloseTitle();
    const Load load = measureLoad(rig, mainLoop, seconds);
    std::printf("main menu waiting (window): %.2f%% of one core over %.1f s (%.0f reads a second)\n",
                100 * load.cpu / load.wall, load.wall, double(load.reads) / load.wall);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    try {
        if (what == "runlatency" && argc >= 3) return runLatency(argv[2], argc > 3 ? std::atoi(argv[3]) : 500);
        if (what == "runcpu" && argc >= 4) return runCpu(argv[2], argv[3], argc > 4 ? std::atof(argv[4]) : 10);
        if (what == "startup") return startupTime(argc > 2 ? std::atoi(argv[2]) : 20);
        if (what == "menucpu") return menuCpu(argc > 2 ? std::atof(argv[2]) : 10);
    } catch (const platform::FatalError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: varmolt_program_bench runlatency window|headless [SAMPLES]\n"
                         "       varmolt_program_bench runcpu window|headless digit|tijd [SECONDS]\n"
                         "       varmolt_program_bench startup [RUNS]\n"
                         "       varmolt_program_bench menucpu [SECONDS]\n");
    return 2;
}
