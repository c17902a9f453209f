// Simulations of step programs on the headless host: scripts click the
// switches and the plus/minus box; the card's writes come from the trace.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fake_backend.h"
#include "platform/script/screen_text.h"
#include "run/simulation.h"
#include "run/simulation_card.h"
#include "step_builders.h"
#include "test_rig.h"
#include "ui/world.h"
#include "world_fixture.h"

namespace {

// Port 768 carries the digital outputs and 769 the analog one, so the expected traces read "out
// 768 n" and "out 769 n". Graphics mode has to be set here because no start-up code runs before
// the simulation, and the tests read single pixels.
void setUp(World& w) {
    w.settings.digitalPort = 768;
    w.settings.analogPort = 769;
    w.settings.attentionSignal = 1;
    display::setMode(w.display, platform::Mode::Graphics);
}

struct SimRig : TestRig {
    SimRig() { setUp(w); }
    // The run returns (-1) once the closing click has been read.
    int simulate(std::string_view script) { return run(script, simulateProgram); }
    std::vector<std::string> outs() const { return events("out"); }
    // Gives the time of the first card write, or -1 when there was none, so a lower-bound check on
    // the time also fails if no output came at all.
    double firstOutAt() const {
        const auto outs = traced("out");
        return outs.empty() ? -1 : outs.front().time;
    }
    int pixel(int x, int y) { return display::point(w.display, x, y); }
    // Switch k's knob stands on the right, or (drawn back) on the left. The
    // knobs of untouched switches are the picture's, which these tests lack.
    bool knobOn(int k) { return pixel(134, 12 + 11 * k) == 1 && pixel(129, 12 + 11 * k) == 0; }
    // Row 12 + 11 * k is a line through switch k: y 12 for switch 0, y 89 for switch 7. Both sides
    // are tested because a moved knob must also be erased at its old place.
    bool knobBack(int k) { return pixel(129, 12 + 11 * k) == 1 && pixel(134, 12 + 11 * k) == 0; }
    bool untouched(int k) { return pixel(129, 12 + 11 * k) == 0 && pixel(134, 12 + 11 * k) == 0; }
};

// The closing writes of a run: both ports go to zero, digital first. They end every expected trace
// here, whether the program finished, jumped out or was stopped with Esc.
const std::vector<std::string> switchedOff = {"out 768 0", "out 769 0"};
std::vector<std::string> outsThenOff(std::vector<std::string> outs) {
    outs.insert(outs.end(), switchedOff.begin(), switchedOff.end());
    return outs;
}

// The AND condition compares the whole byte. Switch 0 gives 1, which is not 5; switch 2 adds 4 and
// step 1 is met. Step 2 wants exactly 1, so input 5 keeps it waiting until the third click, still
// at y 35, puts switch 2 back. Step 3 is OR with pattern 1 (500 + 1), and input 1 meets it without
// a click.
TEST(Simulation, ClickedSwitchesMakeTheInputByte) {
    SimRig rig;
    rig.w.program.step(1) = condition(Digit, 5, Wachten, DigitaalUit, 1);
    rig.w.program.step(2) = condition(Digit, 1, Wachten, DigitaalUit, 2);
    rig.w.program.step(3) = condition(Digit, 501, Wachten, DigitaalUit, 3);  // met already
    EXPECT_EQ(rig.simulate("point 130 13\nclick\nexpect 23 16 \"  1\"\n"
                           "point 130 35\nclick\nexpect 24 16 \"  1\"\n"
                           "click\nexpect 17 10 druk <spatie> voor hoofdmenu...\n"
                           "expect 23 16 \"  1\"\nclick\n"),
              -1);
    EXPECT_EQ(rig.outs(), outsThenOff({"out 768 1", "out 768 2", "out 768 3"}));
    EXPECT_TRUE(rig.knobOn(0));
    EXPECT_TRUE(rig.knobBack(2));
    // The input byte and switches are cleared when the run ends, although the last input was 1 and
    // the screen still shows it.
    EXPECT_EQ(rig.w.sim.simDigitalIn, 0);
    EXPECT_EQ(rig.w.sim.switchOn, (std::array<int, 8>{}));
}

TEST(Simulation, OnlyClicksInTheSwitchColumnCount) {
    SimRig rig;
    // Switch 0 alone meets this condition. A stray click that reached it would write the output
    // before the one-second wait of the script, and the time check below would fail.
    rig.w.program.step(1) = condition(Digit, 1, Wachten, DigitaalUit, 1);
    // Beside the column, at its edges, and between switches 0 and 1.
    EXPECT_EQ(rig.simulate("point 100 13\nclick\npoint 125 13\nclick\npoint 138 13\nclick\n"
                           "point 130 16\nclick\nexpect 23 16 \"  0\"\nexpect 17 24 <Esc> = stoppen.\n"
                           "wait 1\npoint 130 13\nclick\nexpect 17 10 druk\nclick\n"),
              -1);
    EXPECT_EQ(rig.outs(), outsThenOff({"out 768 1"}));
    EXPECT_GE(rig.firstOutAt(), 1.0);  // the output came with the last click only
    EXPECT_TRUE(rig.knobOn(0));
    for (int k = 1; k < 8; ++k) EXPECT_TRUE(rig.untouched(k)) << k;
}

TEST(Simulation, SwitchHeights) {
    const std::pair<float, int> cases[] = {{9, -1}, {10, 0}, {14, 0}, {15, -1}, {20, -1},
                                           {21, 1}, {87, 7}, {91, 7}, {92, -1}};
    for (const auto& [y, k] : cases) EXPECT_EQ(switchAt(y), k) << y;
}

// Conditions that the untouched inputs (all 0) meet or fail at once: no
// click is needed before the closing one. Done: outputs 1 then 2; skipped: 2.
TEST(Simulation, ConditionsDecidedAtOnce) {
    struct Case {
        const char* name;
        float kind, value, mode;
        bool done;
    };
    // A Digit value of 500 or more means OR, with the pattern in what remains: 505 is OR 5. For
    // AnaloogIn, modes 0, 1 and 2 wait for =, <= and =>, while 3, 4 and 5 test the same operators
    // once. A failed one-time test skips the action and goes on with the next step.
    const Case cases[] = {
        {"AND 0 waiting", Digit, 0, Wachten, true},
        {"OR 0 waiting: not all on", Digit, 500, Wachten, true},
        {"AND 0 once", Digit, 0, Ada, true},
        {"AND 5 once", Digit, 5, Ada, false},
        {"OR 5 once", Digit, 505, Ada, false},
        {"AND 5 in a mode no editor writes", Digit, 5, 2, false},
        {"= 0 waiting", AnaloogIn, 0, 0, true},
        {"<= 0 waiting", AnaloogIn, 0, 1, true},
        {"= 0 once", AnaloogIn, 0, 3, true},
        {"= 1 once", AnaloogIn, 1, 3, false},
        {"<= 0 once", AnaloogIn, 0, 4, true},
        {"=> 0 once", AnaloogIn, 0, 5, true},
        {"=> 1 once", AnaloogIn, 1, 5, false},
        {"VERGELIJK 1 with the counter at 0", Vergelijk, 1, 9, true},
        {"TIJD 0", Tijd, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimRig rig;
        rig.w.program.step(1) = condition(c.kind, c.value, c.mode, DigitaalUit, 1);
        // This unconditional step marks that the program went on, so a skipped first action can be
        // told from a program that is still waiting.
        rig.w.program.step(2) = action(DigitaalUit, 2);
        EXPECT_EQ(rig.simulate("click\n"), -1);
        EXPECT_EQ(rig.outs(), c.done ? outsThenOff({"out 768 1", "out 768 2"}) : outsThenOff({"out 768 2"}));
    }
}

TEST(Simulation, TenPlusClicksEndAnAtLeastTenWait) {
    SimRig rig;
    // Nine clicks leave the value at 9 with the step still waiting, as the stop hint on the screen
    // shows; the tenth makes 10 and meets "at least 10". The click after that only closes the
    // simulation.
    rig.w.program.step(1) = condition(AnaloogIn, 10, AtLeast, DigitaalUit, 1);
    std::string script = "point 30 126\n";
    for (int i = 0; i < 9; ++i) script += "click\n";
    script += "expect 23 37 \"  9\"\nexpect 17 24 <Esc> = stoppen.\nclick\nexpect 17 10 druk\nclick\n";
    EXPECT_EQ(rig.simulate(script), -1);
    EXPECT_EQ(rig.outs(), outsThenOff({"out 768 1"}));
    EXPECT_EQ(rig.textAt(23, 37, 3), " 10");
    EXPECT_EQ(rig.pixel(258, 84), 3);  // the input bar, two columns long
    // The bar grows from x 258 by one column for each 5 units: 10 / 5 = 2 ends it at x 260, and
    // 255 / 5 = 51 would end it at x 309.
    EXPECT_EQ(rig.pixel(260, 84), 3);
    EXPECT_EQ(rig.pixel(261, 84), 0);
    EXPECT_EQ(rig.pixel(10, 126), 0);  // the plus/minus box is gone
    EXPECT_EQ(rig.pixel(30, 126), 0);
}

TEST(Simulation, ThePlusMinusBoxStopsAt0And255) {
    SimRig rig;
    rig.w.program.step(1) = condition(AnaloogIn, 300, Equal, DigitaalUit, 1);  // never met
    // The minus half of the box is at x 10, the plus half at x 30. Two minus clicks at 0 change
    // nothing. Holding plus for a second runs the value to the top, one more click leaves it at
    // 255, and three minus clicks give 252. The wait can only end with Esc, because 300 lies above
    // the range.
    EXPECT_EQ(rig.simulate("point 10 126\nclick\nclick\nexpect 23 37 \"  0\"\n"
                           "point 30 126\npress left\nwait 1\nrelease\nclick\nexpect 23 37 255\n"
                           "point 10 126\nclick\nclick\nclick\nexpect 23 37 252\n"
                           "key Esc\nexpect 17 10 druk\nclick\n"),
              -1);
    // Esc during the wait leaves the step's action undone, so only the closing zeros are written.
    EXPECT_EQ(rig.outs(), switchedOff);
    EXPECT_EQ(rig.pixel(308, 84), 3);
    EXPECT_EQ(rig.pixel(309, 84), 0);  // 255 reached x 309; three minus steps took it back
}

// The button held on the plus half: every poll of the wait is one more.
struct HeldPlus : FakeBackend {
    // The host calls this while the simulation runs, and it uses the count of button reads as its
    // clock. That ties the button to polls instead of to seconds, so the number of steps can be
    // predicted exactly.
    void service(platform::Host& host) override {
        const uint64_t n = host.buttonReads();
        // Stops a run that would otherwise poll for ever; the exception leaves the simulation and
        // the test fails instead of hanging.
        if (n > 1000) throw platform::RunEnd{99};
        // Several calls can come between two reads. Acting once per read keeps Esc from being
        // queued more than once at read 10.
        if (n == seen) return;
        seen = n;
        host.setButtons((n >= 1 && n <= 7) || n == 12 ? 1 : 0);  // 7 polls held; 12: the closing click
        // The condition wants 300 and cannot be met, so Esc has to end the wait. It comes after
        // the button is let go at read 8 and before the closing press at read 12.
        if (n == 10) host.pushKey("\x1b");
    }
    uint64_t seen = 0;
};

TEST(Simulation, AHeldButtonRaisesTheValueAtEveryPoll) {
    FakeWorld<HeldPlus> t;
    setUp(t.w);
    // No script moves the arrow here, so it is put straight on the plus half. The previous
    // position is set to the same point, so that the arrow does not count as moved.
    t.w.pointer.x = t.w.pointer.prevX = 30;
    t.w.pointer.y = t.w.pointer.prevY = 126;
    t.w.program.step(1) = condition(AnaloogIn, 300, Equal, DigitaalUit, 1);
    simulateProgram(t.w);
    // screenText counts rows and columns from 0, while textAt and the scripts count from 1: row
    // 22, column 36 here is the input value at 23, 37 elsewhere.
    EXPECT_EQ(platform::screenText(t.host.screen(), 22, 36, 3), "  7");
}

TEST(Simulation, ASecondSimulationStartsWithAllSwitchesOff) {
    SimRig rig;
    rig.w.program.step(1) = condition(AnaloogIn, 3, AtLeast, DigitaalUit, 1);
    rig.w.program.step(2) = condition(Digit, 255, Wachten, DigitaalUit, 2);
    // Three plus clicks meet step 1 and leave the analog input at 3. Switches 0 and 2 then give 1
    // + 4 = 5, short of the 255 that step 2 waits for, so Esc ends the run with both inputs away
    // from zero.
    EXPECT_EQ(rig.simulate("point 30 126\nclick\nclick\nclick\npoint 130 13\nclick\npoint 130 35\nclick\n"
                           "expect 23 16 \"  5\"\nkey Esc\nexpect 17 10 druk\nclick\n"),
              -1);
    EXPECT_EQ(rig.outs(), outsThenOff({"out 768 1"}));

    // The same world is used again, so the first run's writes must go or they would be counted
    // with those of the second.
    rig.trace.clear();
    // Both conditions ask for 0. If a switch or the analog value had survived the first run, the
    // step would wait and the single closing click could not finish the simulation.
    rig.w.program.step(1) = condition(Digit, 0, Wachten, DigitaalUit, 7);
    rig.w.program.step(2) = condition(AnaloogIn, 0, Equal, DigitaalUit, 8);
    EXPECT_EQ(rig.simulate("click\n"), -1);
    EXPECT_EQ(rig.outs(), outsThenOff({"out 768 7", "out 768 8"}));
    EXPECT_EQ(rig.textAt(23, 16, 3), "  0");
    EXPECT_EQ(rig.textAt(23, 37, 3), "  0");
}

TEST(Simulation, EscAtTheSpaceWaitSkipsTheActionAndTheOutputsStayUntilTheClosingClick) {
    SimRig rig;
    rig.w.program.step(1) = action(DigitaalUit, 7);
    rig.w.program.step(2) = condition(Toets, 0, 0, DigitaalUit, 9);
    EXPECT_EQ(rig.simulate("wait 0.5\nkey Esc\nexpect 17 10 druk <spatie> voor hoofdmenu...\nwait 2\nclick\n"), -1);
    EXPECT_EQ(rig.events("out tone"),
              (std::vector<std::string>{"out 768 7", "tone 500 1", "tone 2000 1", "out 768 0", "out 769 0"}));
    for (const platform::TraceEvent& e : rig.traced("out"))
        if (platform::formatTraceEvent(e) == "out 768 0") {
            EXPECT_GE(e.time, 2.5);
        }
}

TEST(Simulation, EscBetweenStepsEndsTheSimulation) {
    SimRig rig;
    rig.w.program.step(1) = action(DigitaalUit, 7);
    // The key is queued before the run begins, so it is read before step 1 is carried out and
    // output 7 is not written.
    rig.key("\x1b");
    EXPECT_EQ(rig.simulate("click\n"), -1);
    EXPECT_EQ(rig.outs(), switchedOff);
}

TEST(Simulation, TijdWaitsItsTimeUnlessEnterOrEsc) {
    struct Case {
        const char* script;
        bool done;
        double at;
    };
    // The time is kept in tenths of a second, so 25 means 2.5 s. Enter cuts the wait short and
    // still does the action; Esc cuts it short and skips it. The time in the Esc row is not used.
    const Case cases[] = {
        {"wait 3\nclick\n", true, 2.5},
        {"wait 1\nkey Enter\nwait 1\nclick\n", true, 1},
        {"wait 1\nkey Esc\nwait 1\nclick\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SimRig rig;
        rig.w.program.step(1) = condition(Tijd, 25, 0, DigitaalUit, 1);
        EXPECT_EQ(rig.simulate(c.script), -1);
        EXPECT_EQ(rig.outs(), c.done ? outsThenOff({"out 768 1"}) : switchedOff);
        EXPECT_EQ(rig.textAt(19, 2, 28), "WACHTEN :  2.5 SEC.         ");
        EXPECT_EQ(rig.pixel(0, 114), 0);  // the countdown box is gone
        if (c.done) {
            const double at = rig.firstOutAt();
            // The output may come from 0.06 s early to 0.12 s late: from 2.44 s to just under 2.62
            // s for the full wait.
            EXPECT_GE(at, c.at - 0.06);
            EXPECT_LT(at, c.at + 0.12);
        }
    }
}

TEST(Simulation, ActionsShowAndWriteTheOutputs) {
    SimRig rig;
    rig.w.program.step(1) = action(DigitaalUit, 5);
    rig.w.program.step(2) = action(AnaloogUit, 100);
    // The increments add to what is on the outputs: digital 5 + 10 = 15, analog 100 + 200 = 300,
    // which is held at 255. The counter goes from 0 to 1.
    Step raise = action(Verhoog, 0);
    raise.counterIncrement = 1;
    raise.digitalIncrement = 10;
    raise.analogIncrement = 200;
    rig.w.program.step(3) = raise;
    // The counter is 1, so the comparison holds and the program jumps to step 6. The action of
    // this step (99) and step 5 (98) are both passed over, and neither value may appear in the
    // trace.
    rig.w.program.step(4) = condition(Vergelijk, 1, 6, DigitaalUit, 99);
    rig.w.program.step(5) = action(DigitaalUit, 98);
    // A jump to step 0 ends the program.
    rig.w.program.step(6) = action(GaNaar, 0);
    EXPECT_EQ(rig.simulate("click\n"), -1);
    EXPECT_EQ(rig.outs(), outsThenOff({"out 768 5", "out 769 100", "out 768 15", "out 769 255"}));

    // The number in brackets is the counter at the moment of comparing, and the one after MET is
    // the step to jump to.
    EXPECT_EQ(rig.textAt(19, 2, 29), "VERGELIJK (  1) MET :  6     ");
    EXPECT_EQ(rig.textAt(21, 2, 29), "SPRONG NAAR STAP NO :  0     ");
    EXPECT_EQ(rig.textAt(19, 33, 7), "STAP  6");
    // The counter had reached 1 for the comparison but reads 0 again at the end.
    EXPECT_EQ(rig.textAt(21, 33, 7), "TEL   0");
    EXPECT_EQ(rig.textAt(24, 16, 3), " 15");
    EXPECT_EQ(rig.textAt(24, 37, 3), "255");
    // LED k stands for output bit k, counted from the left. The value 15 is 1 + 2 + 4 + 8, so the
    // first four are lit and the others dark.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(rig.pixel(12 + 11 * k, 67), k < 4 ? 2 : 0) << "LED " << k;
    EXPECT_EQ(rig.pixel(309, 25), 3);  // the output bar at 255
    EXPECT_EQ(rig.pixel(258, 27), 0);
}

// Each line is written over the whole width of its frame: nothing of a
// longer text before it remains.
TEST(Simulation, ConditionAndActionLinesKeepNothingOfTheLineBefore) {
    Step raise = action(Verhoog, 0);
    raise.counterIncrement = 9;
    Step robot = action(Robotarm, 0);
    robot.robotProgramName = "ARM1";
    struct Case {
        const char* name;
        Step first, second;
        int row;
        const char* line;  // columns 2 to 30 while the second step waits or at the end
    };
    // The first step of each case is done at once and leaves its line behind. The wanted lines are
    // padded with spaces to 29 characters, so a leftover character of the first line makes the
    // comparison fail.
    const Case cases[] = {
        {"DIGIT after ANALOOG IN", condition(AnaloogIn, 0, AtLeast, DigitaalUit, 1),
         condition(Digit, 5, Wachten, DigitaalUit, 2), 19, "WACHTEN OP DIGITAAL AND   5  "},
        {"VERGELIJK after ANALOOG IN", condition(AnaloogIn, 0, AtLeast, DigitaalUit, 1),
         condition(Vergelijk, 9, 50, DigitaalUit, 2), 19, "VERGELIJK (  0) MET : 50     "},
        {"DIGIT OR after ANALOOG IN", condition(AnaloogIn, 0, AtLeast, DigitaalUit, 1),
         condition(Digit, 502, Wachten, DigitaalUit, 2), 19, "WACHTEN OP DIGITAAL OR    2  "},
        {"ROBOTARM after VERHOOG..", raise, robot, 21, "Robot programma : ARM1       "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimRig rig;
        rig.w.program.step(1) = c.first;
        rig.w.program.step(2) = c.second;
        EXPECT_EQ(rig.simulate("wait 0.5\nexpect " + std::to_string(c.row) + " 2 \"" + c.line + "\"\nkey Esc\nclick\n"),
                  -1);
        EXPECT_EQ(rig.textAt(c.row, 2, 29), c.line);
    }
}

TEST(Simulation, JumpsToStepNumbersNoStepHasEndIt) {
    // Each target ends the program after output 1, before step 3. Cutting 2.5 down to 2 would make
    // step 2 jump to itself without end. 1e30 does not fit an int, and C++ leaves that conversion
    // undefined, so the range has to be tested on the float.
    for (float target : {101.f, -3.f, 2.5f, 1e30f}) {
        SCOPED_TRACE(target);
        SimRig rig;
        rig.w.program.step(1) = action(DigitaalUit, 1);
        rig.w.program.step(2) = action(GaNaar, target);
        rig.w.program.step(3) = action(DigitaalUit, 3);
        EXPECT_EQ(rig.simulate("click\n"), -1);
        EXPECT_EQ(rig.outs(), outsThenOff({"out 768 1"}));
    }
}

}  // namespace
