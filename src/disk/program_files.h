#pragma once
// Step programs (.PRG) and robot programs (.ROB) as text files of numbers:
// the layouts, writing and reading them, and the load and save operations
// the dialogs and the command line use.
//
// Reading never trusts the file: a bad item, an early end or a count out of
// range gives a message naming the file and the line, and the program in
// memory stays exactly as it was.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/robot_arm.h"
#include "model/step_program.h"
#include "platform/files/file_error.h"

struct World;

// --- the layouts ---------------------------------------------------------------
// The whole file: the count line, then each step's lines, every line ended by
// CR LF, nothing after the last one.
std::string stepProgramText(const StepProgram& p);
std::string robotProgramText(const RobotProgram& p);

// Reads a step program file into `p` as a load does: resetForLoad, the steps
// of the file (the increments of steps that are not VERHOOG.. stay), stepCount
// = N, currentStep = 1. The name is not touched. On failure `p` is unchanged
// and `error` is BadContent with the line (its detail names `fileName`).
bool parseStepProgram(std::string_view bytes, std::string_view fileName, StepProgram& p, platform::FileError& error);
// Reads a robot program file into `p`: rows 1 to 99 emptied, the file's rows,
// rowCount = R, currentRow = R (1 when R is 0). The name is not touched. On
// failure `p` is unchanged.
bool parseRobotProgram(std::string_view bytes, std::string_view fileName, RobotProgram& p, platform::FileError& error);

// A robot program name as a step may hold it: a DOS name (platform::isDosName)
// or "".
bool isRobotProgramName(std::string_view name);

// --- the operations --------------------------------------------------------------
// The program name and its file names: name + ".PRG" or ".ROB" on the current
// drive (the robot file takes the first 8 characters of the name).
std::string stepProgramFileName(const World& w);
std::string robotProgramFileName(const World& w);

// Writes the step program under a name the save dialog found free; stepCount
// becomes N. The file is made only if it is still not there (else
// FileFault::Exists): nothing is replaced.
bool writeStepProgramFile(World& w, platform::FileError& error);
// Loads the step program named by the program name, showing "Stappen :" and
// "Laden stap :" with the count.
bool readStepProgramFile(World& w, platform::FileError& error);
// Writes the robot program as a new file the same way, showing each row
// number as it is written.
bool writeRobotProgramFile(World& w, platform::FileError& error);
// Loads the robot program named by the program name, showing the count.
bool readRobotProgramFile(World& w, platform::FileError& error);
// Reads the robot program file `file` of the current drive into `p`, showing
// nothing; on failure `p` is unchanged.
bool readRobotProgram(World& w, const std::string& file, RobotProgram& p, platform::FileError& error);

// Loads a step program from a host file given at start. The program name
// becomes the file's base name upper-cased when that is a DOS name.
bool loadStepProgramFromHost(World& w, const std::filesystem::path& file, platform::FileError& error);

// --- work not saved ---------------------------------------------------------------
// A line for each program in memory whose file would differ from the one it
// was last loaded from or saved to ("het stappenprogramma PROEF1"); an empty
// program loses nothing.
std::vector<std::string> unsavedWork(const World& w);
struct UnsavedWork {
    bool step = false, robot = false;
};
UnsavedWork unsavedPrograms(const World& w);
