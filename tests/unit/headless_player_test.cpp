#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <thread>

#include "platform/devices/lpt.h"
#include "test_rig.h"

namespace {

// A screen's polling loop in small: buttons (a click is reported when the
// button comes up again), motion, then the keyboard; what it saw is logged.
struct Poller {
    explicit Poller(TestRig& rig) : rig(rig) {}
    [[noreturn]] void operator()(World& w) {
        for (;;) {
            int b = w.host.mouseButtons();
            if (b != 0) {
                const int held = b;
                while ((b = w.host.mouseButtons()) == held) {
                }
                log.push_back("click " + std::to_string(held));
            }
            int dx = 0, dy = 0;
            w.host.mouseMotion(dx, dy);
            if (dx != 0 || dy != 0) {
                w.pointer.x += float(dx);
                w.pointer.y += float(dy);
                log.push_back("move " + std::to_string(dx) + " " + std::to_string(dy));
            }
            const std::string k = w.host.readKey();
            if (!k.empty()) {
                log.push_back("key " + k);
                keyTimes.push_back(rig.now());
            }
        }
    }
    TestRig& rig;
    std::vector<std::string> log;
    std::vector<double> keyTimes;
};

}  // namespace

TEST(ScriptPlayer, ItemsArriveInOrderEachWhenTheLastWasTaken) {
    TestRig rig;
    Poller p(rig);
    EXPECT_EQ(rig.run("type ab\nkey Enter\nclick\nclick right\nmove 5 -2\nkey Up\n", std::ref(p)), 0);
    EXPECT_EQ(p.log, (std::vector<std::string>{"key a", "key b", "key \r", "click 1", "click 2", "move 5 -2",
                                               std::string("key \0H", 6)}));
}

TEST(ScriptPlayer, AClickIsAPressForOneButtonReadAndAReleaseForTheNext) {
    TestRig rig;
    std::vector<int> reads;
    auto screen = [&](World& w) {
        for (;;) {
            reads.push_back(w.host.mouseButtons());
            w.host.readKey();  // reads of other kinds in between do not count
        }
    };
    // The run ends when the program waits after the last release was seen.
    EXPECT_EQ(rig.run("click right\nclick\n", screen), 0);
    ASSERT_GE(reads.size(), 4u);
    reads.resize(5, 0);
    EXPECT_EQ(reads, (std::vector<int>{2, 0, 1, 0, 0}));
}

TEST(ScriptPlayer, AHeldButtonStaysDownThroughAWait) {
    TestRig rig;
    double releasedAt = -1;
    int downReads = 0;
    auto screen = [&](World& w) {
        for (;;) {
            const int b = w.host.mouseButtons();
            if (b == 3) ++downReads;
            if (b == 0 && downReads > 0 && releasedAt < 0) releasedAt = rig.now();
            w.host.readKey();
        }
    };
    EXPECT_EQ(rig.run("press both\nwait 1\nrelease\n", screen), 0);
    EXPECT_GT(downReads, 100);
    EXPECT_GE(releasedAt, 1.0);
    EXPECT_LT(releasedAt, 1.01);
}

TEST(ScriptPlayer, AWaitLetsVirtualClockTimePass) {
    TestRig rig;
    Poller p(rig);
    EXPECT_EQ(rig.run("key a\nwait 2.5\nkey b\n", std::ref(p)), 0);
    ASSERT_EQ(p.keyTimes.size(), 2u);
    EXPECT_LT(p.keyTimes[0], 0.01);
    EXPECT_GE(p.keyTimes[1], 2.5);
    EXPECT_LT(p.keyTimes[1], 2.51);
}

TEST(ScriptPlayer, CardPrinterAndPointerItems) {
    TestRig rig;
    int digital = -1, analog = -1, status = -1;
    float x = 0, y = 0;
    auto screen = [&](World& w) {
        for (;;) {
            int dx, dy;
            w.host.mouseMotion(dx, dy);
            w.pointer.x += float(dx);
            w.pointer.y += float(dy);
            if (w.host.readKey() == "x") {
                digital = rig.card.state().digitalIn;
                analog = rig.card.state().analogIn;
                status = w.lpt.status();
                x = w.pointer.x;
                y = w.pointer.y;
            }
        }
    };
    EXPECT_EQ(rig.run("card 10 200\nlpt busy\npoint 100 50\nkey x\n", screen), 0);
    EXPECT_EQ(digital, 10);
    EXPECT_EQ(analog, 200);
    EXPECT_NE(status, platform::Lpt::ready);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);

    // Without an analog value the analog input stays as it was.
    EXPECT_EQ(rig.run("card 3\nlpt ready\nkey x\n", screen), 0);
    EXPECT_EQ(digital, 3);
    EXPECT_EQ(analog, 200);
    EXPECT_EQ(status, platform::Lpt::ready);
}

TEST(ScriptPlayer, ExpectComparesTheScreenAndEndsTheRunWithStatus3) {
    TestRig rig;
    auto screen = [](World& w) {
        w.host.screen().setCell(2, 4, {'O', 7, 0});
        w.host.screen().setCell(2, 5, {'K', 7, 0});
        w.host.screen().setCell(2, 6, {0xC9, 7, 0});
        for (;;) w.host.readKey();
    };
    EXPECT_EQ(rig.run("expect 3 5 OK╔\nexpect 3 4 \" OK\"\n", screen), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(rig.run("key a\nexpect 3 5 NO\n", screen), 3);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    EXPECT_NE(message.find("\"NO\""), std::string::npos) << message;
    EXPECT_NE(message.find("\"OK\""), std::string::npos) << message;
}

TEST(ScriptPlayer, DumpAndScreenshotWriteTheirFiles) {
    TestRig rig;
    const std::string dump = (rig.folder / "screen.txt").string();
    const std::string png = (rig.folder / "screen.png").string();
    auto screen = [](World& w) {
        w.host.screen().setCell(0, 0, {'A', 7, 0});
        for (;;) w.host.readKey();
    };
    EXPECT_EQ(rig.run("dump " + dump + "\nscreenshot " + png + "\nquit\n", screen), 0);
    std::ifstream in(dump, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(text.size(), 25u * 81);
    EXPECT_EQ(text.substr(0, 81), "A" + std::string(79, ' ') + "\n");
    std::ifstream image(png, std::ios::binary);
    char magic[4] = {};
    image.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

namespace {

// The width and height a PNG file gives in its header.
std::pair<int, int> pngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    return {word(16), word(20)};
}

}  // namespace

TEST(ScriptPlayer, PanelClicksGoThroughThePanelAndScreenshotsHaveThreeForms) {
    TestRig rig;
    auto screen = [](World& w) {
        w.host.setMode(platform::Mode::Graphics);
        for (;;) w.host.readKey();
    };
    const std::string raw = (rig.folder / "raw.png").string(), shown = (rig.folder / "shown.png").string(),
                      both = (rig.folder / "with panel.png").string();
    EXPECT_EQ(rig.run("panel click in0\npanel click in3\npanel click in0\npanel click lpt\n"
                      "screenshot " +
                          raw + "\nscreenshot " + shown + " window\nscreenshot " + both + "  panel\n",
                      screen),
              0);
    EXPECT_EQ(rig.card.state().digitalIn, 8);
    EXPECT_TRUE(rig.lpt.state().forcedBusy);
    EXPECT_EQ(pngSize(raw), std::pair(320, 200));
    EXPECT_EQ(pngSize(shown), std::pair(640, 480));
    EXPECT_EQ(pngSize(both), std::pair(896, 480));
    EXPECT_EQ(rig.run("panel click lpt\n", screen), 0);
    EXPECT_FALSE(rig.lpt.state().forcedBusy);
}

TEST(ScriptPlayer, WithoutAScriptTheRunEndsWhenTheProgramWaits) {
    TestRig rig;
    rig.key("q");
    EXPECT_EQ(rig.host.readKey(), "q");
    EXPECT_THROW(for (;;) rig.host.readKey(), platform::RunEnd);
}

TEST(HeadlessClock, VirtualTimeMovesByPollsAndBlockingCalls) {
    platform::HeadlessBackend backend;
    platform::Host host(backend);
    EXPECT_EQ(backend.now(), 0);
    EXPECT_NEAR(host.clock(), 12 * 3600.0, 0.06);  // noon, in clock ticks
    for (int i = 0; i < 30; ++i) host.readKey();
    EXPECT_NEAR(backend.now(), 0.031, 1e-9);   // one millisecond for each read
    host.tone(440, platform::Host::tickRate);  // one second
    EXPECT_NEAR(backend.now(), 1.031, 1e-9);
    host.pause(2);
    EXPECT_NEAR(backend.now(), 3.031, 0.002);

    platform::HeadlessBackend evening({.realtime = false, .startOfDay = 20 * 3600.0});
    platform::Host other(evening);
    EXPECT_NEAR(other.clock(), 20 * 3600.0, 0.06);
}

// A loop that finds something new on every read (it redraws the screen each
// pass) never idles; the clock runs all the same, so its once-a-second events
// come and a script's wait ends.
TEST(HeadlessClock, ALoopThatNeverWaitsStillLetsTimePass) {
    TestRig rig;
    int seconds = 0;
    auto screen = [&seconds](World& w) {
        w.host.setOnceASecond([&seconds] { ++seconds; });
        for (int pass = 0;; ++pass) {
            w.host.poll(true);
            w.host.screen().setCell(0, 0, {uint8_t('0' + pass % 10), 7, 0});
        }
    };
    EXPECT_EQ(rig.run("wait 3\nquit\n", screen), 0);
    EXPECT_GE(rig.backend.now(), 3.0);
    EXPECT_NEAR(seconds, 3, 1);
}

TEST(ScriptPlayer, ScreenItemsWaitUntilTheProgramHasReactedToTheInput) {
    TestRig rig;
    auto screen = [](World& w) {
        for (;;) {
            if (w.host.readKey() != "a") continue;
            // reads of the clock and the card between the key and the drawing
            for (int i = 0; i < 5; ++i) {
                w.host.clock();
                w.host.poll(true);
            }
            w.host.screen().setCell(0, 0, {'X', 7, 0});
        }
    };
    EXPECT_EQ(rig.run("key a\nexpect 1 1 X\n", screen), 0);
}

// An item the program never takes ends the run with status 2 and says what
// the program reads instead, whatever kind of item it is.
TEST(ScriptPlayer, AnItemNotTakenEndsTheRunNamingWhatTheProgramReads) {
    auto keysOnly = [](World& w) {
        for (;;) w.host.readKey();
    };
    auto buttonsOnly = [](World& w) {
        for (;;) w.host.mouseButtons();
    };
    auto clockOnly = [](World& w) {
        for (;;) w.host.clock();
    };
    auto heldButton = [](World& w) {  // a drag: waits for the release, reads only the buttons
        while (w.host.mouseButtons() == 0) w.host.readKey();
        for (;;) w.host.mouseButtons();
    };
    const struct {
        const char* script;
        std::function<void(World&)> screen;
        const char* message;
    } cases[] = {
        {"key a\nclick\n", keysOnly, "line 2 (click): the program reads only the keyboard here"},
        {"point 10 10\n", keysOnly, "line 1 (point): the program reads only the keyboard here"},
        {"key a\n", buttonsOnly, "line 1 (key): the program reads only the mouse buttons here"},
        {"press left\nmove 3 0\n", heldButton, "line 2 (move): the program reads only the mouse buttons here"},
        {"key a\n", clockOnly, "line 1 (key): the program reads neither the keyboard nor the mouse here"},
    };
    for (const auto& c : cases) {
        TestRig rig;
        testing::internal::CaptureStderr();
        EXPECT_EQ(rig.run(c.script, c.screen, 5), 2) << c.script;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string("script ") + c.message), std::string::npos) << c.script << " -> " << err;
        EXPECT_NEAR(rig.now(), 5, 1.1) << c.script;
    }
}

// A wait is no item the program must take: it is over when its time is.
TEST(ScriptPlayer, AWaitLongerThanTheBoundIsNoItemNotTaken) {
    TestRig rig;
    EXPECT_EQ(rig.run(
                  "wait 12\n",
                  [](World& w) {
                      for (;;) w.host.readKey();
                  },
                  5),
              0);
    EXPECT_GE(rig.now(), 12);
}

// Started for the keys only, the program never reads the mouse: mouse items
// are refused before the run, naming the line.
TEST(ScriptPlayer, MouseItemsAreRefusedWhenTheProgramNeverReadsTheMouse) {
    for (const char* item : {"click", "point 1 1", "move 1 0", "press left", "release"}) {
        std::string error;
        const auto script = platform::parseScript(std::string("key a\n") + item + "\n", "s.script", error);
        ASSERT_TRUE(script) << error;
        platform::ScriptDevices devices;
        devices.pointer = [] { return std::pair<double, double>(0, 0); };
        EXPECT_EQ(platform::checkScript(*script, devices), "") << item;
        devices.mouse = false;
        const std::string problem = platform::checkScript(*script, devices);
        EXPECT_EQ(problem.rfind("s.script line 2 (", 0), 0u) << problem;
        EXPECT_NE(problem.find("the program reads only the keyboard here"), std::string::npos) << problem;
    }
}

// A click whose press was seen by a screen that then reads only the keyboard
// (a step that waits for a key): the release is dropped, the next key comes.
TEST(ScriptPlayer, AClickReleaseNoButtonReadComesForDoesNotBlockTheNextItems) {
    TestRig rig;
    std::string key;
    auto screen = [&key](World& w) {
        while (w.host.mouseButtons() == 0) {
        }
        while ((key = w.host.readKey()).empty()) {
        }
        throw platform::RunEnd{7};
    };
    EXPECT_EQ(rig.run("click\nkey a\n", screen, 5), 7);
    EXPECT_EQ(key, "a");
    EXPECT_LT(rig.now(), 1);
}

// A device's news (a board's input report, from its reading thread) ends the
// real clock's idle wait: news that came before the wait ends it at once, and
// news from another thread ends it whenever it comes. A wait that was not
// woken would last the hour and the test would time out.
TEST(HeadlessClock, NewsFromADeviceEndsTheIdleWait) {
    platform::HeadlessBackend backend(platform::HeadlessOptions{.realtime = true});
    platform::Host host(backend);
    backend.wake();
    backend.idle(host, backend.now() + 3600);
    std::thread device([&host] { host.wake(); });
    backend.idle(host, backend.now() + 3600);
    device.join();
    EXPECT_LT(backend.now(), 3600);
}

// A menu's poll: the keyboard is read in the same poll that saw a click's
// release, and a key read there goes with the click (the menu drops it). A
// person presses the next key some time after letting the button go: the
// key after a click comes to a later poll.
TEST(ScriptPlayer, TheKeyAfterAClickComesToALaterPollThanTheRelease) {
    TestRig rig;
    std::vector<std::string> log;
    auto menu = [&log](World& w) {
        for (;;) {
            bool clicked = false;
            if (const int b = w.host.mouseButtons(); b != 0) {
                while (w.host.mouseButtons() == b) {
                }
                clicked = true;
            }
            int dx = 0, dy = 0;
            if (!clicked) w.host.mouseMotion(dx, dy);
            const std::string k = w.host.readKey();
            if (clicked)
                log.push_back(k.empty() ? "click" : "click with key " + k);
            else if (!k.empty())
                log.push_back("key " + k);
        }
    };
    EXPECT_EQ(rig.run("click\nkey d\nclick right\ntype us\n", menu), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"click", "key d", "click", "key u", "key s"}));
}
