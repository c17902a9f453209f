// The step-by-step editor with the real pictures, driven by scripts: clicks
// on the panels and kind columns, the keys, paging and the direct output.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "program/step_editor.h"
#include "shell/startup.h"
#include "test_rig.h"

namespace {

// A position in screen pixels, the same units as pixel(); text() works in rows and columns of
// characters instead.
struct Click {
    int x, y;
};

// Turns {185, 70} into the three script lines "point 185 70", "click" and "wait 0.05". The result
// ends in a line break, so it can be joined to other script text; an empty list gives an empty
// string.
std::string clicks(const std::vector<Click>& at) {
    std::string script;
    for (const Click& c : at)
        script += "point " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nclick\nwait 0.05\n";
    return script;
}

// One start-up and one editor session on a rig of its own, so nothing carries over between cases.
// A test fills in `step` first, calls run(), then reads the step, the screen and the traced
// events. Settings, drive, program name and current step are set in `before`, which runs after
// startUp.
struct EditorRig {
    TestRig rig;
    // Refers into the rig above, so it has to stay declared after it: members are initialised in
    // order of declaration. Tests that set no currentStep count on the editor opening on step 1.
    Step& step = rig.w.program.step(1);

    EditorRig() { rig.copyStartFiles(); }

    // Start-up (its title box closed), `before`, then the editor over the
    // script; at its end the arrow is moved off every text it could cover.
    // -1 when the editor returned, 0 when it still waits.
    int run(const std::string& script, const std::function<void(World&)>& before = {}) {
        // The script has to end in a line break, or the closing "point" joins its last line: "type
        // v" would become "type vpoint 290 173". The same resting place for the arrow also lets
        // tests compare whole screens of two rigs.
        return rig.run("key Enter\n" + script + "point 290 173\n", [&](World& w) {
            startUp(w);
            if (before) before(w);
            // Drops what start-up and `before` recorded, so events() holds just what the editor
            // did. Tests that count outputs or compare the whole list of mode changes depend on
            // this.
            rig.trace.clear();
            runStepEditor(w);
        });
    }
    std::string text(int row, int col, int count) { return rig.textAt(row, col, count); }
    // The tests here read 3 as a lit lamp, a marked box or an inverted cell, and 0 as the dark or
    // unmarked state.
    int pixel(int x, int y) { return rig.host.screen().pixel(x, y); }
    // Entries such as "out 768 254", in the order they were made; the last number is the value
    // sent.
    std::vector<std::string> outs() { return rig.events("out"); }
};

// --- condition panels --------------------------------------------------------------

struct ConditionCase {
    const char* name;
    // What value and mode mean depends on the kind. Tijd counts tenths: 985 is 98.5. Digit is the
    // lamp pattern plus 500 while OR is on: lamps 0 and 1 give 1 + 2 = 3, with OR 503, and lamp 2
    // makes it 507. Vergelijk keeps the counter in value and the target in mode. For AnaloogIn one
    // mode number holds two choices: the mode button moves it by 3 (1 to 4, 5 to 2), the operator
    // button steps 4 to 5 to 3.
    float kind, value, mode;
    std::vector<Click> at;
    float wantValue, wantMode;
    int row, col;
    // Its length decides how many characters are read from the screen, so blanks count. "ADA    "
    // is as wide as "Wachten" and shows that the longer word is gone.
    const char* shown;
};

// The panel's buttons: TIJD whole seconds plus (185,70), minus (215,70),
// tenths plus (185,50), minus (215,50). ANALOOG IN: mode (150,28), operator
// (190,28), value -10 (120,66) ... +10 (215,66). VERGELIJK: target +10/-10
// (120,38)/(150,38), +1/-1 (120,70)/(150,70); counter +10 (185,38), +1 (185,70).
const std::vector<ConditionCase> conditionCases = {
    {"whole seconds reach 99.5", Tijd, 985, 0, {{185, 70}}, 995, 0, 5, 24, "99.5"},
    {"no plus from 99.5", Tijd, 995, 0, {{185, 70}, {185, 50}}, 995, 0, 5, 24, "99.5"},
    {"no whole minus from 0.5", Tijd, 5, 0, {{215, 70}}, 5, 0, 5, 24, " 0.5"},
    {"tenths minus from 0.5", Tijd, 5, 0, {{215, 50}}, 4, 0, 5, 24, " 0.4"},
    {"the split changes nothing", Tijd, 25, 0, {{202, 70}, {202, 50}}, 25, 0, 5, 24, " 2.5"},
    {"OR on with lamps 0 and 1", Digit, 3, 0, {{192, 75}}, 503, 0, 7, 2, "DIGIT OR"},
    {"OR and back to AND", Digit, 3, 0, {{192, 75}, {192, 66}}, 3, 0, 7, 2, "DIGIT AND"},
    {"a lamp while OR is on", Digit, 503, 0, {{193, 35}}, 507, 0, 9, 2, "   7"},
    {"a lamp column edge", Digit, 3, 0, {{121, 35}, {217, 35}}, 3, 0, 9, 2, "   3"},
    {"lamps 7 and 0 off", Digit, 129, 0, {{113, 35}, {225, 35}}, 0, 0, 9, 2, "   0"},
    {"ADA, help off", Digit, 0, 0, {{112, 75}}, 0, Ada, 7, 2, "DIGIT AND"},
    {"operator <= to =>", AnaloogIn, 0, 4, {{190, 28}}, 0, 5, 4, 27, "=>"},
    {"operator => to =", AnaloogIn, 0, 4, {{190, 28}, {190, 28}}, 0, 3, 4, 27, "= "},
    {"mode from ADA =>", AnaloogIn, 0, 5, {{150, 28}}, 0, 2, 4, 15, "Wachten"},
    {"mode to ADA", AnaloogIn, 0, 1, {{150, 28}}, 0, 4, 4, 15, "ADA    "},
    {"between mode and operator", AnaloogIn, 0, 1, {{175, 28}}, 0, 1, 4, 27, "<="},
    {"value 5 minus 10", AnaloogIn, 5, 0, {{120, 66}}, 0, 0, 6, 25, "  0"},
    {"value 250 plus 10", AnaloogIn, 250, 0, {{215, 66}}, 255, 0, 6, 25, "255"},
    {"value minus 1", AnaloogIn, 100, 0, {{150, 66}}, 99, 0, 6, 25, " 99"},
    {"target 10 minus 10", Vergelijk, 0, 10, {{150, 38}}, 0, 0, 7, 18, " 0"},
    {"target 1 not lowered", Vergelijk, 0, 1, {{150, 70}}, 0, 1, 7, 18, " 1"},
    {"target 95 plus 10", Vergelijk, 0, 95, {{120, 38}}, 0, 95, 7, 18, "95"},
    {"counter 250 not by 10", Vergelijk, 250, 0, {{185, 38}}, 250, 0, 7, 26, "250"},
    {"counter 250 by 1 to 255",
     Vergelijk,
     250,
     0,
     {{185, 70}, {185, 70}, {185, 70}, {185, 70}, {185, 70}, {185, 70}},
     255,
     0,
     7,
     26,
     "255"},
    {"counter 1 not lowered by 1", Vergelijk, 1, 0, {{215, 70}}, 1, 0, 7, 26, "  1"},
};

// The rows pin two ways of meeting a limit. AnaloogIn stops at the end of its range: 250 plus 10
// gives 255, 5 minus 10 gives 0. Tijd and Vergelijk refuse a press that would overshoot: counter
// 250 stays 250 on plus 10, while plus 1 reaches 255 in five clicks and the sixth does nothing.
TEST(StepEditor, ConditionPanelButtons) {
    for (const ConditionCase& c : conditionCases) {
        SCOPED_TRACE(c.name);
        EditorRig e;
        e.step.conditionKind = c.kind, e.step.conditionValue = c.value, e.step.conditionMode = c.mode;
        // With help on, the click on ADA would open the help page, see AdaHelpPage.
        e.run(clicks(c.at), [](World& w) { w.settings.rightButtonHelp = 0; });
        // Exact comparison works for these floats, as they are all small whole numbers.
        EXPECT_EQ(e.step.conditionValue, c.wantValue);
        EXPECT_EQ(e.step.conditionMode, c.wantMode);
        EXPECT_EQ(e.text(c.row, c.col, int(std::string(c.shown).size())), c.shown);
    }
}

TEST(StepEditor, DigitPatternIsTheLampsOnTheScreen) {
    EditorRig e;
    e.step.conditionKind = Digit, e.step.conditionValue = 0;
    // Lamps of inputs 7 and 1 on, then 7 off again.
    e.run(clicks({{113, 35}, {209, 35}, {113, 35}}));
    EXPECT_EQ(e.step.conditionValue, 2);
    // The lamp of input n starts at x = 112 + 16 * (7 - n), so this is input 1 and the next line
    // input 7. Input 1 alone is bit value 2.
    EXPECT_EQ(e.pixel(112 + 16 * 6, 30), 3);
    EXPECT_EQ(e.pixel(112, 30), 0);
    EXPECT_EQ(e.text(9, 2, 4), "   2");
}

TEST(StepEditor, ChoosingAKindStartsFromZero) {
    EditorRig e;
    // Nonzero leftovers of another kind, so that a value or mode which is not cleared shows up.
    e.step.conditionKind = Vergelijk, e.step.conditionValue = 12, e.step.conditionMode = 5;
    e.run("type t\n");
    EXPECT_EQ(e.step.conditionKind, Tijd);
    EXPECT_EQ(e.step.conditionValue, 0);
    EXPECT_EQ(e.step.conditionMode, 0);
    EXPECT_EQ(e.text(5, 24, 4), " 0.0");
    // The blanks matter: VERGELIJK is nine letters long and has to be overwritten completely.
    EXPECT_EQ(e.text(7, 2, 9), "TIJD     ");
    // The TIJD cell is inverted, the VERGELIJK cell no longer.
    EXPECT_EQ(e.pixel(316, 30), 3);
    EXPECT_EQ(e.pixel(316, 81), 0);
}

// At y 45 and y 130 a cell is split in two, and x 250 or 280 picks the half. Every case starts
// from an empty step, so the zero in the other column also proves that a click sets just one of
// the two kinds.
TEST(StepEditor, KindColumnsByPosition) {
    struct Case {
        Click at;
        float condition, action;
    };
    const std::vector<Case> cases = {
        {{250, 30}, Tijd, 0},         {{250, 45}, Digit, 0},       {{280, 45}, AnaloogIn, 0},
        {{250, 60}, Toets, 0},        {{250, 75}, Vergelijk, 0},   {{250, 115}, 0, GaNaar},
        {{250, 130}, 0, DigitaalUit}, {{280, 130}, 0, AnaloogUit}, {{250, 150}, 0, Verhoog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        EditorRig e;
        e.run(clicks({c.at}));
        EXPECT_EQ(e.step.conditionKind, c.condition);
        EXPECT_EQ(e.step.actionKind, c.action);
    }
}

// The A/D/A page shows only with help on, and the editor comes back as it was.
TEST(StepEditor, AdaHelpPage) {
    EditorRig off, on;
    off.step.conditionKind = on.step.conditionKind = Digit;
    off.run(clicks({{112, 75}}), [](World& w) { w.settings.rightButtonHelp = 0; });
    // The page needs a second click to go away; that click must not change the step, which still
    // ends in Ada.
    on.run(clicks({{112, 75}, {112, 75}}), [](World& w) { w.settings.rightButtonHelp = 1; });
    EXPECT_EQ(off.rig.events("mode"), std::vector<std::string>{});
    EXPECT_EQ(on.rig.events("mode"), (std::vector<std::string>{"mode text", "mode graphics"}));
    EXPECT_EQ(on.step.conditionMode, Ada);
    // The help page goes through text mode, so the editor has to bring back the whole screen, not
    // just the panel that was clicked.
    EXPECT_EQ(on.rig.host.screen().pixels, off.rig.host.screen().pixels);
}

// --- action panels -------------------------------------------------------------------

struct ActionCase {
    const char* name;
    float kind, value;
    int16_t counter, digital, analog;
    // A script instead of a list of clicks, because the last row types a key: "." chooses
    // VERHOOG.. and keeps the increments the step already holds.
    std::string script;
    float wantValue;
    // The analog increment has no wanted value here; the last row checks it by the "+45" on the
    // screen, and IncrementMarkFollowsTheChoice checks it in the step.
    int16_t wantCounter, wantDigital;
    int row, col;
    const char* shown;
};

// GA NAAR plus (185,155), minus (215,155). ANALOOG UIT and the increments:
// -10 (120,160), -1 (150,160), +1 (185,160), +10 (215,160); the increments
// are chosen at (120,125), (160,125), (210,125).
const std::vector<ActionCase> actionCases = {
    {"a new jump's first plus", GaNaar, 0, 0, 0, 0, clicks({{185, 155}}), 1, 0, 0, 17, 25, " 1"},
    {"jump 1 not lowered", GaNaar, 1, 0, 0, 0, clicks({{215, 155}}), 1, 0, 0, 17, 25, " 1"},
    {"jump 99 not raised", GaNaar, 99, 0, 0, 0, clicks({{185, 155}}), 99, 0, 0, 17, 25, "99"},
    {"analog 250 plus 10", AnaloogUit, 250, 0, 0, 0, clicks({{215, 160}}), 255, 0, 0, 17, 25, "255"},
    {"analog 3 minus 10", AnaloogUit, 3, 0, 0, 0, clicks({{120, 160}}), 0, 0, 0, 17, 25, "  0"},
    {"TELLER 9 not raised", Verhoog, 0, 9, 0, 0, clicks({{185, 160}}), 0, 9, 0, 17, 15, "+9"},
    {"TELLER has no outer buttons", Verhoog, 0, 2, 0, 0, clicks({{120, 160}, {215, 160}}), 0, 2, 0, 17, 15, "+2"},
    {"TELLER minus at x 135", Verhoog, 0, -8, 0, 0, clicks({{135, 160}, {135, 160}}), 0, -9, 0, 17, 15, "-9"},
    {"digital -95 not by 10", Verhoog, 0, 0, -95, 0, clicks({{160, 125}, {120, 160}}), 0, 0, -95, 17, 20, "-95"},
    {"digital -95 minus 1", Verhoog, 0, 0, -95, 0, clicks({{160, 125}, {150, 160}}), 0, 0, -96, 17, 20, "-96"},
    {"digital 89 plus 10", Verhoog, 0, 0, 89, 0, clicks({{160, 125}, {215, 160}, {215, 160}}), 0, 0, 99, 17, 20, "+99"},
    {"the increments a step holds", 0, 0, 3, -20, 45, "type .\n", 0, 3, -20, 17, 26, "+45"},
};

// AnaloogUit stops at its limits (250 plus 10 gives 255, 3 minus 10 gives 0), but an increment
// refuses a press that goes too far: -95 stays on minus 10 and still goes to -96 on minus 1. From
// 89 the first plus 10 gives 99 and the second does nothing.
TEST(StepEditor, ActionPanelButtons) {
    for (const ActionCase& c : actionCases) {
        SCOPED_TRACE(c.name);
        EditorRig e;
        e.step.actionKind = c.kind, e.step.actionValue = c.value;
        e.step.counterIncrement = c.counter, e.step.digitalIncrement = c.digital, e.step.analogIncrement = c.analog;
        e.run(c.script);
        EXPECT_EQ(e.step.actionValue, c.wantValue);
        EXPECT_EQ(e.step.counterIncrement, c.wantCounter);
        EXPECT_EQ(e.step.digitalIncrement, c.wantDigital);
        EXPECT_EQ(e.text(c.row, c.col, int(std::string(c.shown).size())), c.shown);
    }
}

// Until another increment is chosen the buttons work on TELLER, which the TELLER rows above rely
// on. The first click here moves the choice to the third, so plus 10 must land in the analog
// increment.
TEST(StepEditor, IncrementMarkFollowsTheChoice) {
    EditorRig e;
    e.step.actionKind = Verhoog;
    e.run(clicks({{210, 125}, {215, 160}}));
    EXPECT_EQ(e.rig.w.editor.selectedIncrement, 3);
    EXPECT_EQ(e.step.analogIncrement, 10);
    EXPECT_EQ(e.pixel(120, 121), 0);  // TELLER's mark erased
    EXPECT_EQ(e.pixel(200, 121), 3);
}

// --- direct output ---------------------------------------------------------------------

TEST(StepEditor, ChoosingDigitalOutputAgainDarkensTheLampsAndTheCard) {
    EditorRig e;
    e.step.actionKind = DigitaalUit, e.step.actionValue = 255;
    e.run("type i\n", [](World& w) { w.settings.directOutput = 1; });
    EXPECT_EQ(e.step.actionValue, 0);
    for (int b = 0; b < 8; ++b) EXPECT_EQ(e.pixel(112 + 16 * (7 - b), 118), 0) << b;
    // The script does not leave the editor, so the last output comes from choosing the kind and
    // not from the zeros sent on leaving.
    EXPECT_EQ(e.outs().back(), "out 768 0");
}

TEST(StepEditor, DirectOutputFollowsTheShownValue) {
    EditorRig on;
    on.step.actionKind = DigitaalUit, on.step.actionValue = 255;
    // Lamp of output 0 off.
    on.run(clicks({{225, 125}}), [](World& w) { w.settings.directOutput = 1; });
    // Both outputs are set to 0 before the step's 255 appears. Clearing lamp 0 takes off bit value
    // 1, which gives the 254.
    EXPECT_EQ(on.outs(),
              (std::vector<std::string>{"out 768 0", "out 769 0", "out 768 255", "out 768 255", "out 768 254"}));

    EditorRig off;
    off.step.actionKind = AnaloogUit, off.step.actionValue = 100;
    // Step 1 is raised to 110 and step 2 holds 7, so a shown value that reached the card would be
    // seen as a nonzero output.
    off.rig.w.program.step(2).actionKind = DigitaalUit, off.rig.w.program.step(2).actionValue = 7;
    off.run(clicks({{215, 160}}) + "type v\ntype u\n", [](World& w) { w.settings.directOutput = 0; });
    // The blank is part of the check: "out 768 110" ends in "10" and fails, where a test for a
    // final 0 would pass.
    for (const std::string& out : off.outs()) EXPECT_EQ(out.substr(out.size() - 2), " 0") << out;
    EXPECT_EQ(off.outs().size(), 6u);  // two steps shown and the leaving
}

// --- paging, dead spots and leaving -------------------------------------------------------

TEST(StepEditor, PagingStaysWithinSteps1To99) {
    struct Case {
        float from;
        std::string script;
        float to;
    };
    // v and the click at y 138 go forward, e and the click at y 155 go back. The last case runs 1,
    // 2, 3, 4 and back to 3.
    const std::vector<Case> cases = {
        {99, "type v\n", 99}, {99, clicks({{40, 138}}), 99}, {1, "type e\n", 1},    {1, clicks({{40, 155}}), 1},
        {98, "type v\n", 99}, {2, clicks({{40, 155}}), 1},   {1, "type vvve\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.from)) + " " + c.script);
        EditorRig e;
        e.run(c.script, [&](World& w) { w.program.currentStep = c.from; });
        EXPECT_EQ(e.rig.w.program.currentStep, c.to);
        // The number is padded to two places, so the text stays seven characters wide: "STAP  3"
        // and "STAP 99".
        EXPECT_EQ(e.text(3, 2, 7), "STAP " + std::string(c.to < 10 ? " " : "") + std::to_string(int(c.to)));
    }
}

TEST(StepEditor, PagingShowsTheOtherStep) {
    EditorRig e;
    Step& s2 = e.rig.w.program.step(2);
    s2.conditionKind = Tijd, s2.conditionValue = 25, s2.actionKind = GaNaar, s2.actionValue = 7;
    // Gives step 1 a marked action cell, so that paging has a mark to take away as well as one to
    // set.
    e.step.actionKind = Verhoog;
    e.run("type v\n");
    EXPECT_EQ(e.text(5, 24, 4), " 2.5");
    EXPECT_EQ(e.text(17, 25, 2), " 7");
    EXPECT_EQ(e.text(12, 2, 9), "GA NAAR  ");
    EXPECT_EQ(e.rig.w.editor.shownActionKind, GaNaar);
    EXPECT_EQ(e.pixel(316, 145), 0);  // VERHOOG.. no longer marked
    EXPECT_EQ(e.pixel(316, 113), 3);
}

// Both scripts end with the same click at (150,70), so the four clicks on the dividers are the one
// difference between the two screens.
TEST(StepEditor, ClicksOnTheDividersDoNothing) {
    EditorRig plain, clicked;
    plain.run(clicks({{150, 70}}));
    clicked.run(clicks({{235, 30}, {235, 120}, {100, 30}, {100, 120}, {150, 70}}));
    EXPECT_EQ(clicked.step.conditionKind, 0);
    EXPECT_EQ(clicked.step.actionKind, 0);
    EXPECT_EQ(clicked.rig.host.screen().pixels, plain.rig.host.screen().pixels);
}

TEST(StepEditor, OnlyUAndItsButtonLeave) {
    EditorRig esc;
    EXPECT_EQ(esc.run("key Esc\nwait 0.05\n"), 0);

    // The explicit std::string gives both elements one type, without which the braced list could
    // not be looped over.
    for (const std::string& leave : {std::string("type u\n"), clicks({{40, 172}})}) {
        EditorRig e;
        // A nonzero output is on when the editor is left, so the closing zeros have something to
        // switch off.
        e.step.actionKind = DigitaalUit, e.step.actionValue = 9;
        EXPECT_EQ(e.run(leave, [](World& w) { w.settings.directOutput = 1; }), -1);
        EXPECT_EQ(e.rig.w.editor.shownConditionKind, 0);
        EXPECT_EQ(e.rig.w.editor.shownActionKind, 0);
        const std::vector<std::string> outs = e.outs();
        // Stops the test before the index below: size() is unsigned, and size() - 2 would wrap
        // round on a shorter list.
        ASSERT_GE(outs.size(), 2u);
        EXPECT_EQ(outs[outs.size() - 2], "out 768 0");
        EXPECT_EQ(outs.back(), "out 769 0");
    }
}

TEST(StepEditor, EmptyStepSummary) {
    EditorRig e;
    e.run("");
    EXPECT_EQ(e.text(7, 2, 9), std::string(9, ' '));
    EXPECT_EQ(e.text(9, 2, 4), "   0");
    EXPECT_EQ(e.text(14, 2, 3), "  0");
}

}  // namespace

// --- ROBOTARM ----------------------------------------------------------------------------

TEST(StepEditorRobotArm, AChosenFileIsStoredWithTheWorkingDrive) {
    EditorRig e;
    e.rig.putFile("ARM1.ROB", "1\r\n");
    e.run("type r\ntype 1\ntype r\n", [](World& w) {
        // The drive is stored as a number counted from A: as 1, so C: becomes the 3 expected
        // below.
        w.drive.workDrive = "C:";
        w.program.name = "ROBOT1";
    });
    EXPECT_EQ(e.step.actionKind, Robotarm);
    EXPECT_EQ(e.step.robotProgramName, "ARM1");
    EXPECT_EQ(e.step.robotProgramDrive, 3);
    EXPECT_EQ(e.rig.w.program.name, "ROBOT1");  // the step program keeps its name
    EXPECT_EQ(e.text(18, 15, 11), "Naam : ARM1");
    EXPECT_EQ(e.pixel(207, 150), 3);  // the C: box marked
    EXPECT_EQ(e.pixel(183, 150), 0);
    EXPECT_EQ(e.pixel(316, 160), 3);  // the ROBOTARM cell
    // After the dialog the editor's own keys have to be in force again.
    EXPECT_EQ(e.rig.w.pointer.hotkeys, "UVERTDASJGIO.R");
}

TEST(StepEditorRobotArm, LeavingTheDialogLeavesNoAction) {
    EditorRig e;
    // An old name and drive, to show that leaving the dialog clears them too and does not just
    // skip storing a new choice.
    e.step.robotProgramName = "OUD", e.step.robotProgramDrive = 1;
    e.run("type r\ntype a\n", [](World& w) {
        w.drive.workDrive = "C:";
        w.program.name = "PROEF1";
    });
    EXPECT_EQ(e.step.actionKind, 0);
    EXPECT_EQ(e.step.robotProgramName, "");
    EXPECT_EQ(e.step.robotProgramDrive, 0);
    EXPECT_EQ(e.rig.w.program.name, "PROEF1");
    EXPECT_EQ(e.rig.w.editor.shownActionKind, 0);
    EXPECT_EQ(e.pixel(316, 160), 0);
    EXPECT_EQ(e.text(2, 16, 19), "V O O R W A A R D E");  // the editor screen is back
}

TEST(StepEditorRobotArm, GoingBackFromTheNoDiskNoticeKeepsTheName) {
    EditorRig e;
    // Drive A: holds no disk; "Stap terug.." is the notice's second button.
    e.run("type r\n" + clicks({{240, 107}}), [](World& w) {
        w.drive.workDrive = "A:";
        w.program.name = "PROEF1";
    });
    EXPECT_EQ(e.step.actionKind, 0);
    EXPECT_EQ(e.step.robotProgramDrive, 0);
    EXPECT_EQ(e.rig.w.program.name, "PROEF1");
    // Start-up's events were cleared before the editor ran, so a tone found here was made during
    // the editor session.
    EXPECT_FALSE(e.rig.events("tone").empty());  // the notice's attention tones
    EXPECT_EQ(e.text(2, 16, 19), "V O O R W A A R D E");
}
