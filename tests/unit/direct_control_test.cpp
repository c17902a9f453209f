// The direct control screen against the virtual card: keys and card inputs
// come from scripts, the card's writes from the trace, the needles, switches
// and circles from the screen's pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "display/display.h"
#include "run/direct_control.h"
#include "test_rig.h"

namespace {

// Each rig has the digital port at 768 and the analog one at 769, so the trace tells the two
// apart. The screen's state sits in the world `w`, so a second visit on the same rig goes on from
// the needles and outputs the first one left.
struct DirectRig : TestRig {
    DirectRig() {
        w.settings.digitalPort = 768;
        w.settings.analogPort = 769;
        display::setMode(w.display, display::Mode::Graphics);
    }
    // The tests expect 0 when the script simply runs out and -1 when Esc left the screen.
    int visit(std::string_view script) { return run(script, directControl); }
    std::vector<std::string> outs() const { return events("out"); }
    int pixel(int x, int y) { return host.screen().pixel(x, y); }
    // The colour found within a pixel of the point `radius` out from the
    // pivot along a needle turned `degrees` counter-clockwise from straight up.
    bool needleAt(int cx, int cy, double degrees, double radius, int colour) {
        const double t = degrees * std::numbers::pi / 180;
        // Screen rows count downwards, so both terms are subtracted and a positive angle lies left
        // of the pivot. The output needle at 125 degrees, 12 out from (65, 150), is looked for
        // around (55, 157), below and to the left.
        const int px = int(std::lround(cx - radius * std::sin(t))), py = int(std::lround(cy - radius * std::cos(t)));
        // The search covers 3 by 3 pixels because a drawn line may round to a neighbour of the
        // computed point.
        for (int y = py - 1; y <= py + 1; ++y)
            for (int x = px - 1; x <= px + 1; ++x)
                if (pixel(x, y) == colour) return true;
        return false;
    }
    bool outputNeedleAt(double degrees) { return needleAt(65, 150, degrees, 12, 3); }
    bool inputNeedleAt(double degrees) { return needleAt(65, 75, degrees, 30, 1); }
};

std::string repeated(const std::string& line, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += line;
    return s;
}

// Needle and output are tied together: the value sent is 125 minus the needle's angle, so 125
// sends 0 and -125 sends 250.
TEST(DirectControl, PlusAndMinusTurnTheOutputWithinItsLimits) {
    struct Case {
        const char* name;
        std::string keys;
        double needle;
        int output;
    };
    // Minus stops at 120, not at the 125 of a first visit, so even a first minus moves the needle
    // and sends 5. Thirteen steps of 20 would reach -135 and are cut to -125. In the last case 125
    // - 20 - 1 - 1 gives 103, and so 22.
    const std::vector<Case> cases = {
        {"first visit", "", 125, 0},
        {"one plus", "type +\n", 120, 5},
        {"minus at the start", "type -\n", 120, 5},
        {"minus never past 120", "type +++-----\n", 120, 5},
        {"plus and minus", "type +++-\n", 115, 10},
        {"step 20, the last cut", "key Enter\n" + repeated("type +\n", 13), -125, 250},
        {"step 20 then 1", "key Enter\ntype +\nkey Enter\ntype ++\n", 103, 22},
    };
    for (const Case& c : cases) {
        DirectRig rig;
        EXPECT_EQ(rig.visit(c.keys), 0) << c.name;
        EXPECT_EQ(rig.w.direct.outputNeedle, c.needle) << c.name;
        EXPECT_EQ(rig.w.direct.drawnOutputNeedle, c.needle) << c.name;
        const std::vector<std::string> outs = rig.outs();
        ASSERT_GE(outs.size(), 2u) << c.name;
        EXPECT_EQ(outs[0], "out 769 0") << c.name;
        EXPECT_EQ(outs[1], "out 768 0") << c.name;
        // Two writes mean that no key turned the output, and the opening digital write is the
        // last. Otherwise the last write must be the analog value of the final needle.
        EXPECT_EQ(outs.back(), (outs.size() == 2 ? "out 768 0" : "out 769 " + std::to_string(c.output))) << c.name;
        EXPECT_TRUE(rig.outputNeedleAt(c.needle)) << c.name;
    }
}

TEST(DirectControl, TheOutputNeedleMovesAndTheOldOneIsWiped) {
    DirectRig rig;
    EXPECT_EQ(rig.visit(""), 0);
    EXPECT_TRUE(rig.outputNeedleAt(125));
    EXPECT_FALSE(rig.outputNeedleAt(0));
    // The angle is kept between visits, so 25 steps of 5 bring it from 125 to exactly 0.
    EXPECT_EQ(rig.visit(repeated("type +\n", 25)), 0);
    EXPECT_EQ(rig.w.direct.outputNeedle, 0);
    EXPECT_FALSE(rig.outputNeedleAt(125));
    for (int y = 132; y <= 153; ++y) EXPECT_EQ(rig.pixel(65, y), 3) << y;  // 18 up and 3 back, straight
}

TEST(DirectControl, EnterCyclesTheStepSizes) {
    DirectRig rig;
    // Each step size shown, and used by the "+" after it.
    EXPECT_EQ(rig.visit("expect 22 36 TURBO\ntype +\n"
                        "key Enter\nexpect 22 30 SUPER TURBO\ntype +\n"
                        "key Enter\nexpect 22 30 \"           \"\ntype +\n"
                        "key Enter\nexpect 22 30 \"      TURBO\"\ntype +\n"),
              0);
    // The steps run 5, 20, 1 and back to 5, which leaves the needle at 94.
    EXPECT_EQ(rig.w.direct.outputNeedle, 125 - 5 - 20 - 1 - 5);
}

TEST(DirectControl, DigitsToggleTheOutputs) {
    DirectRig rig;
    EXPECT_EQ(rig.visit("type 7033\n"), 0);
    // Digit n flips bit n and the whole byte is sent again: 7 gives 128, 0 adds 1, the first 3
    // adds 8 and the second takes it off.
    EXPECT_EQ(rig.outs(), (std::vector<std::string>{"out 769 0", "out 768 0", "out 768 128", "out 768 129",
                                                    "out 768 137", "out 768 129"}));
    EXPECT_EQ(rig.w.direct.outputByte, 129);
    EXPECT_EQ(rig.w.direct.outputState, (std::array<int, 8>{1, 0, 0, 0, 0, 0, 0, 1}));
    // Knobs: white on the right when on, cyan on the left when off.
    for (int n = 0; n < 8; ++n) {
        const bool on = n == 0 || n == 7;
        EXPECT_EQ(rig.pixel(212, 20 * n + 6), on ? 3 : 0) << n;
        EXPECT_EQ(rig.pixel(198, 20 * n + 6), on ? 0 : 1) << n;
        EXPECT_EQ(rig.pixel(190, 20 * n + 6), 1) << n;  // the outline stays
    }
}

// 8 and 9 are the digits just past the last output. Comparing all pixels with an untouched rig
// also catches a stray mark that no card write would show.
TEST(DirectControl, OtherKeysAreIgnored) {
    DirectRig plain, typed;
    EXPECT_EQ(plain.visit(""), 0);
    EXPECT_EQ(typed.visit("type 89aZ=*\nkey Space\nkey Up\nkey F1\nkey Backspace\n"), 0);
    EXPECT_EQ(typed.outs(), (std::vector<std::string>{"out 769 0", "out 768 0"}));
    EXPECT_EQ(typed.host.screen().pixels, plain.host.screen().pixels);
    EXPECT_EQ(typed.w.direct.outputByte, 0);
}

TEST(DirectControl, InputsAreShownAsTheyChange) {
    DirectRig rig;
    EXPECT_EQ(rig.visit(""), 0);
    // The input angle is (126 - value) / 2.4, so an input of 0 stands at 52.5, 126 straight up and
    // 255 at -53.75.
    EXPECT_TRUE(rig.inputNeedleAt(52.5));
    EXPECT_EQ(rig.visit("card 5 126\nwait 0.1\n"), 0);
    EXPECT_EQ(rig.w.direct.inputNeedle, 0);
    EXPECT_TRUE(rig.inputNeedleAt(0));
    EXPECT_FALSE(rig.inputNeedleAt(52.5));
    // Input byte 5 has bits 0 and 2 set, so the circles at rows 6 and 46 are filled and the other
    // six stay empty.
    for (int n = 0; n < 8; ++n) EXPECT_EQ(rig.pixel(290, 6 + 20 * n), (5 >> n) & 1 ? 3 : 0) << n;
    EXPECT_EQ(rig.w.direct.drawnInputByte, 5);

    EXPECT_EQ(rig.visit("card 4 255\nwait 0.1\n"), 0);
    EXPECT_EQ(rig.w.direct.inputNeedle, (126 - 255) / 2.4);
    EXPECT_TRUE(rig.inputNeedleAt(-53.75));
    EXPECT_FALSE(rig.inputNeedleAt(0));
    // From 5 to 4 only bit 0 drops: its circle must be emptied while that of bit 2 stays filled.
    EXPECT_EQ(rig.pixel(290, 6), 0);
    EXPECT_EQ(rig.pixel(290, 46), 3);
    EXPECT_EQ(rig.pixel(283, 46), 1);  // the circle's own line stays
}

// A change of one step is taken as noise. The reading is compared with the last accepted value, so
// 101 is ignored against 100 however often it returns, while 102 is two away and moves the needle
// to 10.
TEST(DirectControl, AFlickeringInputDoesNotMoveTheNeedle) {
    DirectRig rig;
    EXPECT_EQ(rig.visit("card 0 100\nwait 0.1\ncard 0 101\nwait 0.1\ncard 0 100\nwait 0.1\ncard 0 101\nwait 0.1\n"), 0);
    EXPECT_EQ(rig.w.direct.lastAnalogIn, 100);
    EXPECT_EQ(rig.w.direct.inputNeedle, (126 - 100) / 2.4);
    EXPECT_EQ(rig.visit("card 0 102\nwait 0.1\n"), 0);
    EXPECT_EQ(rig.w.direct.lastAnalogIn, 102);
    EXPECT_EQ(rig.w.direct.inputNeedle, 10);
    EXPECT_TRUE(rig.inputNeedleAt(10));
}

TEST(DirectControl, LeavingSwitchesOffAndComingBackRestores) {
    DirectRig rig;
    // Keys 2 and 5 set 4 + 32 = 36, and four steps of 5 send 20. The Enter before Esc leaves the
    // step at 20, so that the next visit can show it being reset.
    EXPECT_EQ(rig.visit("type 25\ntype ++++\nkey Enter\nkey Esc\n"), -1);
    std::vector<std::string> outs = rig.outs();
    ASSERT_GE(outs.size(), 2u);
    // Leaving clears the digital port first and the analog one second, the reverse of the order on
    // entry.
    EXPECT_EQ(std::vector<std::string>(outs.end() - 2, outs.end()),
              (std::vector<std::string>{"out 768 0", "out 769 0"}));

    // Without this the writes of the first visit would still be counted among those of the second.
    rig.trace.clear();
    EXPECT_EQ(rig.visit("expect 22 36 TURBO\n"), 0);
    EXPECT_EQ(rig.outs(), (std::vector<std::string>{"out 769 20", "out 768 36"}));
    EXPECT_TRUE(rig.outputNeedleAt(105));
    EXPECT_FALSE(rig.outputNeedleAt(125));
    for (int n = 0; n < 8; ++n) EXPECT_EQ(rig.pixel(212, 20 * n + 6), n == 2 || n == 5 ? 3 : 0) << n;
    // The step size starts at 5 again.
    EXPECT_EQ(rig.visit("type +\n"), 0);
    // 105 less 5; a step size kept at 20 would give 85.
    EXPECT_EQ(rig.w.direct.outputNeedle, 100);
}

}  // namespace
