/*
 * Feeds made-up exit statuses, signals and error texts to the grading functions and checks the
 * outcome, the line shown for a pupil and the status for a class. No graded program runs: judge()
 * gets plain values, and pupilLine() works from its result.
 */
#include "platform/grade/grade.h"

#include <gtest/gtest.h>

namespace {

using grade::Outcome;

TEST(Grade, JudgesARunByHowItEnded) {
    struct Case {
        int status, signal;
        const char* stderrText;
        Outcome outcome;
        const char* line;  // the pupil's line
        // Not zero for runs that were cut off or not graded either: their reason is the one entry.
        int misses;
    };
    // Status 0 passes only without a signal: the last row has status 0 and signal 11 and is not
    // graded.
    const Case cases[] = {
        {0, 0, "", Outcome::Passed, "ANNA: passed", 0},
        // a message before the misses (a start folder made ready) is not one of them
        {3, 0,
         "varmolt: the start folder /x was made ready with 18 start files\n"
         "varmolt: T.script line 7: expected port 768 to hold 10 between 2.400 and 2.700 s, ...\n"
         "varmolt: T.script line 8: the run ended before this expectation was judged\n",
         Outcome::Missed, "ANNA: T.script line 7: expected port 768 to hold 10 between 2.400 and 2.700 s, ...", 2},
        // another task's name is no line of this one
        {3, 0, "varmolt: T.scriptX line 7: odd\n", Outcome::Missed, "ANNA: T.scriptX line 7: odd", 1},
        {2, 0, "varmolt: T.script line 10 (click): the program reads only the keyboard here (not taken after 20 s)\n",
         Outcome::Cut,
         "ANNA: cut off: T.script line 10 (click): the program reads only the keyboard here (not taken after 20 s)", 1},
        {1, 0, "varmolt: ANNA.PRG, line 1: \"hello\" is not a number (the step count)\n", Outcome::NotGraded,
         "ANNA: not graded: ANNA.PRG, line 1: \"hello\" is not a number (the step count)", 1},
        {1, 0, "", Outcome::NotGraded, "ANNA: not graded: the run ended with status 1", 1},
        {0, 11, "", Outcome::NotGraded, "ANNA: not graded: the run was stopped by signal 11", 1},
    };
    for (const Case& c : cases) {
        const auto r = grade::judge("ANNA", {c.status, c.signal}, c.stderrText, "T.script");
        EXPECT_EQ(r.outcome, c.outcome) << c.stderrText;
        EXPECT_EQ(grade::pupilLine(r), c.line);
        EXPECT_EQ(int(r.misses.size()), c.misses) << c.stderrText;
    }
    const auto missed = grade::judge("ANNA", {3, 0}, "varmolt: T.script line 8: the run ended\n", "T.script");
    // The line number may be absent, so it is checked before it is dereferenced.
    ASSERT_TRUE(missed.misses.at(0).line);
    EXPECT_EQ(*missed.misses[0].line, 8);
}

TEST(Grade, ClassStatusAndNames) {
    auto result = [](Outcome o) {
        grade::Result r;
        r.outcome = o;
        return r;
    };
    EXPECT_EQ(grade::classStatus({result(Outcome::Passed), result(Outcome::Passed)}), 0);
    EXPECT_EQ(grade::classStatus({result(Outcome::Passed), result(Outcome::Cut)}), 3);
    // The statuses do not rank by size: one ungraded run gives 2, even beside a miss.
    EXPECT_EQ(grade::classStatus({result(Outcome::Missed), result(Outcome::NotGraded), result(Outcome::Passed)}), 2);
    // The folder and a final .PRG in either case go; a name that is nothing but .PRG stays, as it
    // would end up empty.
    for (auto [path, name] : {std::pair{"klas/ANNA.PRG", "ANNA"},
                              {"jan.prg", "jan"},
                              {"a.b/KEES", "KEES"},
                              {".PRG", ".PRG"},
                              {"PIET.PRG.bak", "PIET.PRG.bak"}})
        EXPECT_EQ(grade::pupilName(path), name) << path;
}

}  // namespace
