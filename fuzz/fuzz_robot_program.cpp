// Robot program files: as the step program files.
#include <algorithm>
#include <cstdlib>

#include "disk/program_files.h"

// Two copies take part: p holds what the fuzzer's bytes gave, and again holds what p's own text
// gave.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RobotProgram p;
    // These two values mark the program as it stood: a refused file must leave both unchanged.
    p.rowCount = 1;
    p.rows[1].speed = 42;
    platform::FileError error;
    if (!parseRobotProgram(bytes, "F.ROB", p, error)) {
        if (error.detail.empty() || error.fault != platform::FileFault::BadContent || error.line < 1 ||
            p.rowCount != 1 || p.rows[1].speed != 42)
            std::abort();
        if (std::any_of(error.detail.begin(), error.detail.end(),
                        [](char c) { return (unsigned char)c < 0x20 || c == 0x7F; }))
            std::abort();
        return 0;
    }
    const std::string text = robotProgramText(p);
    RobotProgram again;
    if (!parseRobotProgram(text, "F.ROB", again, error)) std::abort();
    // Equal text alone would miss a field the text leaves out, so the rows are compared as well.
    if (robotProgramText(again) != text) std::abort();
    // Rows count from 1, so index 0 takes no part, and rows past rowCount have to agree too.
    for (int r = 1; r <= 99; ++r) {
        const RobotRow &a = p.rows[size_t(r)], &b = again.rows[size_t(r)];
        if (a.speed != b.speed || a.baseSteps != b.baseSteps || a.shoulderSteps != b.shoulderSteps ||
            a.elbowSteps != b.elbowSteps || a.wristASteps != b.wristASteps || a.wristBSteps != b.wristBSteps ||
            a.gripper != b.gripper)
            std::abort();
    }
    return 0;
}
