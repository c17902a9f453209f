#pragma once
// The drives A:, B: and C: as host folders. The program sees DOS names: a file
// name is looked up without regard to case in the folder of its drive (the
// current drive, or the one its "X:" prefix names); new files get upper-case
// names; listings show only valid 8.3 names, in upper case as DOS shows them.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_error.h"

namespace platform {

class Host;

// A DOS file name without its extension: 1 to 8 letters, digits or the signs
// DOS allows in a name (!#$%&'()-@^_`{}~). The names a listing shows are
// these; a path, a wildcard or a blank is none.
bool isDosName(std::string_view name);

// Where a write to the host path `named` goes (and whether a read may go
// there: a read refuses what a write would replace). A symbolic link is followed
// (relative ones from the link's folder) only when it is the user's own: its
// owner is the effective user, or the owner of the folder it stands in, and
// then only to a file of that owner. With `mustExist` the file it leads to
// must be there. A link that is not followed is replaced itself, and `refused`
// says why. Nothing when the links go round.
struct WritePlace {
    std::filesystem::path path;
    std::string refused;  // empty when `path` is where the links lead
};
std::optional<WritePlace> writePlace(const std::filesystem::path& named, bool mustExist);

// The largest file of the program's own: program, robot, settings and map
// files, pictures, scripts.
inline constexpr std::uintmax_t hostFileLimit = 16 * 1024 * 1024;

// Reads a whole host file: a regular file of at most `limit` bytes, so that a
// device, FIFO or folder is refused at once instead of read without end, and
// through symbolic links only as writePlace(path, true) follows them. On
// failure an empty optional and the fault, with a detail naming `shown` and
// the path.
std::optional<std::vector<uint8_t>> readHostFile(const std::filesystem::path& path, std::string_view shown,
                                                 FileError& error, std::uintmax_t limit = hostFileLimit);

// Writes a whole host file through a temporary file in the folder where
// writePlace(path, mustExist) puts it, flushed and then renamed into place,
// so that a failure leaves the old file as it was and a followed link stays
// a link. Only a regular file is ever replaced: a device, FIFO, socket or
// folder where the links lead stays as it is (notARegularFile). With
// `createOnly` the file is made only if nothing of that name is there at
// the rename itself, so that a file another program made meanwhile is
// never replaced (EEXIST). An old file keeps its mode, and its owner and
// group where the process may give them. 0, or the errno of the failure; a
// link replaced rather than followed is said in `replaced`.
int writeHostFile(const std::filesystem::path& path, std::string_view bytes, bool mustExist = false,
                  std::string* replaced = nullptr, bool createOnly = false);

// Removes from `folder` what writes that were killed left: the temporary
// files ".NAME.XXXXXX" of a DOS name NAME that no write holds locked and that
// nothing touched for a minute. The names removed.
std::vector<std::string> removeKilledWrites(const std::filesystem::path& folder);

// writeHostFile's answer for a place that holds something other than a
// regular file.
inline constexpr int notARegularFile = -1;

// The words for writeHostFile's answer: the system's text of an errno, or
// why notARegularFile is refused.
std::string writeFailureText(int failure);

class Drives {
public:
    explicit Drives(Host& host) : host_(host) {}

    // Maps drive `letter` ('A' to 'C') to a host folder.
    void map(char letter, std::filesystem::path folder);
    // The start directory, where the system was started: the settings file
    // and the pictures live there, wherever drive C: is mapped.
    void mapStart(std::filesystem::path folder);
    // The installed start files: a file the start directory does not hold
    // is read from here (so a newer install reaches every user); writes
    // still go to the start directory.
    void mapStartDefaults(std::filesystem::path folder);
    // A start file used in place, wherever it lies (a school's settings
    // file): read from `file`, never written.
    void fixStartFile(std::string_view name, std::filesystem::path file);
    // Whether `name` is such a file.
    bool startFileFixed(std::string_view name) const;
    // 0 = A:, 1 = B:, 2 = C:.
    int currentDrive() const { return current_; }
    // Makes drive n current; a drive that is not mapped is ignored, as DOS does.
    void selectDrive(int n);
    // The current directory of a drive, without drive and leading backslash:
    // always the root of the mapped folder, so "". Empty optional for a drive
    // that is not mapped (DOS reports an error).
    std::optional<std::string> currentDirectory(char letter) const;
    // A floppy drive holds a disk when its folder exists and can be read.
    bool holdsDisk(char letter) const;
    // Names ("PROEF1.PRG") matching a DOS pattern such as "A:*.PRG" or "*.prg",
    // in upper case whatever their case on the host, each name once.
    std::vector<std::string> find(std::string_view pattern) const;
    // Reads a whole file; on failure an empty optional and why.
    std::optional<std::vector<uint8_t>> read(std::string_view name, FileError& error) const;
    // Writes through a temporary file and a rename, so that a failure leaves
    // the old file as it was; the new file keeps the old one's mode, owner
    // and group (as writeHostFile can); traces "file NAME". A name that is a
    // symbolic link is written as writePlace says, program files only to a
    // file that is there.
    bool write(std::string_view name, std::string_view bytes, FileError& error);
    // The same for a name a dialog found free: the file is made only if no
    // file of the name appeared meanwhile (then FileFault::Exists), never
    // replacing one.
    bool writeNew(std::string_view name, std::string_view bytes, FileError& error);
    // The host path a DOS name stands for (for messages), or empty.
    std::filesystem::path hostPath(std::string_view name) const;
    // The same for a plain name in the start directory.
    std::optional<std::vector<uint8_t>> readStart(std::string_view name, FileError& error) const;
    bool writeStart(std::string_view name, std::string_view bytes, FileError& error);
    // Made only if no file of the name is there (else FileFault::Exists).
    bool writeStartNew(std::string_view name, std::string_view bytes, FileError& error);
    // Removes a plain file of the start directory; false when it could not.
    bool removeStart(std::string_view name);
    std::filesystem::path startHostPath(std::string_view name) const;

private:
    struct Target;
    static constexpr int startFolder = 3;  // beside the drives A:, B: and C:
    bool resolve(std::string_view text, bool pattern, Target& t, FileError& error) const;
    bool resolveStart(std::string_view text, Target& t, FileError& error) const;
    std::map<std::string, std::string> entries(int folder) const;
    std::filesystem::path hostFile(const Target& t) const;
    std::filesystem::path readFile(const Target& t) const;
    std::optional<std::vector<uint8_t>> readTarget(const Target& t, FileError& error) const;
    bool writeTarget(const Target& t, std::string_view bytes, bool createOnly, FileError& error);

    Host& host_;
    std::optional<std::filesystem::path> folders_[4];
    std::optional<std::filesystem::path> startDefaults_;
    std::map<std::string, std::filesystem::path> fixed_;  // upper-case name -> file
    int current_ = 2;
};

}  // namespace platform
