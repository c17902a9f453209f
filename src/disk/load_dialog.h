#pragma once
// The load dialog: the files of a drive five names at a time, paging, the
// drives A:, B: and C:, picking a name and confirming. Its listing also
// serves the save dialog and the robot-arm step; its disk check serves both
// dialogs.

#include <string>

struct World;

// What the load dialog is asked to list, and in which wording.
struct FileRequest {
    std::string pattern = "*.prg";  // the files listed: "*.prg" or "*.ROB"
    bool robotWording = false;      // the robot program's title and texts
};

// What the user chose in the load dialog; each caller takes what it needs.
struct FileChoice {
    int result = 0;     // 0 went back from the no-disk notice, 1 leave, 2 load
    std::string name;   // the chosen name, without extension (result 2 only)
    std::string drive;  // the working drive the dialog ended on: "A:", "B:", "C:" or another
};

// The full-screen dialog over the files of the request, in its wording.
// Returns the choice; w.drive.workDrive is the drive picked last. The program
// name is not touched. Called with the 320 x 200 graphics mode active.
FileChoice chooseProgramFile(World& w, const FileRequest& request);

// What a choice at (x, y) stands for in the dialog; the drive boxes count
// only when the settings allow a drive change.
enum class LoadTarget { None, Row, PageUp, PageDown, Drive, Load, Leave };
LoadTarget loadTargetAt(float x, float y, bool driveChangeAllowed);

// The two framed buttons of the load and the save dialog with their hotkey
// marks, the upper frame from height top, the lower 32 pixels below it.
void drawDialogButtons(World& w, float top);

// Fills w.disk.fileNames and w.disk.fileCount with the names (cut before the
// first ".") matching `pattern` on the drive that the first two characters
// of w.drive.workDrive name, in the order the directory gives them. Nothing
// found: the attention tones when the attention signal is on.
void listFiles(World& w, const std::string& pattern);

// Sets w.disk.diskState for the drive of w.drive.workDrive: -1 ready (drives
// other than A: and B: always are), 1 no disk answers. Takes one second.
void checkDiskReady(World& w);
