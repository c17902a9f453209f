#pragma once
// Programs run side by side, at most so many at a time: the standard output
// of each thrown away, its standard error kept, and one that runs longer
// than a bound in real time stopped.

#include <functional>
#include <string>
#include <vector>

#include "platform/grade/grade.h"

namespace grade {

struct Finished {
    Ending ending;
    std::string stderrText;
    bool overTime = false;  // stopped after the bound
};

// Runs every command (argv[0] found on PATH when it holds no "/"), `jobs` at
// a time, and hands each one to `done` as it ends, in the order they end. A command that cannot be started ends with
// status 127 and says why.
std::vector<Finished> runAll(const std::vector<std::vector<std::string>>& commands, int jobs, double realSeconds,
                             const std::function<void(size_t, const Finished&)>& done);

}  // namespace grade
