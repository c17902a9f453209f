// Step program files: a read either succeeds or names the trouble and leaves
// the program as it was; what was read writes out and reads back the same,
// and its steps in words keep to their fields whatever the file's numbers.
// A message holds no control character of the file.
#include <algorithm>
#include <cstdlib>

#include "disk/program_files.h"
#include "program/printout.h"
#include "program/step_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    StepProgram p;
    p.name = "KEEP";
    p.step(3).actionValue = 42;
    const StepProgram before = p;
    platform::FileError error;
    if (!parseStepProgram(bytes, "F.PRG", p, error)) {
        if (error.detail.empty() || error.fault != platform::FileFault::BadContent || error.line < 1 ||
            p.step(3).actionValue != 42 || p.stepCount != before.stepCount)
            std::abort();
        if (std::any_of(error.detail.begin(), error.detail.end(),
                        [](char c) { return (unsigned char)c < 0x20 || c == 0x7F; }))
            std::abort();
        return 0;
    }
    for (int n = 1; n <= 99; ++n) {
        const Step& st = p.step(n);
        if (overviewConditionText(st).size() != overviewConditionWidth ||
            overviewActionText(st).size() != stepTextWidth || printoutConditionText(st).size() != stepTextWidth ||
            printoutActionText(st).size() != stepTextWidth)
            std::abort();
    }
    printoutListing(p);
    const std::string text = stepProgramText(p);
    StepProgram again;
    if (!parseStepProgram(text, "F.PRG", again, error)) std::abort();
    if (stepProgramText(again) != text) std::abort();
    // The program that loaded is the program that loads back, up to its first
    // empty step (where the file ends by design).
    if (programLength(again) != programLength(p)) std::abort();
    for (int n = 1; n <= programLength(p); ++n) {
        const Step &a = p.step(n), &b = again.step(n);
        if (a.conditionKind != b.conditionKind || a.conditionValue != b.conditionValue ||
            a.conditionMode != b.conditionMode || a.actionKind != b.actionKind || a.actionValue != b.actionValue ||
            a.robotProgramName != b.robotProgramName || a.robotProgramDrive != b.robotProgramDrive)
            std::abort();
        if (a.actionKind == float(Verhoog) &&
            (a.counterIncrement != b.counterIncrement || a.digitalIncrement != b.digitalIncrement ||
             a.analogIncrement != b.analogIncrement))
            std::abort();
    }
    return 0;
}
