/*
 * Checks how a step program is measured, emptied and named. The length scan stops at the first
 * blank step, and two ways of emptying differ in which fields they leave alone. Kind numbers are
 * floats, so odd values are tried too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/step_program.h"

TEST(StepProgram, LengthEndsAtFirstStepWithoutConditionAndAction) {
    StepProgram p;
    EXPECT_EQ(programLength(p), 0);
    p.step(1).actionKind = 7;
    p.step(2).conditionKind = 1;  // a condition alone still counts
    p.step(4).actionKind = 6;     // behind the empty step 3: not part of the program
    EXPECT_EQ(programLength(p), 2);
    for (int n = 1; n <= 99; ++n) p.step(n).actionKind = 6;
    EXPECT_EQ(programLength(p), 99);  // step 100 always stops the scan
}

TEST(StepProgram, ClearKeepsRobotFieldsAndResetForLoadKeepsIncrements) {
    StepProgram p;
    p.name = "PROEF1";
    p.currentStep = 5;
    p.stepCount = 3;
    // A reference into p, so the checks below see what clear and resetForLoad did to step 3.
    Step& s = p.step(3);
    s.actionKind = 10;
    s.robotProgramName = "ARM1";
    s.robotProgramDrive = 1;
    s.counterIncrement = 4;
    clear(p);
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(p.currentStep, 1);
    EXPECT_EQ(p.stepCount, 0);
    EXPECT_EQ(s.actionKind, 0);
    EXPECT_EQ(s.counterIncrement, 0);
    EXPECT_EQ(s.robotProgramName, "ARM1");
    EXPECT_EQ(s.robotProgramDrive, 1);

    s.digitalIncrement = -95;
    s.actionKind = 9;
    resetForLoad(p);
    EXPECT_EQ(s.actionKind, 0);
    EXPECT_EQ(s.robotProgramName, "");
    EXPECT_EQ(s.robotProgramDrive, 0);
    EXPECT_EQ(s.digitalIncrement, -95);
}

TEST(StepProgram, KindNames) {
    EXPECT_EQ(kindName(0), "");
    EXPECT_EQ(kindName(3), "ANALOOGIN");
    EXPECT_EQ(kindName(9), "VERHOOG..");
    EXPECT_EQ(kindName(11), "");
    // Fractions, negatives, huge values and NaN must give an empty name; converting the last two
    // straight to int would be undefined behaviour.
    EXPECT_EQ(kindName(2.5f), "");
    EXPECT_EQ(kindName(-1), "");
    EXPECT_EQ(kindName(3e9f), "");
    EXPECT_EQ(kindName(std::nanf("")), "");
}
