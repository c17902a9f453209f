#include <gtest/gtest.h>

#include "shell_world.h"

namespace {
struct ButtonCase {
    const char* what;
    // The last state repeats for ever, so a list has to finish with a state that ends the wait for
    // the release.
    std::vector<int> buttons;  // the states of the successive button reads
    float help;
    int clicked, helpRequest;
    uint64_t buttonReads;  // the poll returns only after the release
    uint64_t motionReads;
};
}  // namespace

TEST(PollPointer, ButtonsGiveClicksOnRelease) {
    // A click costs no motion read. For {2, 1, 1, 0} the poll passes from the right button to the
    // left one and returns after the fourth read, with one click and one help request.
    const ButtonCase cases[] = {
        {"right click without help is an ordinary click", {2, 2, 0}, 0, 1, 0, 3, 0},
        {"right click with help", {2, 0}, 1, 1, 1, 2, 0},
        {"help is on for any setting but 0", {2, 0}, 2.7f, 1, 1, 2, 0},
        {"held left button waits for the release", {1, 1, 1, 1, 0}, 1, 1, 0, 5, 0},
        {"both buttons are no click", {3}, 1, 0, 0, 1, 1},
        {"left pressed while right held ends the right wait", {2, 2, 3, 3}, 1, 1, 1, 3, 0},
        {"right released onto left waits for the left too", {2, 1, 1, 0}, 1, 1, 1, 4, 0},
        {"no button reads the motion", {0}, 1, 0, 0, 1, 1},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShellWorld t;
        t.backend.buttons = c.buttons;
        t.w.settings.rightButtonHelp = c.help;
        pollPointer(t.w);
        EXPECT_EQ(t.w.pointer.clicked, c.clicked);
        EXPECT_EQ(t.w.pointer.helpRequest, c.helpRequest);
        EXPECT_EQ(t.host.buttonReads(), c.buttonReads);
        EXPECT_EQ(t.host.motionReads(), c.motionReads);
    }
}

TEST(PollPointer, KeyboardIsReadOnlyWhenTheMouseStandsStill) {
    ShellWorld t;
    t.backend.motions = {{4, -3}, {0, 0}};
    t.w.pointer.escape = true;
    t.keys({"x"});
    pollPointer(t.w);
    EXPECT_EQ(t.w.pointer.dx, 4);
    EXPECT_EQ(t.w.pointer.dy, -3);
    EXPECT_EQ(t.w.pointer.key, "");
    EXPECT_TRUE(t.w.pointer.escape);  // what the previous keyboard read left
    EXPECT_EQ(t.host.keysWaiting(), 1u);
    pollPointer(t.w);
    EXPECT_EQ(t.w.pointer.key, "x");
    pollPointer(t.w);  // no key waiting clears Esc
    EXPECT_EQ(t.w.pointer.key, "");
    EXPECT_FALSE(t.w.pointer.escape);
}

TEST(PollPointer, KeysOnlyNeverReadsTheMouse) {
    ShellWorld t;
    t.w.pointer.mouseMode = 0;
    t.backend.buttons = {1};
    t.keys({keyDown, keyPgDn, "\x1b", "a"});
    pollPointer(t.w);
    EXPECT_EQ(t.w.pointer.dy, 5);
    EXPECT_EQ(t.w.pointer.key, keyDown);  // the two-character text stays
    pollPointer(t.w);
    EXPECT_EQ(t.w.pointer.key, "Q");
    EXPECT_EQ(t.w.pointer.dy, 0);
    pollPointer(t.w);
    EXPECT_TRUE(t.w.pointer.escape);
    pollPointer(t.w);
    EXPECT_TRUE(t.w.pointer.escape);  // another key leaves Esc as it was
    EXPECT_EQ(t.w.pointer.clicked, 0);
    EXPECT_EQ(t.host.buttonReads(), 0u);
    EXPECT_EQ(t.host.motionReads(), 0u);
}

TEST(PollPointerHeld, HeldLeftButtonClicksAtEveryPoll) {
    ShellWorld t;
    t.backend.buttons = {1, 1, 2};
    // Set beforehand so that a poll clearing it would be noticed.
    t.w.pointer.helpRequest = 1;
    for (int i = 0; i < 2; ++i) {
        pollPointerHeld(t.w);
        EXPECT_EQ(t.w.pointer.clicked, 1);
    }
    // One read for each poll: this variant does not wait for the release, so a held button clicks
    // again and again.
    EXPECT_EQ(t.host.buttonReads(), 2u);
    pollPointerHeld(t.w);  // the right button is ignored here
    EXPECT_EQ(t.w.pointer.clicked, 0);
    EXPECT_EQ(t.w.pointer.helpRequest, 1);  // left alone
    EXPECT_EQ(t.host.motionReads(), 1u);
}

TEST(WaitForChoice, HotkeysEndTheWaitUpperCased) {
    ShellWorld t;
    t.w.pointer.hotkeys = "IDUR";
    t.keys({"x", "u", "\r"});
    waitForChoice(t.w);
    EXPECT_EQ(t.w.pointer.key, "U");
    EXPECT_EQ(t.w.pointer.clicked, 0);
    EXPECT_EQ(t.host.keysWaiting(), 1u);  // "x" did not end it, Enter is still there

    // Takes the leftover Enter away, which would otherwise end the next wait before PgUp is read.
    t.host.readKey();
    t.keys({keyPgUp});
    waitForChoice(t.w);
    EXPECT_EQ(t.w.pointer.key, "I");  // PgUp reads as the hotkey I
}

TEST(WaitForChoice, PointerStaysInBoundsAndArrowIsRemoved) {
    ShellWorld t;
    PointerState& p = t.w.pointer;
    p.x = p.prevX = 290;
    p.y = p.prevY = 170;
    t.keys({keyRight, keyDown, keyRight, "\r"});
    waitForChoice(t.w);
    EXPECT_EQ(p.x, 294);
    EXPECT_EQ(p.y, 173);
    EXPECT_EQ(p.prevX, 294);
    EXPECT_EQ(p.prevY, 173);
    EXPECT_EQ(p.clicked, 1);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(t.pixel(x, y), 0) << x << "," << y;

    t.keys({keyLeft, keyUp, "\x1b"});
    p.x = p.prevX = 5;
    p.y = p.prevY = 3;
    waitForChoice(t.w);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_TRUE(p.escape);
}

TEST(WaitForChoice, ArrowFollowsThePointerWhileWaiting) {
    ShellWorld t;
    PointerState& p = t.w.pointer;
    p.x = p.prevX = 100;
    p.y = p.prevY = 100;
    p.hotkeys = "Z";
    t.backend.motions = {{7, 2}};
    // Neither -1 is a wanted colour, so the test fails if the hook never takes a sample.
    int atNew = -1, atOld = -1;
    t.backend.onService = [&](platform::Host& h) {
        if (h.motionReads() == 2) {  // the second poll: the arrow has moved
            // The arrow is 2 x 2, so with the pointer at (107,102) its last pixel lies at
            // (108,103).
            atNew = h.screen().pixel(108, 103);
            atOld = h.screen().pixel(100, 100);
        }
    };
    t.keys({"z"});  // read by the first poll in which the mouse stands still
    waitForChoice(t.w);
    EXPECT_EQ(atNew, 3);
    EXPECT_EQ(atOld, 0);
    EXPECT_EQ(p.x, 107);
    EXPECT_EQ(p.y, 102);
    EXPECT_EQ(p.key, "Z");
    EXPECT_EQ(t.pixel(108, 103), 0);  // removed on return
}
