#pragma once
// The trace file of a run (--trace). Every line goes to the file as it
// happens, in one write of the line and its end, with nothing held back in a
// buffer: a run that is killed loses at most the line being written.

#include <string>

namespace platform {

class TraceFile {
public:
    TraceFile() = default;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;
    ~TraceFile();

    // Creates the file or empties it; false, and a message naming it, when
    // it cannot be written.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return fd_ >= 0; }
    void write(const std::string& line);
    // A write failed (the disk is full): the run goes on, the file is short.
    bool failed() const { return failed_; }
    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    bool failed_ = false;
    std::string path_;
};

}  // namespace platform
