#pragma once
// Why a file could not be read or written: the kind of fault, from which the
// program picks the few Dutch words it shows, and the whole story for stderr
// (the file, its host path and the system's own text), which it never shows.

#include <string>

namespace platform {

enum class FileFault {
    NotFound,    // no file of that name
    NoDisk,      // the drive's folder is not there (or no folder is given for it)
    ReadOnly,    // the disk or the file may not be written
    NoAccess,    // the file may not be read
    DiskFull,    // no room left (or a size limit reached)
    NotAFile,    // a folder, a device or a FIFO
    TooLarge,    // larger than any file of the program's
    BadName,     // not a DOS name
    Exists,      // a file of the name is there where a new one was to be made
    BadContent,  // the bytes are not what the file should hold; `line` says where
    System,      // anything else the system reports
};

struct FileError {
    FileFault fault = FileFault::System;
    std::string file;    // the DOS name as the program sees it, such as "PROEF1.PRG"
    int line = 0;        // BadContent: the line of the file
    std::string detail;  // for stderr only
};

// The fault an errno value stands for, when reading or when writing.
FileFault faultOfErrno(int error, bool writing);

}  // namespace platform
