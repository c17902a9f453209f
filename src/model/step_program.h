#pragma once
// The step program in memory: up to 99 numbered steps, each a condition and
// an action. Steps 0 and 100 are never edited and always read as empty.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum StepKind {
    Tijd = 1,
    Digit = 2,
    AnaloogIn = 3,
    Toets = 4,
    Vergelijk = 5,
    GaNaar = 6,
    DigitaalUit = 7,
    AnaloogUit = 8,
    Verhoog = 9,
    Robotarm = 10,
};

enum WaitMode { Wachten = 0, Ada = 1 };
enum CompareOp { Equal = 0, AtMost = 1, AtLeast = 2 };

struct Step {
    float conditionKind = 0;
    float conditionValue = 0;
    float conditionMode = 0;
    float actionKind = 0;
    float actionValue = 0;
    int16_t counterIncrement = 0;
    int16_t digitalIncrement = 0;
    int16_t analogIncrement = 0;
    std::string robotProgramName;
    float robotProgramDrive = 0;  // 1 "A:", 2 "B:", 3 "C:", 0 none
};

struct StepProgram {
    std::string name;       // "" no program loaded
    float stepCount = 0;    // counted by the last load or save
    float currentStep = 1;  // the step the editor shows
    std::array<Step, 101> steps{};

    Step& step(int n) { return steps[size_t(n)]; }
    const Step& step(int n) const { return steps[size_t(n)]; }
};

// "TIJD", "DIGIT", ... for kind codes 1 to 10; "" for 0 and anything else.
inline constexpr std::array<std::string_view, 11> kindNames = {"",           "TIJD",      "DIGIT",   "ANALOOGIN",
                                                               "TOETS",      "VERGELIJK", "GA NAAR", "DIGITAALUIT",
                                                               "ANALOOGUIT", "VERHOOG..", "ROBOTARM"};
std::string_view kindName(float code);

// The number of steps before the first step without condition and action.
int programLength(const StepProgram& p);
// Empties the program (the robot program fields of the steps stay).
void clear(StepProgram& p);
// Empties steps 1 to 99 before a load (the increments stay).
void resetForLoad(StepProgram& p);
