/*
 * Checks the Dutch texts that describe a step, first one by one and then as a whole printed
 * listing. Small builders fill in a step's condition or its action, and tables hold the exact text
 * expected, padding included. Conditions have one form for the screen and another for paper, while
 * actions share a single form. For the listing, helpers build the expected page from box-drawing
 * bytes and ready-padded texts, so one blank too many anywhere fails the comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/printout.h"
#include "program/step_texts.h"

namespace {

// The action is left as a new step has it, which the listing takes as no action.
Step condition(float kind, float value, float mode = 0) {
    Step s;
    s.conditionKind = kind, s.conditionValue = value, s.conditionMode = mode;
    return s;
}

Step action(float kind, float value) {
    Step s;
    s.actionKind = kind, s.actionValue = value;
    return s;
}

// Covers the three shapes of a signed number, set right in three columns: " +1", " +0" with a plus
// for zero, and "-10", which fills its field.
Step verhoog() {
    Step s = action(9, 0);
    s.counterIncrement = 1, s.digitalIncrement = 0, s.analogIncrement = -10;
    return s;
}

Step robotarm() {
    Step s = action(10, 0);
    s.robotProgramName = "ARM1", s.robotProgramDrive = 1;
    return s;
}

std::string blanks(size_t n) { return std::string(n, ' '); }

}  // namespace

TEST(StepTexts, ConditionsOnScreenAndOnPaper) {
    struct Case {
        const char* what;
        Step step;
        std::string overview;  // 34 columns
        std::string printout;  // 33 characters
    };
    // The time is in tenths of a second, so 5 is 0.5. A DIGIT value above 500 is OR with 500 taken
    // off, so 503 shows OR 3, while 256 stays AND 256. Screen and paper differ by more than the
    // last blank in two rows: at 0.5 the screen has "Seconden" and paper "Seconde", and VERGELIJK
    // pads its counter value to three places on paper alone.
    const std::vector<Case> cases = {
        {"none", condition(0, 0), blanks(34), blanks(33)},
        {"TIJD 0.5 s", condition(1, 5), " 0.5 Seconden wachten.            ", " 0.5 Seconde wachten.            "},
        {"TIJD 1.0 s", condition(1, 10), " 1.0 Seconde wachten.             ", " 1.0 Seconde wachten.            "},
        {"TIJD 1.5 s", condition(1, 15), " 1.5 Seconden wachten.            ", " 1.5 Seconden wachten.           "},
        {"DIGIT OR", condition(2, 503, 0), " Digitaal in  OR   3   Wachten    ", " Digitaal in  OR   3   Wachten   "},
        {"DIGIT AND, 256 is still AND", condition(2, 256, 1), " Digitaal in AND 256   ADA        ",
         " Digitaal in AND 256   ADA       "},
        {"ANALOOG IN Wachten =>", condition(3, 128, 2), " Analoog in 128    Wachten  =>    ",
         " Analoog in 128    Wachten  =>   "},
        {"ANALOOG IN ADA <=", condition(3, 7, 4),
         " Analoog in   7    ADA      <=    ", " Analoog in   7    ADA      <=   "},
        {"TOETS", condition(4, 0), " Indrukken spatiebalk.            ", " Indrukken spatiebalk.           "},
        {"VERGELIJK", condition(5, 4, 12), " Als TELLER 4 is, naar stap 12.   ", " Als TELLER   4 is, naar stap 12."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(overviewConditionText(c.step), c.overview);
        EXPECT_EQ(printoutConditionText(c.step), c.printout);
    }
}

// Each text is filled up to 33 characters whatever its kind: "Ga naar stap 12" has 15 and gets 18
// blanks.
TEST(StepTexts, ActionsAreTheSameOnScreenAndOnPaper) {
    const std::vector<std::pair<Step, std::string>> cases = {
        {action(0, 0), blanks(33)},
        {action(6, 12), "Ga naar stap 12" + blanks(18)},
        {action(7, 10), "Digitaal uit  10" + blanks(17)},
        {action(8, 200), "Analoog  uit 200" + blanks(17)},
        {verhoog(), "Tell +1  Diguit +0  Anauit-10    "},
        {robotarm(), "Robotarmprogramma ARM1           "},
    };
    for (const auto& [step, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(overviewActionText(step), text);
        EXPECT_EQ(printoutActionText(step), text);
    }
}

namespace {

const std::string v = "\xBA";  // the double vertical line of code page 437

// The line is 80 characters wide before its line end: three joints and corners more than 6 + 35 +
// 35 would give 79, and the fourth makes 80. The column widths must match those of stepLine, or
// the vertical lines no longer meet.
std::string rule(const char* left, const char* join, const char* right) {
    std::string line = left;
    line += std::string(6, '\xCD') + join + std::string(35, '\xCD') + join + std::string(35, '\xCD');
    return line + right + "\r\n";
}

// The name must come already padded to 10 characters, since nothing here fills it up.
std::string header(const std::string& name10) {
    return "\r\n"
           "\xC9" +
           std::string(78, '\xCD') + "\xBB\r\n" + v + " Wuxbmuis.exe overzicht.     Programmanaam : " + name10 +
           blanks(23) + v + "\r\n" + rule("\xCC", "\xCB", "\xB9") + v + " Stap " + v + "  VOORWAARDE" + blanks(23) + v +
           "  UITVOER" + blanks(26) + v + "\r\n" + rule("\xCC", "\xCE", "\xB9");
}

const std::string closing = rule("\xC8", "\xCA", "\xBC");

// Both texts must be exactly 33 characters. With the two blanks before each they fill the 35
// columns that rule draws.
std::string stepLine(const char* number6, const std::string& cond33, const std::string& act33) {
    return v + number6 + v + "  " + cond33 + v + "  " + act33 + v + "\r\n";
}

}  // namespace

TEST(Printout, ListsEveryKindUpToTheFirstStepWithoutAction) {
    StepProgram p;
    p.name = "PROEF1";
    p.step(1) = condition(1, 5);
    p.step(1).actionKind = 7, p.step(1).actionValue = 10;
    // The condition added to this step sets no mode, so the expected "Wachten" relies on a new
    // step having mode 0.
    p.step(2) = verhoog();
    p.step(2).conditionKind = 2, p.step(2).conditionValue = 503;
    p.step(3) = robotarm();
    p.step(3).conditionKind = 3, p.step(3).conditionValue = 128, p.step(3).conditionMode = 4;
    p.step(4) = condition(4, 0);
    p.step(4).actionKind = 8, p.step(4).actionValue = 200;
    p.step(5) = condition(5, 4, 12);
    p.step(5).actionKind = 6, p.step(5).actionValue = 1;
    p.step(6) = action(6, 3);
    p.step(7) = condition(1, 10);  // no action: the listing ends before it
    p.step(8) = action(6, 1);

    const std::string expected =
        header("PROEF1    ") +
        stepLine("   1  ", " 0.5 Seconde wachten.            ", "Digitaal uit  10" + blanks(17)) +
        stepLine("   2  ", " Digitaal in  OR   3   Wachten   ", "Tell +1  Diguit +0  Anauit-10    ") +
        stepLine("   3  ", " Analoog in 128    ADA      <=   ", "Robotarmprogramma ARM1           ") +
        stepLine("   4  ", " Indrukken spatiebalk.           ", "Analoog  uit 200" + blanks(17)) +
        stepLine("   5  ", " Als TELLER   4 is, naar stap 12.", "Ga naar stap  1" + blanks(18)) +
        stepLine("   6  ", blanks(33), "Ga naar stap  3" + blanks(18)) + closing;
    const std::string listing = printoutListing(p);
    EXPECT_EQ(listing, expected);
    // every line after the empty first one is 80 characters
    for (size_t start = 2, end; (end = listing.find("\r\n", start)) != std::string::npos; start = end + 2)
        EXPECT_EQ(end - start, 80u);
}

// Step 1 has a condition but no action, so the listing ends before it and the usable step 2 is not
// reached. The result is the same page as for an empty program.
TEST(Printout, EmptyProgramAndStepOneWithoutAction) {
    StepProgram p;
    EXPECT_EQ(printoutListing(p), header(blanks(10)) + closing);
    p.step(1) = condition(4, 0);
    p.step(2) = action(6, 1);
    EXPECT_EQ(printoutListing(p), header(blanks(10)) + closing);
}
