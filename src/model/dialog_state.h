#pragma once
// The variables through which the disk dialogs and their callers talk.

#include <array>
#include <string>

struct DiskDialogState {
    std::string listingPattern = "*.prg";  // file pattern, or the extension for the save dialog
    int robotVariant = 0;                  // 1: the load dialog's robot-program wording
    int dialogResult = 0;                  // the save dialog's: 0 nothing chosen, 2 write
    std::array<std::string, 101> fileNames;
    int fileCount = 0;
    int diskState = 0;  // -1 ready, 1 no disk answers, -2 went back
};
