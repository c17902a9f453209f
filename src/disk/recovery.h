#pragma once
// The work a way out that cannot ask would lose (a stop signal, a lost
// display, a fatal error): each program in memory that is not saved is
// written into the start folder under a name of its own, HERST001.PRG,
// HERST002.ROB and so on (the first number free), byte for byte what a save
// writes, never over a file that is there. A list of them stays beside them
// until the next start there has said once which files hold the work.

#include <string>
#include <vector>

struct World;

// Writes the unsaved programs and the list; says on stderr what it wrote (or
// could not). The files written.
std::vector<std::string> rescueUnsavedWork(World& w);

// The files of the work the last run rescued, once: the list is removed as it
// is read. None when there is no list.
std::vector<std::string> takeRescuedWork(World& w);

// The notice of those files, for the window.
std::vector<std::string> rescuedWorkNotice(const std::vector<std::string>& files);
