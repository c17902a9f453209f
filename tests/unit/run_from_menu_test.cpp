// The run on the card chosen from the main menu, with the prepared program of
// the run_program scenario, inputs changed by the script.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "disk/program_files.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "step_builders.h"
#include "test_rig.h"

namespace {

TEST(RunFromMenu, ProgramRunsOnTheCardWithTheScriptsInputs) {
    TestRig rig;
    rig.copyStartFiles();
    std::ifstream in(std::string(VARMOLT_SOURCE_DIR) + "/tests/scenarios/run_program.files/PROEF1.PRG",
                     std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    platform::FileError error;
    ASSERT_TRUE(parseStepProgram(bytes, "PROEF1.PRG", rig.w.program, error)) << error.detail;

    // Title box, then U (the run column) and U (its first row). Each item
    // comes at its time, counted from the key that started the run. The space
    // bar comes half a second off the run's once-a-second refresh, which reads
    // the keyboard too and would take a key that came with it (as the original
    // program's did).
    rig.run("key Enter\ntype u\ntype u\nwait 4\ncard 7 0\nwait 1\ncard 3 0\nwait 1\ncard 3 200\nwait 1.5\n"
            "key Space\nwait 1\nexpect 25 30 Druk op de SPATIE-balk voor het hoofdmenu...\nkey Space\nwait 1\n",
            [](World& w) {
                startUp(w);
                mainLoop(w);
            });

    std::vector<std::string> outs;
    std::vector<double> times;
    for (const platform::TraceEvent& e : rig.traced("out")) {
        outs.push_back(platform::formatTraceEvent(e));
        times.push_back(e.time);
    }
    // Inputs 0, 1 and 2 (7) do not meet the pattern 3; 3 does. 128 + 10 = 138.
    ASSERT_EQ(outs, (std::vector<std::string>{"out 768 10", "out 769 128", "out 768 15", "out 769 138", "out 768 255",
                                              "out 768 0", "out 769 0"}));
    // Against the first write, 2.5 seconds into the run.
    const double start = times[0] - 2.5;
    const double expected[] = {2.5, 5, 6, 6, 7.5, 8.5, 8.5};
    for (size_t i = 0; i < outs.size(); ++i) {
        EXPECT_NEAR(times[i] - start, expected[i], 0.2) << outs[i];
    }
    EXPECT_EQ(rig.host.screen().mode, platform::Mode::Graphics);
}

// A grading script's card input reaches a running step program at its time:
// "wait 1" after the key that started the run, the input is seen a second
// later, and the step's output follows at once (not at the next second of the
// run's once-a-second keyboard read).
TEST(RunFromMenu, AScriptsCardInputComesAtItsTimeDuringARun) {
    TestRig rig;
    rig.copyStartFiles();
    rig.w.program.stepCount = 1;
    rig.w.program.step(1) = condition(Digit, 2, Wachten, DigitaalUit, 10);
    rig.run("key Enter\nkey u\nkey u\nwait 1\ncard 2\nwait 1\n", [](World& w) {
        startUp(w);
        mainLoop(w);
    });
    double start = -1, in = -1, out = -1;
    for (const platform::TraceEvent& e : rig.traced("run in out")) {
        const std::string event = platform::formatTraceEvent(e);
        if (event.starts_with("run")) start = e.time;
        if (event == "in 768 2") in = e.time;
        if (event == "out 768 10") out = e.time;
    }
    ASSERT_GE(start, 0);
    EXPECT_NEAR(in - start, 1.0, 0.01);
    EXPECT_GE(out, in);
    EXPECT_LT(out - in, 0.01);
}

// Items that are not input the program reads take effect at their own time,
// counted from when the key before them was taken, whatever the program is
// doing: its run waiting for inputs or for time, the simulation, direct
// control, the editor, or a long tone.
TEST(RunFromMenu, ScriptItemsTakeEffectAtTheirOwnTimeWhateverTheProgramDoes) {
    struct Case {
        const char* state;
        Step step;
        const char* keys;  // after the title box; the last one enters the state
        bool tone = false;
    };
    const Case cases[] = {
        {"run waiting for DIGIT", condition(Digit, 2, Wachten, DigitaalUit, 10), "type uu\n"},
        {"run waiting for TIJD", condition(Tijd, 50, 0, DigitaalUit, 10), "type uu\n"},
        {"simulation", condition(Digit, 2, Wachten, DigitaalUit, 10), "type us\n"},
        {"direct control", {}, "type ud\n"},
        {"step editor", {}, "type is\n"},
        {"a long tone", {}, "key x\n", true},
    };
    // After the key: the card at 1.0 s, the printer port at 1.25 s, a panel
    // switch at 1.5 s.
    const std::string items = "wait 1\ncard 2\nwait 0.25\nlpt busy\nwait 0.25\npanel click in0\nwait 0.5\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        TestRig rig;
        rig.copyStartFiles();
        rig.w.program.stepCount = 1;
        rig.w.program.step(1) = c.step;
        double keyTaken = -1, card = -1, lpt = -1, panel = -1;
        bool keyWaiting = false;
        rig.host.addPollHook([&](double now) {
            if (rig.host.keysWaiting() > 0)
                keyWaiting = true;
            else if (keyWaiting)
                keyWaiting = false, keyTaken = now;
            const auto& in = rig.card.state();
            if (card < 0 && in.digitalIn == 2) card = now;
            if (lpt < 0 && rig.lpt.state().forcedBusy) lpt = now;
            if (panel < 0 && in.digitalIn == 3) panel = now;
        });
        auto screen = [&c](World& w) {
            if (!c.tone) {
                startUp(w);
                mainLoop(w);
            }
            while (w.host.readKey() != "x") {
            }
            w.host.tone(440, 3 * platform::Host::tickRate);
            for (;;) w.host.readKey();
        };
        rig.run((c.tone ? "" : "key Enter\n") + std::string(c.keys) + items, screen);
        ASSERT_GE(keyTaken, 0);
        EXPECT_NEAR(card - keyTaken, 1.0, 0.005);
        EXPECT_NEAR(lpt - keyTaken, 1.25, 0.005);
        EXPECT_NEAR(panel - keyTaken, 1.5, 0.005);
    }
}

}  // namespace
