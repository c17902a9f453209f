// The program in a real window: what a person sees and does there.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "x_rig.h"

namespace {

// A virtual X server for each run of the tests (each test runs in a process
// of its own): 1920 x 1080, so the window opens at twice the monitor.
class XEnvironment : public testing::Environment {
public:
    void SetUp() override { server = std::make_unique<XServer>(1920, 1080); }
    void TearDown() override { server.reset(); }
    std::unique_ptr<XServer> server;
};
const auto* const xEnvironment = testing::AddGlobalTestEnvironment(new XEnvironment);

// One step: wait for the inputs to be 1 (input 0 alone), then outputs 1 and
// 3 on (byte 10).
const char* const waitingStep = " 1 \r\n 7            2             10            1             0 \r\n";

constexpr int monitorW = 640, monitorH = 480, panelW = 256;

// What the window should show, from a headless run's screen at its own size
// and its screenshot with the panel: the screen scaled to the monitor's
// share of the window, the panel beside it, black around both.
Picture expectedWindow(const Picture& screen, const Picture* withPanel, int width, int height) {
    const int baseW = monitorW + (withPanel ? panelW : 0);
    const int times = std::min(width / baseW, height / monitorH);
    const int left = (width - baseW * times) / 2, top = (height - monitorH * times) / 2;
    Picture p{width, height, std::vector<uint32_t>(std::size_t(width) * height, 0)};
    for (int y = 0; y < monitorH * times; ++y)
        for (int x = 0; x < baseW * times; ++x) {
            const uint32_t c = x < monitorW * times
                                   ? screen.at(x * screen.width / (monitorW * times),
                                               y * screen.height / (monitorH * times))
                                   : withPanel->at(monitorW + (x - monitorW * times) / times, y / times);
            p.pixels[std::size_t(top + y) * width + left + x] = c;
        }
    return p;
}

size_t differences(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) return ~size_t(0);
    size_t n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

// Keeps the pictures of a failed comparison where a person can look at them.
void keepForALook(const std::string& name, const Picture& got, const Picture& want) {
    const std::string base = testing::TempDir() + "varmolt-xwindow-" + name;
    writePng(got, base + "-window.png");
    writePng(want, base + "-expected.png");
    ADD_FAILURE() << name << ": the window differs; see " << base << "-window.png and -expected.png";
}

struct Screens {
    Picture raw, withPanel;
};

// The headless run's pictures after `script`.
Screens headless(const StartFolder& folder, const std::string& script, std::vector<std::string> args = {}) {
    const auto raw = folder.root / "raw.png", both = folder.root / "both.png";
    const int status = runHeadless(
        folder, script + "screenshot " + raw.string() + "\nscreenshot " + both.string() + " panel\n", args);
    EXPECT_EQ(status, 0);
    return {readPng(raw), readPng(both)};
}

// The program's window, focused, past the title box: the main menu (0 when
// no window came).
unsigned long mainMenu(XSession& x, Program& p) {
    const unsigned long window = x.waitForWindow(p.pid());
    if (!window) return 0;
    x.focus(window);
    x.key(XK_Return);
    return window;
}

// The panel's part of a window at twice the monitor.
Picture panelPart(const Picture& whole) {
    Picture part{2 * panelW, whole.height, {}};
    for (int y = 0; y < whole.height; ++y)
        for (int px = 0; px < 2 * panelW; ++px) part.pixels.push_back(whole.at(2 * monitorW + px, y));
    return part;
}

bool traceHas(const Program& p, const std::string& event) {
    return p.trace().find(" " + event + "\n") != std::string::npos;
}

int modeLines(const Program& p) {
    const std::string t = p.trace();
    int n = 0;
    for (size_t at = t.find(" mode "); at != std::string::npos; at = t.find(" mode ", at + 1)) ++n;
    return n;
}

#ifdef __SANITIZE_ADDRESS__
constexpr bool sanitizedAllocator = true;
#else
constexpr bool sanitizedAllocator = false;
#endif

// The resident bytes of the program's largest mapping (its pictures, and a
// window surface if it kept one).
size_t largestMapping(int pid) {
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    size_t largest = 0;
    for (std::string line; std::getline(smaps, line);)
        if (line.rfind("Rss:", 0) == 0) largest = std::max(largest, size_t(std::stoul(line.substr(4))) * 1024);
    return largest;
}

// The window shows, pixel for pixel, what the headless run draws, scaled: on
// a graphics screen, a text screen and a wide screen, with the panel. The
// program keeps no picture of the whole window's size for it: its own
// pictures are the screen's and the panel's, at their own sizes.
TEST(RealWindow, ShowsTheHeadlessPictureScaled) {
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"main-menu", "key Enter\nwait 0.5\n", {}},
        {"run-on-the-card", "key Enter\nkey u\nkey u\nwait 1\n", {"--load", "WACHT.PRG"}},
        {"teach-screen", "key Enter\ntype i\ntype r\nwait 0.5\npoint 100 100\nclick\nwait 0.5\n", {}},
    };
    XSession x;
    for (const Case& c : cases) {
        StartFolder folder;
        folder.put("WACHT.PRG", waitingStep);
        const Screens want = headless(folder, c.script, c.args);
        const auto script = folder.root / "window.script";
        std::ofstream(script) << c.script;
        std::vector<std::string> args = {"--script", script.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Program p(folder, args);
        const unsigned long window = x.waitForWindow(p.pid());
        ASSERT_NE(window, 0u) << c.name;
        int w, h;
        x.windowSize(window, w, h);
        EXPECT_EQ(std::pair(w, h), std::pair(2 * (monitorW + panelW), 2 * monitorH)) << c.name;
        const Picture expected = expectedWindow(want.raw, &want.withPanel, w, h);
        Picture got;
        if (!eventually([&] { return differences(got = x.capture(window), expected) == 0; }))
            keepForALook(c.name, got, expected);
        // (Its pictures together are less than a third of the window's; the
        // address sanitizer's allocator maps larger regions of its own.)
        if (!sanitizedAllocator) {
            EXPECT_LT(largestMapping(p.pid()), size_t(w) * h * 4 * 3 / 4) << c.name;
        }
    }
}

// A click on input switch 0 of the panel, with the real pointer, lets a DIGIT
// step that waits for it go on (not while the timing diagram covers it); the
// lamps of the outputs it writes light; the click never makes the window take
// the mouse from the desktop.
TEST(RealWindow, APanelSwitchLetsAWaitingStepGoOnAndTheLampsLight) {
    StartFolder folder;
    folder.put("WACHT.PRG", waitingStep);
    const Screens want = headless(folder, "key Enter\nkey u\nkey u\nwait 1\npanel click in0\nwait 1\n",
                                  {"--load", "WACHT.PRG"});
    XSession x;
    Program p(folder, {"--load", "WACHT.PRG"});
    const unsigned long window = mainMenu(x, p);
    ASSERT_NE(window, 0u);
    for (unsigned long k : {XK_u, XK_u}) x.key(k);
    ASSERT_TRUE(eventually([&] { return modeLines(p) >= 3; })) << p.trace();  // the run's text screen
    eventually([] { return false; }, 0.5);
    EXPECT_FALSE(traceHas(p, "out 768 10")) << "the step did not wait";

    // Switch 0 stands at x 233 of the panel, y 120; the window is at twice.
    // Under the timing diagram (F11) it cannot be seen and takes no click.
    x.key(XK_F11);
    x.pointerTo(window, 2 * (monitorW + 233), 2 * 120);
    x.click();
    eventually([] { return false; }, 0.5);
    EXPECT_FALSE(traceHas(p, "out 768 10")) << "a click under the diagram switched the input";
    x.key(XK_F11);
    x.click();
    EXPECT_TRUE(eventually([&] { return traceHas(p, "out 768 10"); }, 5)) << p.trace();
    EXPECT_EQ(x.title(window).find("muis los"), std::string::npos) << x.title(window);

    int w, h;
    x.windowSize(window, w, h);
    const Picture expected = expectedWindow(want.raw, &want.withPanel, w, h);
    Picture got;
    if (!eventually([&] { return differences(panelPart(got = x.capture(window)), panelPart(expected)) == 0; }, 5))
        keepForALook("lamps", got, expected);
}

// A number of the process's accounts in /proc ("syscr" of io, say).
long procCount(pid_t pid, const std::string& file, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string key;
    long value = -1;
    while (in >> key)
        if (key == name + ":" && in >> value) return value;
    return -1;
}

// A real card behind a port file: while a step waits, the card is read every
// millisecond by one sleep a pass, with no read system call for the file;
// its inputs change again and again, and the title, which shows none of
// them, is never set again; the file is cut short under it; the step still
// answers the input it waits for.
TEST(RealWindow, ARealCardsInputsLeaveTheTitleAlone) {
    StartFolder folder;
    folder.put("WACHT.PRG", waitingStep);
    const std::filesystem::path ports = folder.root / "PORTS.BIN";
    std::ofstream(ports, std::ios::binary) << std::string(1024, '\0');
    XSession x;
    Program p(folder, {"--card", "devport:" + ports.string(), "--load", "WACHT.PRG"});
    const unsigned long window = mainMenu(x, p);
    ASSERT_NE(window, 0u);
    for (unsigned long k : {XK_u, XK_u}) x.key(k);
    ASSERT_TRUE(eventually([&] { return modeLines(p) >= 3; })) << p.trace();
    eventually([] { return false; }, 0.2);
    const long reads = procCount(p.pid(), "io", "syscr");
    const long sleeps = procCount(p.pid(), "status", "voluntary_ctxt_switches");
    eventually([] { return false; }, 0.5);
    // About 460 passes in the half second (a little over a millisecond
    // each); a busy machine stretches them.
    const long passes = procCount(p.pid(), "status", "voluntary_ctxt_switches") - sleeps;
    EXPECT_GE(passes, 100);
    EXPECT_LE(passes, 750);
    EXPECT_LT(procCount(p.pid(), "io", "syscr") - reads, 20);
    const std::string title = x.title(window);
    x.watchTitle(window);
    auto input = [&](char value) {
        std::fstream file(ports, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(768);
        file.put(value);
    };
    for (int i = 0; i < 40; ++i) {
        input(i % 2 ? 2 : 4);
        eventually([] { return false; }, 0.02);
    }
    // Cut short under the card: the port reads as a floating bus, and the
    // run goes on.
    std::filesystem::resize_file(ports, 0);
    EXPECT_TRUE(eventually([&] { return traceHas(p, "in 768 255"); }, 2)) << p.trace();
    input(1);
    EXPECT_TRUE(eventually([&] { return traceHas(p, "out 768 10"); }, 5)) << p.trace();
    eventually([] { return false; }, 0.3);
    EXPECT_EQ(x.titleSets(), 0);
    EXPECT_EQ(x.title(window), title);
}

// The virtual arm in the panel while the teach screen drives it: its picture
// changes as it moves (200 steps at speed 1 take four seconds) and, still
// again, is the one the headless run draws.
TEST(RealWindow, TheArmMovesInThePanelAndStopsWhereTheHeadlessRunDrawsIt) {
    const std::string script = "key Enter\ntype i\ntype r\nwait 0.5\npoint 100 100\nclick\nwait 0.5\n"  // Programmeren.
                               "point 280 50\nclick\npoint 360 105\nclick\n"  // speed 1, step size 200
                               "point 195 20\nclick\nwait 5\n";               // BASIS R
    StartFolder folder;
    const Screens want = headless(folder, script);
    const auto file = folder.root / "window.script";
    std::ofstream(file) << script;
    XSession x;
    Program p(folder, {"--script", file.string()});
    const unsigned long window = x.waitForWindow(p.pid());
    ASSERT_NE(window, 0u);
    int w, h;
    x.windowSize(window, w, h);
    const Picture expected = panelPart(expectedWindow(want.raw, &want.withPanel, w, h));

    ASSERT_TRUE(eventually([&] { return traceHas(p, "lpt 4D 20 32 30 30 20 2C 30 2C 30 2C 30 2C 30 2C 30 0D 0A"); }))
        << p.trace();
    eventually([] { return false; }, 1);
    const Picture early = panelPart(x.capture(window));
    eventually([] { return false; }, 1);
    const Picture later = panelPart(x.capture(window));
    EXPECT_FALSE(traceHas(p, "arm 200 0 0 0 0 0")) << "the move ended too soon";
    EXPECT_NE(early, later);
    EXPECT_NE(later, expected);

    ASSERT_TRUE(eventually([&] { return traceHas(p, "arm 200 0 0 0 0 0"); }, 10)) << p.trace();
    Picture got;
    if (!eventually([&] { return (got = panelPart(x.capture(window))) == expected; }, 5))
        keepForALook("arm", got, expected);
}

// The slider follows a drag of the real pointer and the wheel over it.
TEST(RealWindow, TheSliderFollowsADragAndTheWheel) {
    StartFolder folder;
    const Screens want = headless(folder, "key Enter\ncard 0 250\nwait 0.5\n");
    XSession x;
    Program p(folder, {});
    const unsigned long window = mainMenu(x, p);
    ASSERT_NE(window, 0u);
    // The knob stands at the left of the track, x 8 to 16 of the panel, y 185 to 201.
    x.pointerTo(window, 2 * (monitorW + 12), 2 * 193);
    x.button(1, true);
    for (int px = 20; px < panelW; px += 20) x.pointerTo(window, 2 * (monitorW + px), 2 * 193);
    x.pointerTo(window, 2 * (monitorW + panelW) - 1, 2 * 193);  // past the track's end: 255
    x.button(1, false);
    for (int i = 0; i < 5; ++i) x.click(5);  // the wheel towards the user: down
    int w, h;
    x.windowSize(window, w, h);
    const Picture expected = expectedWindow(want.raw, &want.withPanel, w, h);
    Picture got;
    if (!eventually([&] { return differences(panelPart(got = x.capture(window)), panelPart(expected)) == 0; }, 5))
        keepForALook("slider", got, expected);
    EXPECT_EQ(x.title(window).find("muis los"), std::string::npos) << x.title(window);
}

// Full screen and back, under a window manager as on a desktop: the picture
// is whole each time, and the same as before.
TEST(RealWindow, AltEnterAndBackKeepsThePictureWhole) {
    StartFolder folder;
    const Screens want = headless(folder, "key Enter\nwait 0.5\n");
    WindowManager manager;
    XSession x;
    // Held, the arrow stays where it is; following, the full screen would
    // come under the pointer and take the arrow there.
    Program p(folder, {"--mouse", "capture"});
    const unsigned long window = mainMenu(x, p);
    ASSERT_NE(window, 0u) << (p.running() ? "the program runs without a window" : "the program ended")
                          << ", its trace:\n"
                          << p.trace();
    int w, h;
    x.windowSize(window, w, h);
    const Picture before = expectedWindow(want.raw, &want.withPanel, w, h);
    Picture got;
    if (!eventually([&] { return differences(got = x.capture(window), before) == 0; }))
        keepForALook("before", got, before);

    x.key(XK_Return, {XK_Alt_L});
    EXPECT_TRUE(eventually(
        [&] {
            int fw, fh;
            x.windowSize(window, fw, fh);
            return fw == 1920 && fh == 1080;
        },
        5));
    const Picture full = expectedWindow(want.raw, &want.withPanel, 1920, 1080);
    if (!eventually([&] { return differences(got = x.capture(window), full) == 0; }))
        keepForALook("full-screen", got, full);

    x.key(XK_Return, {XK_Alt_L});
    if (!eventually([&] { return differences(got = x.capture(window), before) == 0; }))
        keepForALook("back", got, before);
}

// Closing the window ends the run with the card switched off.
TEST(RealWindow, ClosingTheWindowSwitchesTheCardOff) {
    StartFolder folder;
    folder.put("WACHT.PRG", waitingStep);
    const auto script = folder.root / "window.script";
    std::ofstream(script) << "key Enter\nkey u\nkey u\nwait 0.5\ncard 1\n";
    XSession x;
    Program p(folder, {"--load", "WACHT.PRG", "--script", script.string()});
    const unsigned long window = x.waitForWindow(p.pid());
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(eventually([&] { return traceHas(p, "out 768 10"); })) << p.trace();
    x.close(window);
    EXPECT_EQ(p.wait(10), 0);
    const std::string t = p.trace();
    const size_t on = t.rfind(" out 768 10\n"), off = t.rfind(" out 768 0\n"), analogOff = t.rfind(" out 769 0\n");
    ASSERT_NE(off, std::string::npos) << t;
    ASSERT_NE(analogOff, std::string::npos) << t;
    EXPECT_GT(off, on) << t;
    EXPECT_GT(analogOff, off) << t;
}

// A picture a person looks at, kept where VARMOLT_SHOTS names a folder.
void keepShot(const Picture& picture, const std::string& name) {
    if (const char* dir = std::getenv("VARMOLT_SHOTS")) writePng(picture, std::filesystem::path(dir) / (name + ".png"));
}

// The teach screen with one row taught (BASIS R, then LEER): the robot
// program in memory is not saved. The script then dumps the screen into
// `done`: the row is taught once that file is there.
std::string teachARow(const std::filesystem::path& done) {
    return "key Enter\ntype i\ntype r\nwait 1\npoint 100 100\nclick\nwait 1\n"
           "point 195 20\nclick\nwait 0.5\npoint 500 20\nclick\nwait 0.5\ndump " +
           done.string() + "\n";
}

// The program on the teach screen with the script's row taught, in a window.
unsigned long taughtARow(XSession& x, const StartFolder& folder, std::unique_ptr<Program>& p) {
    const auto file = folder.root / "window.script", done = folder.root / "taught.txt";
    std::filesystem::remove(done);
    std::ofstream(file) << teachARow(done);
    p = std::make_unique<Program>(folder, std::vector<std::string>{"--script", file.string()});
    const unsigned long window = x.waitForWindow(p->pid());
    if (window == 0) return 0;
    x.focus(window);
    if (!eventually([&] { return std::filesystem::exists(done); })) return 0;
    return window;
}

// A close with a taught row unsaved asks first, over the screen: "Terug"
// (Escape) goes back to the teach screen as it was, with the row; asked
// again, "Afsluiten" ends the run with the card switched off.
TEST(RealWindow, ACloseWithUnsavedWorkAsksFirst) {
    StartFolder folder;
    XSession x;
    std::unique_ptr<Program> run;
    const unsigned long window = taughtARow(x, folder, run);
    ASSERT_NE(window, 0u);
    Program& p = *run;
    const Picture taught = x.capture(window);

    x.close(window);
    Picture asking;
    ASSERT_TRUE(eventually([&] { return differences(asking = x.capture(window), taught) > 1000; }, 5));
    keepShot(asking, "close_question_teach");
    EXPECT_TRUE(p.running());
    x.key(XK_Escape);
    EXPECT_TRUE(eventually([&] { return x.capture(window) == taught; }, 5)) << "the teach screen did not come back";
    EXPECT_TRUE(p.running());

    x.close(window);
    ASSERT_TRUE(eventually([&] { return x.capture(window) == asking; }, 5)) << "the question did not come again";
    x.key(XK_a);
    EXPECT_EQ(p.wait(10), 0);
    const std::string t = p.trace();
    const size_t off = t.rfind(" out 768 0\n"), analogOff = t.rfind(" out 769 0\n");
    EXPECT_NE(off, std::string::npos) << t;
    EXPECT_NE(analogOff, std::string::npos) << t;
}

// Closed twice: the second close, while the question shows, closes.
TEST(RealWindow, ASecondCloseWhileItAsksCloses) {
    StartFolder folder;
    XSession x;
    std::unique_ptr<Program> run;
    const unsigned long window = taughtARow(x, folder, run);
    ASSERT_NE(window, 0u);
    Program& again = *run;
    const Picture before = x.capture(window);
    x.close(window);
    ASSERT_TRUE(eventually([&] { return differences(x.capture(window), before) > 1000; }, 5));
    eventually([] { return false; }, 0.5);
    EXPECT_TRUE(again.running());
    x.close(window);
    EXPECT_EQ(again.wait(10), 0);
}

// F12 hides the panel: the window gives its width back and the screen stays as
// it was; the next run starts without it, unless --panel says otherwise.
TEST(RealWindow, F12HidesThePanelAndTheNextRunRemembersIt) {
    StartFolder folder;
    const Screens want = headless(folder, "key Enter\nwait 0.5\n");
    XSession x;
    {
        Program p(folder, {});
        const unsigned long window = mainMenu(x, p);
        ASSERT_NE(window, 0u);
        x.key(XK_F12);
        EXPECT_TRUE(eventually(
            [&] {
                int w, h;
                x.windowSize(window, w, h);
                return w == 2 * monitorW && h == 2 * monitorH;
            },
            5));
        const Picture expected = expectedWindow(want.raw, nullptr, 2 * monitorW, 2 * monitorH);
        Picture got;
        if (!eventually([&] { return differences(got = x.capture(window), expected) == 0; }))
            keepForALook("hidden", got, expected);
        std::ifstream config(folder.config / "varmolt" / "varmolt.conf");
        std::string line;
        std::getline(config, line);
        EXPECT_EQ(line, "panel = off");
        x.close(window);
        EXPECT_EQ(p.wait(10), 0);
    }
    for (const auto& [args, width] : {std::pair(std::vector<std::string>{}, 2 * monitorW),
                                      std::pair(std::vector<std::string>{"--panel", "on"}, 2 * (monitorW + panelW))}) {
        Program p(folder, args);
        const unsigned long window = x.waitForWindow(p.pid());
        ASSERT_NE(window, 0u);
        int w, h;
        x.windowSize(window, w, h);
        EXPECT_EQ(w, width);
    }
}

// The font files and the drawing libraries the program has mapped: a font
// library reads the files in at its first text.
std::vector<std::string> drawingFiles(int pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> found;
    for (std::string line; std::getline(maps, line);)
        for (const char* name : {".ttf", ".otf", ".pfb", ".pcf", "/libcairo", "/libpixman", "/libfreetype",
                                 "/libfontconfig", "/varmolt-pdf.so"})
            if (line.find(name) != std::string::npos) found.push_back(line);
    return found;
}

// F11 lays the run's timing diagram over the panel, live, and takes it away
// again: while a step waits for an input, the diagram's input lanes (bright
// green on black) stand where the card's switches were, and go on as time
// passes; afterwards the panel is as it was. The diagram is drawn in the
// program's own font: no font file is read and no drawing library loaded.
TEST(RealWindow, F11ShowsTheTimingDiagramOverThePanel) {
    StartFolder folder;
    folder.put("WACHT.PRG", waitingStep);
    XSession x;
    Program p(folder, {"--load", "WACHT.PRG"});
    const unsigned long window = x.waitForWindow(p.pid());
    ASSERT_NE(window, 0u);
    x.focus(window);
    for (unsigned long k : {XK_Return, XK_u, XK_u}) x.key(k);
    ASSERT_TRUE(eventually([&] { return modeLines(p) >= 3; })) << p.trace();
    int w, h;
    x.windowSize(window, w, h);
    auto panelOnly = [&](const Picture& whole) {
        Picture part{2 * panelW, h, {}};
        for (int y = 0; y < h; ++y)
            for (int px = 0; px < 2 * panelW; ++px) part.pixels.push_back(whole.at(2 * monitorW + px, y));
        return part;
    };
    auto green = [](const Picture& pic) {
        size_t n = 0;
        for (uint32_t c : pic.pixels) n += ((c >> 8) & 0xFF) > 0xC0 && (c >> 16) < 0x90 && (c & 0xFF) < 0x90;
        return n;
    };
    Picture card;
    ASSERT_TRUE(eventually([&] {
        const Picture a = panelOnly(x.capture(window));
        eventually([] { return false; }, 0.3);
        return (card = panelOnly(x.capture(window))) == a;
    }));
    x.key(XK_F11);
    Picture diagram;
    EXPECT_TRUE(eventually([&] { return green(diagram = panelOnly(x.capture(window))) > green(card) + 2000; }, 5))
        << green(diagram) << " bright green pixels, the card panel had " << green(card);
    EXPECT_TRUE(eventually([&] { return panelOnly(x.capture(window)) != diagram; }, 5)) << "the diagram stood still";
    const std::vector<std::string> drawing = drawingFiles(p.pid());
    EXPECT_TRUE(drawing.empty()) << drawing.front();
    x.key(XK_F11);
    Picture got;
    if (!eventually([&] { return (got = panelOnly(x.capture(window))) == card; }, 5))
        keepForALook("timeline-off", got, card);
}

// A window that shows its screens, the diagram and the printout's question
// loads no drawing library; a PDF printout loads the module that draws its
// pages (and cairo with it), and the file is a PDF.
TEST(RealWindow, OnlyAPdfPrintoutLoadsTheDrawingLibraries) {
    StartFolder folder;
    folder.put("WACHT.PRG", waitingStep);
    folder.put("print.script",
               "key Enter\nwait 0.3\ntype io\nwait 0.3\nkey Esc\nwait 0.3\npanel timeline on\nwait 1\n"
               "panel timeline off\nwait 0.3\ntype u\ntype r\nwait 0.5\npoint 100 107\nkey Enter\nwait 60\n");
    const auto pdf = folder.root / "WACHT.pdf";
    XSession x;
    Program p(folder, {"--lpt", "pdf:" + pdf.string(), "--load", "WACHT.PRG", "--script", "print.script"});
    ASSERT_NE(x.waitForWindow(p.pid()), 0u);
    // The maps are read before the trace: a library mapped then was loaded
    // after the printout's bytes were traced, or it is a fault.
    int looks = 0;
    EXPECT_TRUE(eventually([&] {
        const std::vector<std::string> drawing = drawingFiles(p.pid());
        const bool printing = p.trace().find(" lpt ") != std::string::npos;
        EXPECT_TRUE(printing || drawing.empty()) << "before the printout: " << drawing.front();
        ++looks;
        return printing || !drawing.empty();
    })) << p.trace();
    EXPECT_GT(looks, 20);
    std::string head;
    EXPECT_TRUE(eventually([&] {
        std::ifstream file(pdf, std::ios::binary);
        head.assign(5, 0);
        return file.read(head.data(), 5) && head == "%PDF-";
    })) << pdf;
    const std::vector<std::string> drawing = drawingFiles(p.pid());
    auto mapped = [&](const std::string& name) {
        return std::any_of(drawing.begin(), drawing.end(),
                           [&](const std::string& l) { return l.find(name) != std::string::npos; });
    };
    EXPECT_TRUE(mapped("/varmolt-pdf.so") && mapped("/libcairo")) << drawing.size() << " drawing files mapped";
}

// With --mouse capture, a click on the screen lets the program take the
// mouse; pushed on past the screen's right edge, the mouse comes free over
// the panel.
TEST(RealWindow, AHeldMousePushedPastTheEdgeComesFreeOverThePanel) {
    StartFolder folder;
    XSession x;
    Program p(folder, {"--mouse", "capture"});
    const unsigned long window = mainMenu(x, p);
    ASSERT_NE(window, 0u) << (p.running() ? "the program runs without a window" : "the program ended")
                          << ", its trace:\n"
                          << p.trace();
    x.pointerTo(window, 600, 500);
    x.click();
    ASSERT_TRUE(eventually([&] { return x.title(window).find("muis los") != std::string::npos; }, 5))
        << x.title(window);
    for (int i = 0; i < 40; ++i) x.relativeMotion(40, 0);
    EXPECT_TRUE(eventually([&] { return x.title(window).find("muis los") == std::string::npos; }, 5))
        << x.title(window);
}

// The pointer to the middle of pixel (x, y) of a screen of `mode` pixels
// (the size of a headless screenshot), in a window at twice the monitor.
void pointAt(XSession& x, unsigned long window, const Picture& mode, double px, double py) {
    x.pointerTo(window, int((px + 0.5) * 2 * monitorW / mode.width), int((py + 0.5) * 2 * monitorH / mode.height));
}

// The arrow goes where the mouse is over the screen, with no click to take
// the mouse: the window shows it where a headless run's "point" puts it. The
// mouse off the screen, onto the panel or out of the window, leaves it at
// the screen's edge, also when another program warps it there; a first
// click on a column title opens that column.
TEST(RealWindow, TheArrowFollowsTheMouseAndTheFirstClickActs) {
    StartFolder folder;
    XSession x;
    Program p(folder, {});
    const unsigned long window = mainMenu(x, p);
    ASSERT_NE(window, 0u);
    std::string script = "key Enter\n";
    const Screens menu = headless(folder, script + "wait 0.5\n");
    const struct {
        const char* name;
        std::function<void()> hand;
        const char* headless;
    } steps[] = {
        {"over the screen", [&] { pointAt(x, window, menu.raw, 100, 100); }, "point 100 100\n"},
        {"onto the panel", [&] { x.pointerTo(window, 2 * monitorW + 200, int(150.5 * 2 * monitorH / 200)); },
         "point 319 150\n"},
        {"out of the window", [&] { x.pointerTo(window, -30, int(60.5 * 2 * monitorH / 200)); }, "point 0 60\n"},
        // another program (a remote desktop, a script) takes the pointer
        // there: a warp moves no device
        {"warped back over the screen",
         [&] { x.warpTo(window, int(150.5 * 2 * monitorW / 320), int(120.5 * 2 * monitorH / 200)); },
         "point 150 120\n"},
        {"warped out of the window", [&] { x.warpTo(window, -30, int(150.5 * 2 * monitorH / 200)); }, "point 0 150\n"},
        {"a click on DISK",
         [&] {
             pointAt(x, window, menu.raw, 110, 5);
             x.click();
         },
         "point 110 5\nclick\n"},
    };
    for (const auto& step : steps) {
        step.hand();
        script += step.headless;
        const Screens want = headless(folder, script + "wait 0.5\n");
        int w, h;
        x.windowSize(window, w, h);
        const Picture expected = expectedWindow(want.raw, &want.withPanel, w, h);
        Picture got;
        if (!eventually([&] { return differences(got = x.capture(window), expected) == 0; }, 5))
            keepForALook(std::string("follow ") + step.name, got, expected);
        EXPECT_EQ(x.title(window).find("muis los"), std::string::npos) << x.title(window);
    }
    // The opened column put the arrow on its first row (230, 20): the host
    // pointer went there too.
    int px = 0, py = 0;
    EXPECT_TRUE(eventually(
        [&] {
            x.pointerIn(window, px, py);
            return std::abs(px - int(230.5 * 4)) <= 2 && std::abs(py - int(20.5 * 4.8)) <= 3;
        },
        5))
        << px << "," << py;
}

// A screen that keeps the arrow within limits of its own keeps them: the
// robot menu's hand stops where a headless run's stops, the mouse beyond.
TEST(RealWindow, TheRobotMenuKeepsItsLimitUnderAFollowingArrow) {
    StartFolder folder;
    XSession x;
    Program p(folder, {});
    const unsigned long window = mainMenu(x, p);
    ASSERT_NE(window, 0u);
    x.key(XK_i);
    x.key(XK_r);
    const std::string robotMenu = "key Enter\ntype i\ntype r\nwait 0.5\n";
    const Screens before = headless(folder, robotMenu);
    pointAt(x, window, before.raw, before.raw.width - 1, before.raw.height - 1);
    const Screens want = headless(folder, robotMenu + "point " + std::to_string(before.raw.width - 1) + " " +
                                              std::to_string(before.raw.height - 1) + "\nwait 0.5\n");
    ASSERT_NE(differences(before.raw, want.raw), 0u) << "the hand is to move";
    int w, h;
    x.windowSize(window, w, h);
    const Picture expected = expectedWindow(want.raw, &want.withPanel, w, h);
    Picture got;
    if (!eventually([&] { return differences(got = x.capture(window), expected) == 0; }, 5))
        keepForALook("robot-limit", got, expected);
}

}  // namespace

// A board that cannot be used at the start is said in a notice over the
// screen, in the program's style; Enter takes it away and the program goes
// on with the virtual card, whose inputs the panel sets.
TEST(RealWindow, ABoardThatCannotBeUsedIsToldAndTheVirtualCardTakesOver) {
    StartFolder folder;
    const Screens want = headless(folder, "wait 0.5\n");
    XSession x;
    Program p(folder, {"--card", "firmata:/dev/ttyACM-none", "--panel", "off"});
    const unsigned long window = x.waitForWindow(p.pid());
    ASSERT_NE(window, 0u);
    x.focus(window);
    int w, h;
    x.windowSize(window, w, h);
    const Picture plain = expectedWindow(want.raw, nullptr, w, h);
    Picture told;
    ASSERT_TRUE(eventually([&] { return differences(told = x.capture(window), plain) > 1000; }, 10));
    keepShot(told, "board_notice");
    EXPECT_TRUE(p.running());
    x.key(XK_Return);
    Picture after;
    if (!eventually([&] { return differences(after = x.capture(window), plain) == 0; }, 10))
        keepForALook("board_notice_gone", after, plain);
    EXPECT_TRUE(p.running()) << "the program goes on";
    EXPECT_EQ(x.title(window).find("kaart:"), std::string::npos) << x.title(window);
}
