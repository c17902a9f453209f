// Runs of step programs against the virtual card on a virtual clock. Inputs
// and keys arrive at set times; the card's writes are read back from the
// trace with their times.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/card.h"
#include "platform/devices/lpt.h"
#include "platform/files/drives.h"
#include "platform/host/host.h"
#include "run/runner.h"
#include "step_builders.h"
#include "test_rig.h"
#include "ui/world.h"
#include "world_fixture.h"

namespace {

// The rig puts these same ports in the settings, so a trace line "out 768 10" means 10 on the
// digital outputs and "out 769 128" means 128 on the analog one.
constexpr int digitalPort = 768, analogPort = 769;

// A clock that moves a millisecond whenever the program finds nothing new,
// events at fixed times, and a left click as soon as the end of the run
// polls the mouse (or later, from `clickAt`).
struct Timeline : FakeBackend {
    struct Event {
        double at;
        std::function<void(platform::Host&)> apply;
    };

    double startOfDay() override { return day; }
    // Runs the events that have come due, then looks after the mouse. The index moves on before an
    // event is called, so an event that throws is not run a second time when the host is used
    // again afterwards; the test with the fatal error depends on that.
    void service(platform::Host& host) override {
        if (time > 900) throw platform::RunEnd{99};  // a run that never ends
        while (next < events.size() && events[next].at <= time) events[next++].apply(host);
        // A changed count means the program has polled the mouse since the last look. Press and
        // release each wait for such a poll, so the button is not let go before the program had a
        // chance to see it down. The screen is copied before the press, because the click ends the
        // run and the screen is cleared after it.
        if (host.buttonReads() != lastButtonReads) {
            lastButtonReads = host.buttonReads();
            if (clickPhase == 0 && time >= clickAt) {
                endScreen = host.screen();
                host.setButtons(1);
                clickPhase = 1;
            } else if (clickPhase == 1) {
                host.setButtons(0);
                clickPhase = 2;
            }
        }
    }
    // Steps a millisecond at most and stops short at `until` or at the next event: at 1.9995 with
    // an event at 2.0 the clock goes to 2.0, not 2.0005. If that point is already reached, time
    // still moves by a microsecond, so a waiting loop cannot hang on a clock that stands still.
    void idle(platform::Host&, double until) override {
        double to = std::min(until, time + 0.001);
        if (next < events.size()) to = std::min(to, std::max(time, events[next].at));
        time = std::max(to, time + 1e-6);
    }

    // Ten in the morning, in seconds since midnight. A run of 900 seconds stays well short of
    // 86400, so midnight plays a part only in the test that sets this value itself.
    double day = 10 * 3600;
    std::vector<Event> events;  // in time order
    size_t next = 0;
    double clickAt = 0;
    int clickPhase = 0;
    uint64_t lastButtonReads = 0;
    std::optional<platform::Framebuffer> endScreen;  // as the closing click found it
};

struct Write {
    double at;
    int port;
    int value;
};

// Joins the timeline to a world with a card and keeps the trace. A test fills in the program
// steps, plans its events, calls run() once and then reads the writes and the end screen.
struct RunRig : FakeWorld<Timeline> {
    RunRig() {
        // The sink holds a pointer to this rig, so the rig has to stay where it was built.
        host.setTraceSink([this](const std::string& line) { timedTrace.push_back(line); });
        w.settings.digitalPort = digitalPort;
        w.settings.analogPort = analogPort;
        // With the signal on, a run leaves the tones 500 and 2000 in the trace; the event list of
        // the empty program counts on them.
        w.settings.attentionSignal = 1;
        w.settings.driveChoice = 3;
        w.drive.startPath = "C:\\";
    }

    // Appends without sorting, while the timeline looks only at the next event in the list. Events
    // must therefore be added in order of time: one for 3.0 added before one for 1.0 would hold
    // the earlier one back until 3.0.
    void at(double t, std::function<void(platform::Host&)> f) { backend.events.push_back({t, std::move(f)}); }
    void inputsAt(double t, int digital, int analog) {
        at(t, [this, digital, analog](platform::Host&) { card.setInputs(uint8_t(digital), uint8_t(analog)); });
    }
    void keyAt(double t, std::string key) {
        // The key is copied into the event, which runs long after the caller's string may be gone.
        at(t, [key](platform::Host& h) { h.pushKey(key); });
    }

    void run() { runProgram(w); }

    // Filters the whole trace anew at each call, keeping the order of the lines. Lines of another
    // kind, such as modes and tones, are left out, as are lines that do not parse.
    std::vector<Write> writes() const {
        std::vector<Write> out;
        for (const std::string& line : timedTrace) {
            const auto e = platform::parseTraceLine(line);
            if (e && e->kind == platform::TraceKind::Out)
                out.push_back({e->time, int(e->numbers[0]), int(e->numbers[1])});
        }
        return out;
    }
    // The values alone, without the analog port. A run that reaches the closing click adds a 0 at
    // the end, because the card is switched off there; that is why the expected lists below end in
    // 0.
    std::vector<int> digitalWrites() const {
        std::vector<int> out;
        for (const Write& x : writes())
            if (x.port == digitalPort) out.push_back(x.value);
        return out;
    }

    // Text of the screen the closing click found, row and column from 1.
    std::string textAt(int row, int col, size_t n) const { return ::textAt(*backend.endScreen, row, col, n); }
    // Rows and columns count from 1 here and from 0 in the framebuffer. The end screen is empty
    // until the closing click, so this and textAt may be called only after a run that got that
    // far.
    int colourAt(int row, int col) const { return backend.endScreen->cell(row - 1, col - 1).fg; }

    std::vector<std::string> timedTrace;  // whole lines: "2.530 out 768 10"
};

const std::string esc = "\x1b", enter = "\r";

// ---------------------------------------------------------------------------
// One condition in step 1 with the action "outputs 1"; step 2 writes 2 and is
// the last. Done: 1 then 2; skipped: only 2; stopped: neither.

enum Outcome { Done, Skipped, Stopped };

// One row of the table: the condition, the inputs at the start, an optional change of them, keys
// with their times, and what must come of it.
struct ConditionCase {
    const char* name;
    // The meaning of value and mode hangs on the kind. Tijd counts tenths of a second; Digit takes
    // a bit pattern, with 500 added for OR; AnaloogIn takes a level, with the comparison in the
    // mode: 0 to 2 wait for =, <= and =>, while 3 to 5 test the same three once and skip the step
    // if they fail.
    float kind, value, mode;
    int digitalIn, analogIn;
    double changeAt;  // 0: no change
    int changedDigital, changedAnalog;
    std::vector<std::pair<double, std::string>> keys;
    Outcome outcome;
    // Read only when the outcome is Done.
    double doneAt;  // when the action happens, give or take a clock tick
};

// AND wants the inputs equal to the pattern: 5 is met by 5, but not by 7, which has input 1 on as
// well. OR wants one of the named inputs: 505 names inputs 0 and 2, so 250 (all but those two)
// keeps waiting and 251, which adds input 0, is enough. An OR that names no input, 500, is met as
// soon as some input is off: 254 will do, 255 will not.
const ConditionCase conditionCases[] = {
    {"TIJD 0 does not wait", Tijd, 0, 0, 0, 0, 0, 0, 0, {}, Done, 0},
    {"TIJD 25 waits 2.5 seconds", Tijd, 25, 0, 0, 0, 0, 0, 0, {}, Done, 2.5},
    {"TIJD: another key goes unheeded", Tijd, 25, 0, 0, 0, 0, 0, 0, {{0.5, "a"}}, Done, 2.5},
    {"TIJD: Enter ends the wait", Tijd, 25, 0, 0, 0, 0, 0, 0, {{1.5, enter}}, Done, 1.5},
    {"TIJD: Esc ends the run", Tijd, 25, 0, 0, 0, 0, 0, 0, {{1.5, esc}}, Stopped, 0},

    {"AND 5 met by 5", Digit, 5, Wachten, 5, 0, 0, 0, 0, {}, Done, 0},
    {"AND 5 waits while 7", Digit, 5, Wachten, 7, 0, 2, 5, 0, {}, Done, 2},
    {"AND 5 waits while 4", Digit, 5, Wachten, 4, 0, 2, 5, 0, {}, Done, 2},
    {"AND waiting: Esc ends the run", Digit, 5, Wachten, 0, 0, 0, 0, 0, {{1.5, esc}}, Stopped, 0},
    {"AND Ada met", Digit, 5, Ada, 5, 0, 0, 0, 0, {}, Done, 0},
    {"AND Ada: more inputs on skips", Digit, 5, Ada, 7, 0, 0, 0, 0, {}, Skipped, 0},
    {"AND Ada: fewer inputs on skips", Digit, 5, Ada, 4, 0, 0, 0, 0, {}, Skipped, 0},

    {"OR 5 waits, then input 2", Digit, 505, Wachten, 0, 0, 2, 4, 0, {}, Done, 2},
    {"OR 5 waits through the other inputs", Digit, 505, Wachten, 250, 0, 2, 251, 0, {}, Done, 2},
    {"OR waiting: Esc ends the run", Digit, 505, Wachten, 0, 0, 0, 0, 0, {{1.5, esc}}, Stopped, 0},
    {"OR Ada: input 0 is enough", Digit, 505, Ada, 1, 0, 0, 0, 0, {}, Done, 0},
    {"OR Ada: no named input skips", Digit, 505, Ada, 250, 0, 0, 0, 0, {}, Skipped, 0},
    {"OR in an unknown mode tests once", Digit, 505, 7, 2, 0, 0, 0, 0, {}, Skipped, 0},
    {"OR in an unknown mode, met", Digit, 505, 7, 4, 0, 0, 0, 0, {}, Done, 0},
    {"OR 0 waits while all inputs are on", Digit, 500, Wachten, 255, 0, 2, 254, 0, {}, Done, 2},
    {"OR 0 Ada: all on skips", Digit, 500, Ada, 255, 0, 0, 0, 0, {}, Skipped, 0},
    {"OR 0 Ada: none on is met", Digit, 500, Ada, 0, 0, 0, 0, 0, {}, Done, 0},

    {"= 100 met by 100", AnaloogIn, 100, 0, 0, 100, 0, 0, 0, {}, Done, 0},
    {"= 100 waits while 99", AnaloogIn, 100, 0, 0, 99, 2, 0, 100, {}, Done, 2},
    {"= 100 waits while 101", AnaloogIn, 100, 0, 0, 101, 2, 0, 100, {}, Done, 2},
    {"<= 100 met by 99", AnaloogIn, 100, 1, 0, 99, 0, 0, 0, {}, Done, 0},
    {"<= 100 met by 100", AnaloogIn, 100, 1, 0, 100, 0, 0, 0, {}, Done, 0},
    {"<= 100 waits while 101", AnaloogIn, 100, 1, 0, 101, 2, 0, 100, {}, Done, 2},
    {"=> 100 met by 101", AnaloogIn, 100, 2, 0, 101, 0, 0, 0, {}, Done, 0},
    {"=> 100 met by 100", AnaloogIn, 100, 2, 0, 100, 0, 0, 0, {}, Done, 0},
    {"=> 100 waits while 99", AnaloogIn, 100, 2, 0, 99, 2, 0, 100, {}, Done, 2},
    {"analog waiting: Esc ends the run", AnaloogIn, 100, 0, 0, 0, 0, 0, 0, {{1.5, esc}}, Stopped, 0},
    {"an unknown analog mode waits for Esc", AnaloogIn, 100, 9, 0, 100, 0, 0, 0, {{1.5, esc}}, Stopped, 0},
    {"Ada = 100 met by 100", AnaloogIn, 100, 3, 0, 100, 0, 0, 0, {}, Done, 0},
    {"Ada = 100 skips at 99", AnaloogIn, 100, 3, 0, 99, 0, 0, 0, {}, Skipped, 0},
    {"Ada = 100 skips at 101", AnaloogIn, 100, 3, 0, 101, 0, 0, 0, {}, Skipped, 0},
    {"Ada <= 100 met by 99", AnaloogIn, 100, 4, 0, 99, 0, 0, 0, {}, Done, 0},
    {"Ada <= 100 met by 100", AnaloogIn, 100, 4, 0, 100, 0, 0, 0, {}, Done, 0},
    {"Ada <= 100 skips at 101", AnaloogIn, 100, 4, 0, 101, 0, 0, 0, {}, Skipped, 0},
    {"Ada => 100 met by 101", AnaloogIn, 100, 5, 0, 101, 0, 0, 0, {}, Done, 0},
    {"Ada => 100 met by 100", AnaloogIn, 100, 5, 0, 100, 0, 0, 0, {}, Done, 0},
    {"Ada => 100 skips at 99", AnaloogIn, 100, 5, 0, 99, 0, 0, 0, {}, Skipped, 0},

    {"TOETS waits for the space bar", Toets, 0, 0, 0, 0, 0, 0, 0, {{0.5, "x"}, {1.5, " "}}, Done, 1.5},
    {"TOETS: Esc ends the run", Toets, 0, 0, 0, 0, 0, 0, 0, {{1.5, esc}}, Stopped, 0},
    {"an unknown condition kind does nothing", 11, 5, 5, 0, 0, 0, 0, 0, {}, Done, 0},
};

// GoogleTest finds this through the namespace of the type and prints the name of a failing row
// instead of its raw bytes.
void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }

class ConditionTest : public testing::TestWithParam<ConditionCase> {};

TEST_P(ConditionTest, DoesSkipsOrStops) {
    const ConditionCase& c = GetParam();
    RunRig rig;
    rig.w.program.step(1) = condition(c.kind, c.value, c.mode, DigitaalUit, 1);
    rig.w.program.step(2) = action(DigitaalUit, 2);
    // Set before the run starts, so that the first test of the condition already sees these
    // inputs.
    rig.card.setInputs(uint8_t(c.digitalIn), uint8_t(c.analogIn));
    // The rows have either a change of inputs or keys, not both, so adding the change first does
    // not upset the order of the events.
    if (c.changeAt > 0) rig.inputsAt(c.changeAt, c.changedDigital, c.changedAnalog);
    for (const auto& [t, key] : c.keys) rig.keyAt(t, key);
    rig.run();

    // The closing 0 is the card being switched off. A stopped run has nothing but that 0, since
    // Esc during step 1 keeps step 2 from being done as well.
    const std::vector<int> expected = c.outcome == Done      ? std::vector<int>{1, 2, 0}
                                      : c.outcome == Skipped ? std::vector<int>{2, 0}
                                                             : std::vector<int>{0};
    EXPECT_EQ(rig.digitalWrites(), expected);
    const std::vector<Write> writes = rig.writes();
    // Stops the test here, as front() on an empty list is undefined.
    ASSERT_FALSE(writes.empty());
    // The first write is the action of step 1 only in this case; after a skip it comes from step
    // 2, and after Esc from the switching off.
    if (c.outcome == Done) {
        // A wait ends on a clock tick, 18.2 of them a second.
        EXPECT_GE(writes.front().at, c.doneAt - 0.06);
        // One tick is 1/18.2, about 0.055 seconds. A wait may end that much early, hence the 0.06
        // above; the room on the late side is wider.
        EXPECT_LT(writes.front().at, c.doneAt + 0.2);
    }
}

INSTANTIATE_TEST_SUITE_P(Runner, ConditionTest, testing::ValuesIn(conditionCases),
                         [](const testing::TestParamInfo<ConditionCase>& info) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores. The index keeps rows apart that become alike: "<= 100
                             // met by 100" and "=> 100 met by 100" both turn into
                             // "___100_met_by_100".
                             std::string name = std::to_string(info.index) + "_";
                             // The cast keeps isalnum defined for characters that are negative as
                             // a plain char.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// ---------------------------------------------------------------------------

TEST(Runner, OrStepsWatchOnlyTheirOwnPattern) {
    RunRig rig;
    // 501 names input 0 and 502 names input 1. Input 0 is on from the start, so step 1 is done at
    // once; step 2 must ignore it and wait until the inputs become 2 at two seconds.
    rig.w.program.step(1) = condition(Digit, 501, Wachten, DigitaalUit, 1);
    rig.w.program.step(2) = condition(Digit, 502, Wachten, DigitaalUit, 2);
    rig.card.setInputs(1, 0);
    rig.inputsAt(2, 2, 0);
    rig.run();
    const std::vector<Write> writes = rig.writes();
    // Checked first, because the lines below index the list. The analog port is written only at
    // the switching off, so the first two writes are those of the two steps.
    ASSERT_EQ(rig.digitalWrites(), (std::vector<int>{1, 2, 0}));
    EXPECT_LT(writes[0].at, 0.5);
    EXPECT_GE(writes[1].at, 2.0);
}

TEST(Runner, CounterLoopsUntilVergelijkJumps) {
    RunRig rig;
    // Each round adds 1 to the counter and 10 to the digital outputs. Step 2 compares the counter
    // with 3 and otherwise goes back to step 1: rounds with counter 1 and 2 go back, the third
    // jumps to step 4. Step 3 stays empty and would end the run if it were reached.
    rig.w.program.step(1) = raise(1, 10, 0);
    rig.w.program.step(2) = condition(Vergelijk, 3, 4, GaNaar, 1);
    rig.w.program.step(4) = action(DigitaalUit, 200);
    rig.run();
    // The jump's own action (back to step 1) is not done after the third round.
    EXPECT_EQ(rig.digitalWrites(), (std::vector<int>{10, 20, 30, 200, 0}));
    // The last step done was 4, and the counter that stood at 3 is back at 0 after the jump.
    EXPECT_EQ(rig.textAt(17, 22, 3), "  4");
    EXPECT_EQ(rig.textAt(19, 22, 3), "  0");
}

TEST(Runner, VergelijkWithZeroJumpsAtOnce) {
    RunRig rig;
    // The counter starts at 0, so the comparison is met on the first pass. The step's own action
    // and step 2 are both passed over, and 3 is the only value written before the switching off.
    rig.w.program.step(1) = condition(Vergelijk, 0, 3, DigitaalUit, 1);
    rig.w.program.step(2) = action(DigitaalUit, 2);
    rig.w.program.step(3) = action(DigitaalUit, 3);
    rig.run();
    EXPECT_EQ(rig.digitalWrites(), (std::vector<int>{3, 0}));
}

TEST(Runner, VerhoogKeepsTheOutputsWithinAByte) {
    RunRig rig;
    rig.w.program.step(1) = action(DigitaalUit, 250);
    rig.w.program.step(2) = action(AnaloogUit, 5);
    // Sums are held between 0 and 255: 250 + 10 gives 255 and 5 - 10 gives 0. The next step starts
    // from those held values, so 255 - 300 gives 0 and 0 + 300 gives 255.
    rig.w.program.step(3) = raise(1, 10, -10);
    rig.w.program.step(4) = raise(1, -300, 300);
    rig.w.program.step(5) = raise(2, 0, 0);  // no increments: nothing written
    rig.run();
    std::vector<std::pair<int, int>> got;
    for (const Write& x : rig.writes()) got.emplace_back(x.port, x.value);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{
                       {768, 250}, {769, 5}, {768, 255}, {769, 0}, {768, 0}, {769, 255}, {768, 0}, {769, 0}}));
    // The end screen is from before the switching off and so still shows the outputs of step 4,
    // with the analog 255 as 2.55 volt. The counter reads 4: 1 + 1 + 2, as step 5 counts although
    // it writes nothing.
    EXPECT_EQ(rig.textAt(6, 7, 4), "2.55");
    EXPECT_EQ(rig.textAt(6, 26, 3), "  0");
    EXPECT_EQ(rig.textAt(19, 22, 3), "  4");
    EXPECT_EQ(rig.textAt(13, 20, 41), "DE WAARDE VAN TELLER MET 1 VERHOOGD.     ");
}

// Jumps to step 0, to an empty step, or to a step number no step has (from a
// file no editor wrote) end the run there.
TEST(Runner, JumpsOutOfTheProgramEndTheRun) {
    // 50 is a proper number whose step is empty. 2.5 lies between two steps, and 1e30 is too large
    // for an int, so it has to be turned away before it is converted to one.
    for (float target : {0.f, 50.f, 101.f, 150.f, -3.f, 2.5f, 1e30f}) {
        SCOPED_TRACE(target);
        // A new rig for each target, since the trace and the events of a run stay in the rig.
        RunRig rig;
        rig.w.program.step(1) = action(DigitaalUit, 1);
        rig.w.program.step(2) = action(GaNaar, target);
        rig.w.program.step(3) = action(DigitaalUit, 3);
        rig.run();
        EXPECT_EQ(rig.digitalWrites(), (std::vector<int>{1, 0}));
    }
    RunRig rig;
    // The same rule for the jump of a comparison: counter 0 is met at once, step 1000 does not
    // exist, and the step's own action is not done either.
    rig.w.program.step(1) = condition(Vergelijk, 0, 1000, DigitaalUit, 1);
    rig.run();
    EXPECT_EQ(rig.digitalWrites(), (std::vector<int>{0}));
}

TEST(Runner, OutputsStayAfterEscUntilTheClosingClick) {
    RunRig rig;
    // Set on the device directly, so it leaves no line in the trace.
    rig.cardDevice.digitalOut = 99;  // left by an earlier screen: the run does not reset it
    rig.w.program.step(1) = condition(Tijd, 50, 0, DigitaalUit, 1);
    rig.w.program.step(2) = action(DigitaalUit, 2);
    rig.keyAt(1.5, esc);
    rig.backend.clickAt = 4;
    // Looks between Esc at 1.5 and the click at 4, while the closing message is waiting.
    rig.at(3.9, [&](platform::Host&) { EXPECT_EQ(rig.cardDevice.digitalOut, 99); });
    rig.run();
    const std::vector<Write> writes = rig.writes();
    // Just the switching off of both ports; neither step got to write.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].port, 768);
    EXPECT_EQ(writes[1].port, 769);
    EXPECT_GE(writes[0].at, 4.0);
    EXPECT_EQ(rig.cardDevice.digitalOut, 0);
}

TEST(Runner, RefreshShowsTheInputsDuringTheSpaceWait) {
    RunRig rig;
    rig.w.program.step(1) = condition(Toets, 0, 0, DigitaalUit, 1);
    rig.w.program.step(2) = action(DigitaalUit, 2);
    // The refresh reads the inputs and one key once a second: 42 appears during the wait.
    rig.inputsAt(1.2, 42, 255);
    // At 2.6 more than a second has passed since the inputs changed, so a refresh has come by. The
    // cells count from 0: (5, 66) is row 6, column 67, where 42 stands right-aligned in three
    // places, and 255 appears as 2.55 from column 48.
    rig.at(2.6, [&](platform::Host& h) {
        EXPECT_EQ(h.screen().cell(5, 66).ch, ' ');
        EXPECT_EQ(h.screen().cell(5, 67).ch, '4');
        EXPECT_EQ(h.screen().cell(5, 68).ch, '2');
        EXPECT_EQ(h.screen().cell(5, 47).ch, '2');
        EXPECT_EQ(h.screen().cell(5, 49).ch, '5');
        // Ends the wait of step 1. Without this key the run would go on until the timeline breaks
        // it off at 900 seconds.
        h.pushKey(" ");
    });
    rig.run();
    EXPECT_EQ(rig.digitalWrites(), (std::vector<int>{1, 2, 0}));
}

// ---------------------------------------------------------------------------
// The status screen, as the frame rows read in code page 437.

std::string cp437(std::string_view utf8) {
    static const std::map<std::string, char> boxes = {
        {"╔", '\xC9'}, {"═", '\xCD'}, {"╗", '\xBB'}, {"║", '\xBA'}, {"╚", '\xC8'}, {"╝", '\xBC'},
        {"╠", '\xCC'}, {"╣", '\xB9'}, {"╟", '\xC7'}, {"╢", '\xB6'}, {"─", '\xC4'}, {"╥", '\xD2'},
        {"╫", '\xD7'}, {"╩", '\xCA'}, {"╤", '\xD1'}, {"╪", '\xD8'}, {"╧", '\xCF'}, {"│", '\xB3'},
    };
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out += utf8[i++];
            continue;
        }
        const std::string piece(utf8.substr(i, 3));
        // at() throws for a character that is not in the table, so a slip in a frame text shows up
        // instead of being compared wrongly.
        out += boxes.at(piece);
        i += 3;
    }
    return out;
}

TEST(Runner, EmptyProgramShowsTheStatusScreenAndEnds) {
    RunRig rig;
    // Such a step counts as empty: the run ends there without the 2.5 second wait, and the
    // condition row of the frame stays blank.
    rig.w.program.step(1) = condition(Tijd, 25, 0, 0, 0);  // a condition without an action
    rig.run();

    const std::vector<std::pair<int, std::string>> frame = {
        {1, "╔═════════════════════════════════════╗  ╔═════════════════════════════════════╗"},
        {2, "║     Waarde op de UITgangen.         ║  ║     Waarde op de INgangen.          ║"},
        {3, "╟──────────────────╥──────────────────╢  ╟──────────────────╥──────────────────╢"},
        {4, "║     ANALOOG      ║     DIGITAAL     ║  ║     ANALOOG      ║     DIGITAAL     ║"},
        {5, "╟──────────────────╫──────────────────╢  ╟──────────────────╫──────────────────╢"},
        {6, "║     0.00 volt.   ║       0          ║  ║     0.00 volt.   ║       0          ║"},
        {7, "╚══════════════════╩══════════════════╝  ╚══════════════════╩══════════════════╝"},
        {10, "╔══════════════╤══════════════════════════════════════════════════╤════════════╗"},
        {11, "║ Voorwaarde   │                                                  │            ║"},
        {12, "╠══════════════╪══════════════════════════════════════════════════╪════════════╣"},
        {13, "║ Uitvoer      │                                                  │            ║"},
        {14, "╚══════════════╧══════════════════════════════════════════════════╧════════════╝"},
        {16, "╔══════════════╤════════════╗"},
        {17, "║ Stap nummer  │      1     ║"},
        {18, "╠══════════════╪════════════╣"},
        {19, "║ Waarde teller│      0     ║"},
        {20, "╚══════════════╧════════════╝"},
        {21, "                                       <Esc> = stoppen."},
        {22, "                                       <Enter> = einde wachttijd"},
    };
    for (const auto& [row, text] : frame) {
        // The length in columns is known only after the conversion; the UTF-8 text is longer.
        const std::string bytes = cp437(text);
        EXPECT_EQ(rig.textAt(row, 1, bytes.size()), bytes) << "row " << row;
    }
    EXPECT_EQ(rig.textAt(25, 30, 44), "Druk op de SPATIE-balk voor het hoofdmenu...");
    EXPECT_EQ(rig.colourAt(25, 30), 31);
    EXPECT_EQ(rig.colourAt(1, 1), 3);
    EXPECT_EQ(rig.colourAt(7, 80), 3);
    EXPECT_EQ(rig.colourAt(10, 1), 14);
    EXPECT_EQ(rig.colourAt(16, 1), 10);
    EXPECT_EQ(rig.colourAt(21, 40), 11);
    EXPECT_EQ(rig.colourAt(6, 7), 10);

    // Back in the graphics mode with a cleared screen, the card switched off.
    const platform::Framebuffer& fb = rig.host.screen();
    EXPECT_EQ(fb.mode, platform::Mode::Graphics);
    EXPECT_EQ(std::count(fb.pixels.begin(), fb.pixels.end(), 0), long(fb.pixels.size()));
    // The lines are formatted again without their times, so that the order of events can be
    // compared exactly.
    std::vector<std::string> events;
    for (const std::string& line : rig.timedTrace)
        events.push_back(platform::formatTraceEvent(*platform::parseTraceLine(line)));
    EXPECT_EQ(events, (std::vector<std::string>{"mode text", "run", "tone 500 1", "tone 2000 1", "out 768 0",
                                                "out 769 0", "mode text", "mode graphics"}));
}

TEST(Runner, StepTextsAndValuesShowWhatIsDone) {
    RunRig rig;
    // Each step leaves its own mark. Steps 1 and 2 are met by the inputs 4 and 37 and set the two
    // outputs in row 6, while the texts in rows 11 and 13 are those of step 3, which wrote over
    // the earlier ones. The blanks at the end of the texts are part of the check.
    rig.w.program.step(1) = condition(Digit, 505, Wachten, AnaloogUit, 128);
    rig.w.program.step(2) = condition(AnaloogIn, 100, 4, DigitaalUit, 7);
    Step robot = condition(Tijd, 0, 0, Robotarm, 0);
    robot.robotProgramName = "ARM";
    rig.w.program.step(3) = robot;
    rig.card.setInputs(4, 37);
    rig.run();
    EXPECT_EQ(rig.textAt(6, 7, 4), "1.28");
    EXPECT_EQ(rig.textAt(6, 26, 3), "  7");
    EXPECT_EQ(rig.textAt(6, 48, 4), "0.37");
    EXPECT_EQ(rig.textAt(6, 67, 3), "  4");
    EXPECT_EQ(rig.textAt(11, 20, 39), "WACHTEN. AANTAL SECONDEN IS ===>       ");
    EXPECT_EQ(rig.textAt(11, 74, 4), " 0.0");
    EXPECT_EQ(rig.textAt(13, 20, 35), "UITVOEREN ROBOTPROGRAMMA : ARM     ");
    EXPECT_EQ(rig.textAt(17, 22, 3), "  3");
}

TEST(Runner, ConditionLinesOfTheWaits) {
    struct Case {
        Step step;
        std::string text;   // from row 11, column 20
        std::string value;  // from row 11, column 74
        // The columns of row 11 that must be white, counted from 1; a length of 0 leaves the
        // colours unchecked.
        int whiteFrom = 0, whiteLength = 0;
    };
    // The value is shown as the user knows it: 503 without its 500, and 12 tenths as 1.2. Inputs 5
    // and 90 meet the first four at once, and the comparison finds counter 0 instead of 5 and does
    // its action, so that each run ends with row 11 still showing step 1.
    const std::vector<Case> cases = {
        {condition(Digit, 5, Ada, DigitaalUit, 1), "WACHTEN OP SCHAKELSTAND DIGITAAL  AND. ", "  5 ", 52, 7},
        {condition(Digit, 503, Ada, DigitaalUit, 1), "WACHTEN OP SCHAKELSTAND DIGITAAL  OR. ", "  3 ", 52, 6},
        {condition(AnaloogIn, 90, 4, DigitaalUit, 1), "WACHTEN OP WAARDE ANALOOG IN.     <=   ", " 90 ", 53, 6},
        {condition(AnaloogIn, 90, 2, DigitaalUit, 1), "WACHTEN OP WAARDE ANALOOG IN.     =>   ", " 90 ", 53, 6},
        {condition(Vergelijk, 5, 1, DigitaalUit, 1), "VERGELIJK DE WAARDE VAN TELLER.        ", "    "},
        {condition(Tijd, 12, 0, DigitaalUit, 1), "WACHTEN. AANTAL SECONDEN IS ===>       ", " 1.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RunRig rig;
        rig.w.program.step(1) = c.step;
        rig.card.setInputs(5, 90);  // every condition here is met
        rig.run();
        EXPECT_EQ(rig.textAt(11, 20, c.text.size()), c.text);
        EXPECT_EQ(rig.textAt(11, 74, 4), c.value);
        EXPECT_EQ(rig.textAt(13, 20, 41), "WAARDE OP DE UITGANG DIGITAAL ===>       ");
        for (int i = 0; i < c.whiteLength; ++i) EXPECT_EQ(rig.colourAt(11, c.whiteFrom + i), 15);
        if (c.whiteLength) {
            // The column before it is still 10, so the white begins exactly where the case says.
            EXPECT_EQ(rig.colourAt(11, c.whiteFrom - 1), 10);
        }
    }
}

TEST(Runner, TijdCountsDownInItsBoxAndClearsIt) {
    RunRig rig;
    rig.w.program.step(1) = condition(Tijd, 30, 0, DigitaalUit, 1);
    // Looks at the live screen in the middle of the wait, as the box is gone by the closing click.
    // Of 3 seconds about 2.0 are left; the margin of 0.1 covers a clock tick.
    rig.at(1.0, [&](platform::Host& h) {
        auto text = [&](int row, int col, int n) {
            std::string s;
            for (int i = 0; i < n; ++i) s += char(h.screen().cell(row - 1, col - 1 + i).ch);
            return s;
        };
        EXPECT_EQ(text(19, 70, 8), "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
        const std::string middle = text(20, 70, 8);
        // The row is a border and a blank, four places for the number, then a blank and a border:
        // eight columns, 70 to 77.
        EXPECT_EQ(middle.substr(0, 2), "\xBA ");
        EXPECT_EQ(middle.substr(6), " \xBA");
        const double left = std::atof(middle.substr(2, 4).c_str());
        EXPECT_GE(left, 1.9);
        EXPECT_LE(left, 2.1);
        EXPECT_EQ(text(21, 70, 8), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
    });
    rig.run();
    for (int row = 19; row <= 21; ++row) EXPECT_EQ(rig.textAt(row, 70, 8), "        ");
}

// The clock passes midnight without starting again: a wait across it ends.
TEST(Runner, TijdAcrossMidnightEnds) {
    RunRig rig;
    // One second before midnight. The 2.5 second wait ends at 86401.5, which a clock that fell
    // back to 0 at midnight would not reach.
    rig.backend.day = 86400 - 1;
    rig.w.program.step(1) = condition(Tijd, 25, 0, DigitaalUit, 1);
    rig.run();
    ASSERT_EQ(rig.digitalWrites(), (std::vector<int>{1, 0}));
    EXPECT_LT(rig.writes().front().at, 2.7);
}

// The typical first program under the script player: 2.5 seconds, then 10 on
// the digital outputs; the card is switched off at the closing click.
TEST(Runner, TypicalProgramUnderTheScriptPlayer) {
    TestRig rig;
    rig.w.settings.digitalPort = digitalPort;
    rig.w.settings.analogPort = analogPort;
    rig.w.settings.attentionSignal = 1;
    rig.w.settings.driveChoice = 3;
    rig.w.drive.startPath = "C:\\";
    rig.w.program.step(1) = condition(Tijd, 25, 0, DigitaalUit, 10);
    // The script waits past the 2.5 seconds, checks the closing message at row 25, column 30, and
    // clicks; the last second leaves the program time to finish.
    rig.run("wait 4\nexpect 25 30 Druk op de SPATIE-balk voor het hoofdmenu...\nclick\nwait 1\n", runProgram);

    std::vector<std::pair<double, std::string>> outs;
    for (const platform::TraceEvent& e : rig.traced("out")) outs.emplace_back(e.time, platform::formatTraceEvent(e));
    ASSERT_EQ(outs.size(), 3u);
    EXPECT_EQ(outs[0].second, "out 768 10");
    EXPECT_GE(outs[0].first, 2.5 - 0.06);
    EXPECT_LT(outs[0].first, 2.5 + 0.06);
    EXPECT_EQ(outs[1].second, "out 768 0");
    EXPECT_EQ(outs[2].second, "out 769 0");
    // The outputs keep their 10 until the click, which comes after the four seconds of waiting.
    EXPECT_GE(outs[1].first, 4.0);
    EXPECT_EQ(rig.host.screen().mode, platform::Mode::Graphics);
}

// A run that ends from below (a fatal error in a step) leaves no
// once-a-second event behind: the report that follows waits for its key and
// gets it, where the run's input refresh would have eaten it.
TEST(Runner, ARunThatUnwindsLeavesTheOnceASecondEventOff) {
    RunRig rig;
    rig.w.program.step(1) = condition(Tijd, 50, 0, DigitaalUit, 1);
    // Thrown while step 1 still has 3.5 seconds to wait, so it passes up through the host and the
    // runner.
    rig.at(1.5, [](platform::Host&) { throw platform::FatalError("the disk went away"); });
    rig.keyAt(3, "x");
    EXPECT_THROW(rig.run(), platform::FatalError);

    // The pause may last 10 seconds, but the key at 3 ends it: a time below 3.1 shows that the key
    // woke it, and the read after it shows that the key was still there.
    rig.host.pause(10);
    EXPECT_EQ(rig.host.readKey(), "x");
    EXPECT_LT(rig.backend.time, 3.1);
}

}  // namespace
