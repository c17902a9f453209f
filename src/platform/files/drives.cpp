#include "platform/files/drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>

#include "platform/host/host.h"
#include "platform/text/visible_text.h"

namespace platform {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

std::string upperText(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upper(c);
    return out;
}

// The characters DOS allows in a file name besides letters and digits. Host
// names are UTF-8, so only the ASCII ones are taken.
bool nameChar(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// Splits "NAME.EXT" into its parts; false unless the name part has 1 to 8
// and the extension 0 to 3 characters accepted by `ok`, with at most one ".".
template <class Ok>
bool splitName(std::string_view s, std::string_view& name, std::string_view& ext, Ok ok) {
    const size_t dot = s.find('.');
    name = s.substr(0, dot);
    ext = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    if (name.empty() || name.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;
    for (char c : name)
        if (!ok(c)) return false;
    for (char c : ext)
        if (!ok(c)) return false;
    return true;
}

bool validName(std::string_view s) {
    std::string_view n, e;
    return splitName(s, n, e, nameChar);
}

}  // namespace

bool isDosName(std::string_view name) {
    return !name.empty() && name.size() <= 8 && std::all_of(name.begin(), name.end(), nameChar);
}

namespace {

// One part of a pattern in the fixed-width form DOS compares: a "*" turns
// itself and the rest of the part into "?", blanks pad the part. A "?"
// matches any character, the padding included, so "PROEF?.PRG" also finds
// PROEF.PRG as it does on DOS; "*" alone (no extension) finds only names
// without one.
std::string fixedPart(std::string_view part, size_t width) {
    std::string out(width, ' ');
    for (size_t i = 0; i < part.size() && i < width; ++i) {
        if (part[i] == '*') {
            std::fill(out.begin() + long(i), out.end(), '?');
            break;
        }
        out[i] = upper(part[i]);
    }
    return out;
}

bool partMatches(const std::string& pattern, std::string_view part) {
    const std::string fixed = fixedPart(part, pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != fixed[i]) return false;
    return true;
}

struct Pattern {
    std::string name, ext;  // fixed-width, upper case
};

std::optional<Pattern> parsePattern(std::string_view s) {
    std::string_view n, e;
    auto ok = [](char c) { return nameChar(c) || c == '*' || c == '?'; };
    if (!splitName(s, n, e, ok)) return std::nullopt;
    return Pattern{fixedPart(n, 8), fixedPart(e, 3)};
}

bool matches(const Pattern& p, std::string_view fileName) {
    std::string_view n, e;
    splitName(fileName, n, e, nameChar);
    return partMatches(p.name, n) && partMatches(p.ext, e);
}

// Writes all of `bytes` to fd; false on the first failure (errno kept).
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

FileFault faultOfErrno(int error, bool writing) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return writing ? FileFault::NoDisk : FileFault::NotFound;
    case EACCES:
    case EPERM: return writing ? FileFault::ReadOnly : FileFault::NoAccess;
    case EROFS: return FileFault::ReadOnly;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileFault::DiskFull;
    case EISDIR:
    case notARegularFile: return FileFault::NotAFile;
    case EEXIST: return writing ? FileFault::Exists : FileFault::System;
    default: return FileFault::System;
    }
}

void Drives::map(char letter, std::filesystem::path folder) {
    const int n = upper(letter) - 'A';
    if (n >= 0 && n < 3) folders_[n] = std::move(folder);
}

void Drives::mapStart(std::filesystem::path folder) { folders_[startFolder] = std::move(folder); }

void Drives::mapStartDefaults(std::filesystem::path folder) { startDefaults_ = std::move(folder); }

void Drives::fixStartFile(std::string_view name, std::filesystem::path file) {
    fixed_[upperText(name)] = std::move(file);
}

bool Drives::startFileFixed(std::string_view name) const { return fixed_.count(upperText(name)) != 0; }

void Drives::selectDrive(int n) {
    if (n >= 0 && n < 3 && folders_[n]) current_ = n;
}

std::optional<std::string> Drives::currentDirectory(char letter) const {
    const int n = upper(letter) - 'A';
    if (n < 0 || n >= 3 || !folders_[n]) return std::nullopt;
    return std::string();
}

bool Drives::holdsDisk(char letter) const {
    const int n = upper(letter) - 'A';
    if (n < 0 || n >= 3 || !folders_[n]) return false;
    DIR* dir = ::opendir(folders_[n]->c_str());
    if (!dir) return false;
    ::closedir(dir);
    return true;
}

// A DOS name as the program gives it: an optional "X:" and a plain 8.3 name
// (or pattern). Anything that could reach outside the drive's folder ("/",
// "\", "..", control characters) is not a plain name and is refused.
struct Drives::Target {
    int drive = -1;
    std::string name;  // without the drive
};

bool Drives::resolve(std::string_view text, bool pattern, Target& t, FileError& error) const {
    t.drive = current_;
    std::string_view rest = text;
    if (rest.size() >= 2 && rest[1] == ':') {
        t.drive = upper(rest[0]) - 'A';
        rest.remove_prefix(2);
        if (t.drive < 0 || t.drive >= 3) {
            error = {FileFault::BadName, std::string(text), 0, "Bad drive: " + std::string(text)};
            return false;
        }
    }
    std::string_view n, e;
    const bool ok = pattern ? parsePattern(rest).has_value() : splitName(rest, n, e, nameChar);
    if (!ok) {
        error = {FileFault::BadName, std::string(text), 0,
                 "Bad file name: \"" + std::string(text) +
                     "\" is not a DOS name (8.3 letters, digits and -_!#$%&'()@^`{}~)"};
        return false;
    }
    if (!folders_[t.drive]) {
        error = {FileFault::NoDisk, upperText(rest), 0,
                 std::string("Drive not ready: ") + char('A' + t.drive) + ": is not mapped to a folder"};
        return false;
    }
    t.name = std::string(rest);
    return true;
}

bool Drives::resolveStart(std::string_view text, Target& t, FileError& error) const {
    std::string_view n, e;
    if (!splitName(text, n, e, nameChar)) {
        error = {FileFault::BadName, std::string(text), 0, "Bad file name: \"" + std::string(text) + "\""};
        return false;
    }
    if (!folders_[startFolder]) {
        error = {FileFault::NoDisk, upperText(text), 0, "No start directory is given"};
        return false;
    }
    t.drive = startFolder;
    t.name = std::string(text);
    return true;
}

// The folder's valid DOS names, one entry for each name regardless of case:
// the entry spelled in upper case when there is one, otherwise the first of
// the spellings in byte order. Keyed by the upper-case name, so in name order.
std::map<std::string, std::string> Drives::entries(int folder) const {
    std::map<std::string, std::string> out;
    DIR* dir = ::opendir(folders_[folder]->c_str());
    if (!dir) return out;
    while (const dirent* ent = ::readdir(dir)) {
        const std::string name = ent->d_name;
        if (!validName(name)) continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        const std::string key = upperText(name);
        auto [it, added] = out.emplace(key, name);
        if (!added && it->second != key && (name == key || name < it->second)) it->second = name;
    }
    ::closedir(dir);
    return out;
}

std::vector<std::string> Drives::find(std::string_view pattern) const {
    Target t;
    FileError error;
    if (!resolve(pattern, true, t, error)) return {};
    const Pattern p = *parsePattern(t.name);
    // Named as DOS shows them, in capitals; reading or writing the name
    // finds the host file whatever its case.
    std::vector<std::string> names;
    for (const auto& [key, name] : entries(t.drive))
        if (matches(p, key)) names.push_back(key);
    return names;
}

std::filesystem::path Drives::hostFile(const Target& t) const {
    const std::string key = upperText(t.name);
    if (t.drive == startFolder) {
        if (const auto f = fixed_.find(key); f != fixed_.end()) return f->second;
    }
    const auto all = entries(t.drive);
    const auto it = all.find(key);
    if (it != all.end()) return *folders_[t.drive] / it->second;
    return *folders_[t.drive] / key;
}

// A start file the start directory lacks is read from the installed ones.
std::filesystem::path Drives::readFile(const Target& t) const {
    const std::filesystem::path own = hostFile(t);
    if (t.drive != startFolder || !startDefaults_ || fixed_.count(upperText(t.name))) return own;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(own, ec))) return own;
    const std::string key = upperText(t.name);
    for (std::filesystem::directory_iterator it(*startDefaults_, ec), end; !ec && it != end; it.increment(ec))
        if (upperText(it->path().filename().string()) == key) return it->path();
    return own;
}

std::optional<WritePlace> writePlace(const std::filesystem::path& named, bool mustExist) {
    namespace fs = std::filesystem;
    const uid_t me = ::geteuid();
    auto replaced = [&](std::string why) { return WritePlace{named, std::move(why)}; };
    // A link of another user may lead only to a file that user owns: it must
    // not let its owner write through us what he could not write himself.
    std::optional<uid_t> stranger;
    fs::path p = named;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        const bool there = ::lstat(p.c_str(), &st) == 0;
        if (!there || !S_ISLNK(st.st_mode)) {
            if (p == named) return WritePlace{named, {}};
            if (!there && mustExist) return replaced("it leads to " + p.string() + ", which does not exist");
            if (stranger && (!there || st.st_uid != *stranger))
                return replaced("it belongs to user " + std::to_string(*stranger) + " and leads to " + p.string() +
                                ", which is not that user's");
            return WritePlace{p, {}};
        }
        if (st.st_uid != me) {
            const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
            struct stat dir;
            if (::stat(folder.c_str(), &dir) != 0 || dir.st_uid != st.st_uid)
                return replaced("it belongs to user " + std::to_string(st.st_uid) + ", who does not own " +
                                folder.string());
            if (stranger && *stranger != st.st_uid) return replaced("its links belong to more than one other user");
            stranger = st.st_uid;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) return replaced("it cannot be read");
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return std::nullopt;
}

namespace {

// Puts the temporary file `temp` at `path`: replacing a file there, or with
// `createOnly` only where nothing is, decided by the rename itself.
int putInPlace(const std::string& temp, const std::filesystem::path& path, bool createOnly) {
    if (!createOnly) return ::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
#ifdef RENAME_NOREPLACE  // not in every C library (the web build's has none)
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // A file system without that rename: a hard link fails just as surely
    // on a name that is there.
    if (::link(temp.c_str(), path.c_str()) == 0) {
        ::unlink(temp.c_str());
        return 0;
    }
    if (errno != EMLINK && errno != EPERM && errno != ENOSYS) return errno;
    // Nor hard links (the web build's file systems): the name is claimed by
    // creating it, and the file then takes the place of what was claimed.
    const int claimed = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (claimed < 0) return errno;
    ::close(claimed);
    return ::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::vector<std::string> removeKilledWrites(const std::filesystem::path& folder) {
    std::vector<std::string> removed;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return removed;
    const time_t now = ::time(nullptr);
    while (const dirent* ent = ::readdir(dir)) {
        const std::string_view name = ent->d_name;
        constexpr size_t suffix = 7;  // ".XXXXXX"
        if (name.size() < 1 + suffix + 1 || name[0] != '.' || name[name.size() - suffix] != '.') continue;
        if (!validName(name.substr(1, name.size() - 1 - suffix))) continue;
        const int fd = ::openat(::dirfd(dir), ent->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= 60 &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale && ::unlinkat(::dirfd(dir), ent->d_name, 0) == 0) removed.emplace_back(name);
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

std::string writeFailureText(int failure) {
    if (failure == notARegularFile)
        return "it is not a regular file (a device, FIFO, socket or folder), which is never replaced";
    return std::strerror(failure);
}

int writeHostFile(const std::filesystem::path& named, std::string_view bytes, bool mustExist, std::string* replaced,
                  bool createOnly) {
    // A name that is the user's own symbolic link (a settings file kept
    // elsewhere) is written through to the file it names, in that file's
    // folder, so that the link stays a link. Any other link is replaced, as
    // if it were a file: someone else's link must not choose what we write.
    const auto place = writePlace(named, mustExist);
    if (!place) return ELOOP;
    const std::filesystem::path& path = place->path;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";

    // The mode of the file replaced, never of what a replaced link leads to.
    // Where the links lead there must be a regular file or nothing: run as
    // root, a rename over a device node would put a file in its place.
    struct stat old;
    const bool there = ::lstat(path.c_str(), &old) == 0;
    if (there && !S_ISREG(old.st_mode) && !(S_ISLNK(old.st_mode) && !place->refused.empty())) return notARegularFile;
    if (there && createOnly) return EEXIST;
    const bool hadFile = there && S_ISREG(old.st_mode);

    // The temporary name starts with "." so no listing ever shows it. It is
    // locked while it is written, so that a later start removes only the
    // temporary files of writes that were killed.
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    ::flock(fd, LOCK_EX | LOCK_NB);
    const mode_t mode = hadFile ? (old.st_mode & 07777) : newFileMode();
    // The old file's owner and group, where the process may give them (root
    // saving a teacher's file; a user whose file had another of his groups).
    // Before the mode, as a change of owner clears its set-id bits.
    if (hadFile && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        const int ignored = ::fchown(fd, uid_t(-1), old.st_gid);
        (void)ignored;
    }
    bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int why = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        why = errno;
    }
    if (written) {
        why = putInPlace(temp, path, createOnly);
        written = why == 0;
    }
    if (!written) {
        ::unlink(temp.c_str());
        return why;
    }
    // The rename itself is made durable with the folder.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    if (replaced) *replaced = place->refused;
    return 0;
}

std::optional<std::vector<uint8_t>> readHostFile(const std::filesystem::path& path, std::string_view shown,
                                                 FileError& error, std::uintmax_t limit) {
    auto fail = [&](FileFault fault, const std::string& why) {
        error = {fault, std::string(shown), 0, why + ": " + std::string(shown) + " (" + path.string() + ")"};
        return std::nullopt;
    };
    // Someone else's symbolic link must not choose what we read either: run
    // as root, a pupil's PROEF.PRG leading to a file only root may read would
    // have its first line shown in the error report.
    const auto place = writePlace(path, true);
    if (!place) return fail(FileFault::System, std::strerror(ELOOP));
    if (!place->refused.empty())
        return fail(FileFault::NoAccess, "A symbolic link that is not followed (" + place->refused + ")");
    // Without O_NONBLOCK a FIFO would hold the open until a writer came.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int e = errno;
        if (e != ENOENT) return fail(faultOfErrno(e, false), std::strerror(e));
        std::error_code ignored;
        const bool folderThere = std::filesystem::is_directory(path.parent_path(), ignored);
        return fail(folderThere ? FileFault::NotFound : FileFault::NoDisk, "File not found");
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!regular || std::uintmax_t(st.st_size) > limit) {
        ::close(fd);
        return regular ? fail(FileFault::TooLarge, "File too large") : fail(FileFault::NotAFile, "Not a file");
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return fail(faultOfErrno(e, false), std::strerror(e));
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buf, buf + n);
        if (bytes.size() > limit) {
            ::close(fd);
            return fail(FileFault::TooLarge, "File too large");
        }
    }
    ::close(fd);
    return bytes;
}

std::optional<std::vector<uint8_t>> Drives::readTarget(const Target& t, FileError& error) const {
    return readHostFile(readFile(t), upperText(t.name), error);
}

std::optional<std::vector<uint8_t>> Drives::read(std::string_view name, FileError& error) const {
    Target t;
    if (!resolve(name, false, t, error)) return std::nullopt;
    return readTarget(t, error);
}

std::optional<std::vector<uint8_t>> Drives::readStart(std::string_view name, FileError& error) const {
    Target t;
    if (!resolveStart(name, t, error)) return std::nullopt;
    return readTarget(t, error);
}

bool Drives::write(std::string_view name, std::string_view bytes, FileError& error) {
    Target t;
    return resolve(name, false, t, error) && writeTarget(t, bytes, false, error);
}

bool Drives::writeNew(std::string_view name, std::string_view bytes, FileError& error) {
    Target t;
    return resolve(name, false, t, error) && writeTarget(t, bytes, true, error);
}

bool Drives::writeStart(std::string_view name, std::string_view bytes, FileError& error) {
    Target t;
    return resolveStart(name, t, error) && writeTarget(t, bytes, false, error);
}

bool Drives::writeStartNew(std::string_view name, std::string_view bytes, FileError& error) {
    Target t;
    return resolveStart(name, t, error) && writeTarget(t, bytes, true, error);
}

bool Drives::removeStart(std::string_view name) {
    Target t;
    FileError error;
    if (!resolveStart(name, t, error) || startFileFixed(t.name)) return false;
    std::error_code ec;
    return std::filesystem::remove(hostFile(t), ec);
}

bool Drives::writeTarget(const Target& t, std::string_view bytes, bool createOnly, FileError& error) {
    const std::filesystem::path named = hostFile(t);
    const std::string shown = upperText(t.name);
    if (t.drive == startFolder && startFileFixed(t.name)) {
        error = {FileFault::ReadOnly, shown, 0, shown + " (" + named.string() + ") is used in place and never written"};
        return false;
    }
    std::string replaced;
    if (const int e = writeHostFile(named, bytes, t.drive != startFolder, &replaced, createOnly); e != 0) {
        error = {faultOfErrno(e, true), shown, 0,
                 "Cannot write " + shown + " (" + named.string() + "): " + writeFailureText(e)};
        return false;
    }
    if (!replaced.empty())
        sayOnStderr(named.string() + " was a symbolic link that is not followed (" + replaced +
                    "): the link is replaced by the file " + shown);
    host_.trace(TraceEvent::file(shown));
    return true;
}

std::filesystem::path Drives::hostPath(std::string_view name) const {
    Target t;
    FileError error;
    if (!resolve(name, false, t, error)) return {};
    return hostFile(t);
}

std::filesystem::path Drives::startHostPath(std::string_view name) const {
    Target t;
    FileError error;
    if (!resolveStart(name, t, error)) return {};
    return readFile(t);
}

}  // namespace platform
