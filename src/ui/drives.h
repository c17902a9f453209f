#pragma once
// The start drive and the working drive, as the texts the program shows and
// writes ("C:\", "A:").

#include <string>

struct World;

struct DriveState {
    std::string startPath;  // "C:\" and the directory; "" when DOS could not tell
    std::string workDrive;  // "A:", "C:" or the first two characters of startPath
};

void rememberStartPath(World& w);
std::string currentDriveName(World& w);
// Sets workDrive from driveChoice and selects it; a choice outside 1 to 3
// throws platform::FatalError.
void applyDriveChoice(World& w);
void selectDrive(World& w, const std::string& drive);
// Selects the drive `path` starts with when it is one DOS can be switched to.
void selectDriveOf(World& w, const std::string& path);
