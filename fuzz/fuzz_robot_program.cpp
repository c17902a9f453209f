// Robot program files: as the step program files.
#include <cstdlib>

#include "disk/program_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RobotProgram p;
    p.rowCount = 1;
    p.rows[1].speed = 42;
    platform::FileError error;
    if (!parseRobotProgram(bytes, "F.ROB", p, error)) {
        if (error.detail.empty() || error.fault != platform::FileFault::BadContent || error.line < 1 || p.rowCount != 1 || p.rows[1].speed != 42) std::abort();
        return 0;
    }
    const std::string text = robotProgramText(p);
    RobotProgram again;
    if (!parseRobotProgram(text, "F.ROB", again, error)) std::abort();
    if (robotProgramText(again) != text) std::abort();
    return 0;
}
