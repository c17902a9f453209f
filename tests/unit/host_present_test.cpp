// When the host shows the screen: not between input the program has just read
// and its answer, yet never held back for long.

#include <gtest/gtest.h>

#include <vector>

#include "platform/host/host.h"

namespace {

struct PresentCounter : platform::Backend {
    double now() override { return time; }
    double startOfDay() override { return 0; }
    void service(platform::Host&) override {}
    void present(const platform::Framebuffer& fb) override { shown.push_back(fb.cell(0, 0).ch); }
    void idle(platform::Host&, double until) override { time = until; }
    void startTone(double, double) override {}
    void elapse(platform::Host&, double seconds) override { time += seconds; }

    double time = 10;
    std::vector<uint8_t> shown;  // the first character of every screen shown
};

struct HostPresentTest : testing::Test {
    void draw(char c) { host.screen().setCell(0, 0, platform::Cell{uint8_t(c), 7, 0}); }
    PresentCounter backend;
    platform::Host host{backend};
};

TEST_F(HostPresentTest, AChangeIsShownAtTheNextReadWhenNoInputCame) {
    host.readKey();
    const size_t before = backend.shown.size();
    draw('A');
    backend.time += 1;
    host.readKey();
    ASSERT_EQ(backend.shown.size(), before + 1);
    EXPECT_EQ(backend.shown.back(), 'A');
}

TEST_F(HostPresentTest, InputJustReadIsAnsweredBeforeTheScreenIsShown) {
    host.readKey();
    draw('W');  // the screen while the program waits, due to be shown
    backend.time += 1;
    host.pushKey("x");
    const size_t before = backend.shown.size();
    ASSERT_EQ(host.readKey(), "x");
    draw('R');  // the program's answer
    EXPECT_EQ(backend.shown.size(), before) << "shown between the key and the answer";
    // The program waits again (the change seen, then nothing): the answer is
    // shown, not the screen before it.
    for (int i = 0; i < 4; ++i) host.readKey();
    ASSERT_EQ(backend.shown.size(), before + 1);
    EXPECT_EQ(backend.shown.back(), 'R');
}

TEST_F(HostPresentTest, AProgramThatFindsInputAtEveryReadIsStillShown) {
    host.readKey();
    const size_t before = backend.shown.size();
    for (int i = 0; i < 40; ++i) {  // 200 ms, a key and a change at every read
        backend.time += 0.005;
        host.pushKey("x");
        draw(char('a' + i));
        host.readKey();
    }
    EXPECT_GE(backend.shown.size(), before + 4);  // a frame every 50 ms at least
}

}  // namespace
