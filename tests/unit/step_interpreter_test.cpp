// Every kind of condition and action, run on the card and simulated on the
// picture of the card: the same steps become current and the card gets the
// same writes, as each case expects. The inputs the run reads from the card
// are the simulation's switches and plus/minus box, set before it starts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/runner.h"
#include "run/simulation.h"
#include "step_builders.h"
#include "test_rig.h"
#include "ui/world.h"

namespace {

// The rig gives each world an empty drive C:, and drive number 3 is C:, so a program named here is
// not found. The step then still becomes current, writes nothing to the card and lets the run go
// on.
Step robotStep(const char* name) {
    Step s = action(Robotarm, 0);
    s.robotProgramName = name;
    s.robotProgramDrive = 3;
    return s;
}

// One row describes a whole run: what goes in, and what both the card run and the simulation must
// give back. The inputs stay as set here for the length of the run.
struct Case {
    const char* name;
    std::vector<Step> program;  // steps 1, 2, ...
    int digitalIn, analogIn;
    const char* script;               // ends with the closing click
    std::vector<int> current;         // the steps that became current, in order
    std::vector<std::string> writes;  // before the switch-off at the end
};

// The four seconds must outlast the waiting in a program. The longest wait that runs to its end is
// TIJD 25, 2.5 seconds. A longer one would be broken off by the click and its action would be
// missed.
const char* const closing = "wait 4\nclick\n";

// VERHOOG.. stops at the ends of a byte: 250 + 10 gives 255 and 0 - 5 gives 0, and the next step
// counts on from there to 252 and 7. DIGIT AND 5 wants exactly that pattern, so input 5 meets it
// and 7 does not. DIGIT OR 505 is 500 plus pattern 5: input 4 shares a bit with it, input 2 shares
// none. In the loop the counter reaches 3 on the third pass, and VERGELIJK then goes to step 4 in
// place of its own GA NAAR 1.
const Case cases[] = {
    {"DIGITAAL UIT", {action(DigitaalUit, 10)}, 0, 0, closing, {1}, {"out 768 10"}},
    {"ANALOOG UIT", {action(AnaloogUit, 200)}, 0, 0, closing, {1}, {"out 769 200"}},
    {"VERHOOG.. within a byte",
     {action(DigitaalUit, 250), raise(1, 10, -5), raise(1, -3, 7)},
     0,
     0,
     closing,
     {1, 2, 3},
     {"out 768 250", "out 768 255", "out 769 0", "out 768 252", "out 769 7"}},
    {"VERHOOG.., VERGELIJK and GA NAAR in a loop",
     {raise(1, 3, 0), condition(Vergelijk, 3, 4, GaNaar, 1), action(0, 0), action(DigitaalUit, 99)},
     0,
     0,
     closing,
     {1, 2, 1, 2, 1, 2, 4},
     {"out 768 3", "out 768 6", "out 768 9", "out 768 99"}},
    {"GA NAAR a step no step has",
     {action(DigitaalUit, 1), action(GaNaar, 0), action(DigitaalUit, 2)},
     0,
     0,
     closing,
     {1, 2},
     {"out 768 1"}},
    {"no condition, and one of no kind",
     {action(DigitaalUit, 1), condition(12, 3, 3, DigitaalUit, 2)},
     0,
     0,
     closing,
     {1, 2},
     {"out 768 1", "out 768 2"}},
    {"TIJD",
     {condition(Tijd, 25, 0, DigitaalUit, 1), condition(Tijd, 0, 0, DigitaalUit, 2)},
     0,
     0,
     closing,
     {1, 2},
     {"out 768 1", "out 768 2"}},
    {"TIJD: Esc stops before the action",
     {condition(Tijd, 50, 0, DigitaalUit, 1)},
     0,
     0,
     "wait 1.5\nkey Esc\nwait 1\nclick\n",
     {1},
     {}},
    {"TOETS",
     {condition(Toets, 0, 0, DigitaalUit, 1)},
     0,
     0,
     "wait 1.5\nkey Space\nwait 1\nclick\n",
     {1},
     {"out 768 1"}},
    {"DIGIT AND waits, met", {condition(Digit, 5, Wachten, DigitaalUit, 1)}, 5, 0, closing, {1}, {"out 768 1"}},
    {"DIGIT AND once, not met",
     {condition(Digit, 5, Ada, DigitaalUit, 1), action(DigitaalUit, 2)},
     7,
     0,
     closing,
     {1, 2},
     {"out 768 2"}},
    {"DIGIT OR waits, met", {condition(Digit, 505, Wachten, DigitaalUit, 1)}, 4, 0, closing, {1}, {"out 768 1"}},
    {"DIGIT OR once, not met",
     {condition(Digit, 505, Ada, DigitaalUit, 1), action(DigitaalUit, 2)},
     2,
     0,
     closing,
     {1, 2},
     {"out 768 2"}},
    {"DIGIT in a mode no editor writes tests once",
     {condition(Digit, 5, 4, DigitaalUit, 1), condition(Digit, 3, 4, DigitaalUit, 2)},
     3,
     0,
     closing,
     {1, 2},
     {"out 768 2"}},
    {"ANALOOG IN => waits, met", {condition(AnaloogIn, 100, 2, DigitaalUit, 1)}, 0, 150, closing, {1}, {"out 768 1"}},
    {"ANALOOG IN <= waits, met at its value",
     {condition(AnaloogIn, 150, 1, DigitaalUit, 1)},
     0,
     150,
     closing,
     {1},
     {"out 768 1"}},
    {"ANALOOG IN = once",
     {condition(AnaloogIn, 99, 3, DigitaalUit, 1), condition(AnaloogIn, 150, 3, DigitaalUit, 2)},
     0,
     150,
     closing,
     {1, 2},
     {"out 768 2"}},
    {"ANALOOG IN <= and => once",
     {condition(AnaloogIn, 149, 4, DigitaalUit, 1), condition(AnaloogIn, 149, 5, DigitaalUit, 2)},
     0,
     150,
     closing,
     {1, 2},
     {"out 768 2"}},
    {"ROBOTARM without its file", {robotStep("GEENARM"), action(DigitaalUit, 4)}, 0, 0, closing, {1, 2}, {"out 768 4"}},
};

// GoogleTest finds this through the argument's type, so it has to stay in the namespace of Case.
// Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct Outcome {
    std::vector<int> steps;
    std::vector<std::string> writes;
};

// Runs the case's program on a fresh world, with `screen`.
Outcome runOn(const Case& c, void (*screen)(World&)) {
    // The rig is made anew in each call, so no counter, output or trace line of the card run can
    // reach the simulation.
    TestRig rig;
    World& w = rig.w;
    // The port numbers return in the trace, so the 768 and 769 of the expected writes depend on
    // these two settings.
    w.settings.digitalPort = 768;
    w.settings.analogPort = 769;
    w.settings.driveChoice = 3;
    w.drive.startPath = "C:\\";
    w.drive.workDrive = "C:";
    display::setMode(w.display, platform::Mode::Graphics);
    // Steps count from 1 and the vector from 0. Steps past the end of the program stay as the
    // fresh world has them.
    for (size_t n = 0; n < c.program.size(); ++n) w.program.step(int(n + 1)) = c.program[n];

    rig.setCard(c.digitalIn, c.analogIn);
    w.sim.simDigitalIn = c.digitalIn;
    // Switch k takes bit k of the input, so 5 turns on switches 0 and 2.
    for (int k = 0; k < 8; ++k) w.sim.switchOn[size_t(k)] = (c.digitalIn >> k) & 1;
    w.sim.simAnalogIn = c.analogIn;

    // The value -1 means that the screen returned by itself. Any other value is the status of a
    // run that was ended from outside while the screen was still going.
    EXPECT_EQ(rig.run(c.script, screen), -1) << "the run did not end at its closing click";
    Outcome o;
    for (const platform::TraceEvent& e : rig.traced("step")) o.steps.push_back(int(e.numbers.at(0)));
    o.writes = rig.events("out");
    return o;
}

struct OnBoth : testing::TestWithParam<Case> {};

TEST_P(OnBoth, TheSameStepsAndTheSameCardWrites) {
    const Case& c = GetParam();
    std::vector<std::string> writes = c.writes;
    // These two writes are expected in every case, so a row with no writes, such as the one with
    // Esc, still ends with both outputs set to 0.
    writes.insert(writes.end(), {"out 768 0", "out 769 0"});  // the closing click switches the card off

    const Outcome run = runOn(c, runProgram);
    EXPECT_EQ(run.steps, c.current) << "run on the card";
    EXPECT_EQ(run.writes, writes) << "run on the card";
    const Outcome simulated = runOn(c, simulateProgram);
    EXPECT_EQ(simulated.steps, c.current) << "simulation";
    EXPECT_EQ(simulated.writes, writes) << "simulation";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, OnBoth, testing::ValuesIn(cases));

}  // namespace
