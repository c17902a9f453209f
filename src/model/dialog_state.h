#pragma once
// What the disk dialogs keep between their screens: the names listed and
// whether the drive answered.

#include <array>
#include <string>

struct DiskDialogState {
    std::array<std::string, 101> fileNames;
    int fileCount = 0;
    int diskState = 0;  // -1 ready, 1 no disk answers, -2 went back
};
