#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "fake_backend.h"
#include "platform/files/drives.h"
#include "platform/files/host_config.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

struct DrivesTest : testing::Test {
    void SetUp() override {
        c = root / "c";
        fs::create_directories(c);
        drives.map('C', c);
    }

    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(c)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    FakeHost fake;
    platform::Drives drives{fake.host};
    TempFolder temp;
    fs::path root = temp.path, c;
};

using Names = std::vector<std::string>;

// Names are listed as DOS shows them, in capitals, whatever their case on
// the host; two host files whose names differ only in case are one name.
TEST_F(DrivesTest, FindFollowsDosWildcardsOverValidNamesOnly) {
    for (const char* n : {"proef2.prg", "PROEF1.PRG", "Proef1.prg", "Arm1.Rob", "README", "P.PRG", "PROEF10.PRGX",
                          "LONGNAME12.PRG", "has space.prg", "a.b.c", ".hidden.prg", "plus+.prg"})
        put(c / n, "x");
    fs::create_directory(c / "DIR.PRG");  // folders are never listed

    const std::vector<std::pair<std::string, Names>> cases = {
        {"*.prg", {"P.PRG", "PROEF1.PRG", "PROEF2.PRG"}},
        {"C:*.PRG", {"P.PRG", "PROEF1.PRG", "PROEF2.PRG"}},
        {"proef?.prg", {"PROEF1.PRG", "PROEF2.PRG"}},
        {"PROEF1?.PRG", {"PROEF1.PRG"}},                     // "?" also matches the end of a shorter name
        {"P*1.PRG", {"P.PRG", "PROEF1.PRG", "PROEF2.PRG"}},  // after "*" the part is ignored
        {"ARM1.rob", {"ARM1.ROB"}},
        {"arm1.ro?", {"ARM1.ROB"}},
        {"*.r*", {"ARM1.ROB"}},
        {"*", {"README"}},  // no extension in the pattern: names without one
        {"*.*", {"ARM1.ROB", "P.PRG", "PROEF1.PRG", "PROEF2.PRG", "README"}},
        {"PROEF3.PRG", {}},
        {"../c/*.prg", {}},
        {"D:*.PRG", {}},
        {"A:*.PRG", {}},  // not mapped
    };
    for (const auto& [pattern, expected] : cases) EXPECT_EQ(drives.find(pattern), expected) << pattern;
}

TEST_F(DrivesTest, ReadAndWriteLookUpNamesWithoutRegardToCase) {
    put(c / "proef1.prg", "old");
    platform::FileError error;
    auto bytes = drives.read("C:PROEF1.PRG", error);
    ASSERT_TRUE(bytes) << error.detail;
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "old");

    ASSERT_TRUE(drives.write("Proef1.Prg", "new", error)) << error.detail;  // keeps the spelling it has
    ASSERT_TRUE(drives.write("c:arm1.rob", "arm", error)) << error.detail;  // a new file: upper case
    EXPECT_EQ(folderNames(), (Names{"ARM1.ROB", "proef1.prg"}));
    EXPECT_EQ(slurp(c / "proef1.prg"), "new");
    EXPECT_EQ(fake.trace, (Names{"file PROEF1.PRG", "file ARM1.ROB"}));
    EXPECT_EQ(drives.hostPath("PROEF1.PRG"), c / "proef1.prg");
    EXPECT_EQ(drives.hostPath("new.prg"), c / "NEW.PRG");

    EXPECT_FALSE(drives.read("MISSING.PRG", error));
    EXPECT_NE(error.detail.find("File not found"), std::string::npos) << error.detail;
    EXPECT_NE(error.detail.find("MISSING.PRG"), std::string::npos) << error.detail;
    EXPECT_EQ(error.fault, platform::FileFault::NotFound);

    fs::create_directories(c / "WUXBMODU.INI");  // a folder where a file belongs
    EXPECT_FALSE(drives.read("wuxbmodu.ini", error));
    EXPECT_EQ(error.detail.rfind("Not a file: WUXBMODU.INI", 0), 0u) << error.detail;
    EXPECT_EQ(error.fault, platform::FileFault::NotAFile);

    ASSERT_EQ(mkfifo((c / "PIJL.GRP").c_str(), 0600), 0);  // opening it must not wait for a writer
    EXPECT_FALSE(drives.read("PIJL.GRP", error));
    EXPECT_EQ(error.detail.rfind("Not a file: PIJL.GRP", 0), 0u) << error.detail;

    drives.map('A', root / "nofloppy");  // a drive whose folder is not there
    EXPECT_FALSE(drives.read("A:PROEF1.PRG", error));
    EXPECT_EQ(error.fault, platform::FileFault::NoDisk);
    EXPECT_FALSE(drives.write("A:PROEF1.PRG", "x", error));
    EXPECT_EQ(error.fault, platform::FileFault::NoDisk);
    EXPECT_EQ(error.file, "PROEF1.PRG");
}

TEST_F(DrivesTest, TheStartDirectoryStaysWhereverTheDrivesPoint) {
    const fs::path start = root / "start";
    fs::create_directories(start);
    put(start / "wuxbmodu.ini", "settings");
    put(c / "WUXBMODU.INI", "not these");
    drives.mapStart(start);
    fs::create_directories(root / "a");
    drives.map('A', root / "a");
    drives.selectDrive(0);
    platform::FileError error;
    const auto bytes = drives.readStart("WUXBMODU.INI", error);
    ASSERT_TRUE(bytes) << error.detail;
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "settings");
    ASSERT_TRUE(drives.writeStart("WUXBMODU.INI", "new", error)) << error.detail;
    EXPECT_EQ(slurp(start / "wuxbmodu.ini"), "new");
    EXPECT_EQ(slurp(c / "WUXBMODU.INI"), "not these");
    EXPECT_TRUE(fs::is_empty(root / "a"));
    EXPECT_EQ(drives.startHostPath("WUXBMODU.INI"), start / "wuxbmodu.ini");
    for (const char* bad : {"C:WUXBMODU.INI", "../c/WUXBMODU.INI", ""}) {
        EXPECT_FALSE(drives.readStart(bad, error)) << bad;
        EXPECT_EQ(error.fault, platform::FileFault::BadName) << bad;
    }
    EXPECT_FALSE(drives.readStart("PIJL.GRP", error));
    EXPECT_EQ(error.fault, platform::FileFault::NotFound);
    EXPECT_EQ(error.file, "PIJL.GRP");
}

TEST(DosName, TheCharactersDosAllowsInAShortName) {
    for (const char* name : {"A-B", "ZZ_9", "x", "12345678", "!#$%&'()", "-@^_`{}~", "proef1"})
        EXPECT_TRUE(platform::isDosName(name)) << name;
    for (const char* name : {"",    "123456789", "A.B", "A B", "A/B",  "A\\B", "..",  "A*",   "A?",    "C:A",
                             "A+B", "A,B",       "A;B", "A=B", "A[B]", "A\"B", "A|B", "A<B>", "A\x01", "\xc3\xa9"})
        EXPECT_FALSE(platform::isDosName(name)) << name;
}

TEST_F(DrivesTest, NamesThatAreNotPlainDosNamesAreRefused) {
    fs::create_directory(c / "sub");
    put(c / "sub" / "X.PRG", "inside");
    for (const char* name :
         {"../ESCAPE.PRG", "..", "sub/X.PRG", "sub\\X.PRG", "/tmp/X.PRG", "X\x01.PRG", "", "TOOLONGNAME.PRG", "X.PRGX",
          "X.", ".PRG", "X Y.PRG", "D:X.PRG", "A:X.PRG", "*.PRG", "X?.PRG"}) {
        platform::FileError error;
        EXPECT_FALSE(drives.write(name, "bad", error)) << name;
        EXPECT_FALSE(error.detail.empty()) << name;
        EXPECT_FALSE(drives.read(name, error)) << name;
        EXPECT_TRUE(drives.hostPath(name).empty()) << name;
    }
    EXPECT_EQ(folderNames(), (Names{"sub"}));
    EXPECT_FALSE(fs::exists(root / "ESCAPE.PRG"));
    EXPECT_EQ(slurp(c / "sub" / "X.PRG"), "inside");
    EXPECT_TRUE(fake.trace.empty());
}

TEST_F(DrivesTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    put(c / "PROEF1.PRG", "old program");
    // A file size limit makes the write fail even for root, where a
    // read-only folder would not.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &small);
    platform::FileError error;
    const bool ok = drives.write("PROEF1.PRG", std::string(100, 'n'), error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_NE(error.detail.find("PROEF1.PRG"), std::string::npos) << error.detail;
    EXPECT_EQ(slurp(c / "PROEF1.PRG"), "old program");
    EXPECT_EQ(folderNames(), (Names{"PROEF1.PRG"}));
    EXPECT_TRUE(fake.trace.empty());
}

// A settings file kept elsewhere and linked into the start folder: the write
// goes through to the file the link names, atomically in that file's folder,
// and the link stays a link; links that go round are an error.
TEST_F(DrivesTest, WritesGoThroughSymbolicLinks) {
    const fs::path shared = root / "shared";
    fs::create_directories(shared / "etc");
    put(shared / "etc" / "real.ini", "old");
    fs::create_symlink("etc/real.ini", shared / "hop");      // relative, from the link's folder
    fs::create_symlink(shared / "hop", c / "WUXBMODU.INI");  // absolute, to another link
    platform::FileError error;
    ASSERT_TRUE(drives.write("wuxbmodu.ini", "new", error)) << error.detail;
    EXPECT_TRUE(fs::is_symlink(c / "WUXBMODU.INI"));
    EXPECT_TRUE(fs::is_symlink(shared / "hop"));
    EXPECT_EQ(slurp(shared / "etc" / "real.ini"), "new");
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"WUXBMODU.INI"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(shared / "etc"), fs::directory_iterator()), 1);
    // The settings file's link to a file that is not there yet makes it.
    drives.mapStart(c);
    fs::remove(shared / "etc" / "real.ini");
    ASSERT_TRUE(drives.writeStart("WUXBMODU.INI", "made", error)) << error.detail;
    EXPECT_EQ(slurp(shared / "etc" / "real.ini"), "made");

    fs::create_symlink("LUS2.PRG", c / "LUS1.PRG");
    fs::create_symlink("LUS1.PRG", c / "LUS2.PRG");
    EXPECT_FALSE(drives.write("LUS1.PRG", "x", error));
    EXPECT_NE(error.detail.find("symbolic links"), std::string::npos) << error.detail;
}

// A link that is not the user's own, or a program file's link to nothing, is
// not followed: the save replaces the link itself with the file, says so on
// stderr, and what the link pointed at stays as it was (or is not made).
// Links of another user can only be made by root, so those cases need it.
TEST_F(DrivesTest, OnlyTheUsersOwnLinksAreFollowed) {
    const uid_t other = 4242;
    const fs::path pupil = root / "pupil", elsewhere = root / "elsewhere";
    fs::create_directories(pupil);
    fs::create_directories(elsewhere);
    drives.map('A', pupil);
    auto ownedBy = [](const fs::path& p, uid_t uid) { ASSERT_EQ(::lchown(p.c_str(), uid, uid), 0) << p; };

    struct Case {
        const char* what;
        bool needsRoot;
        std::function<void()> make;  // makes the link (and what it leads to)
        std::string name;            // the program's name of the file
        fs::path link, target;
        bool followed;
    };
    const fs::path mine = elsewhere / "mine.prg", nothing = elsewhere / "nothing.prg";
    const std::vector<Case> cases = {
        {"my own link to nothing", false, [&] { fs::create_symlink(nothing, c / "DANG.PRG"); }, "DANG.PRG",
         c / "DANG.PRG", nothing, false},
        {"my own link to a file", false,
         [&] {
             put(mine, "old");
             fs::create_symlink(mine, c / "MINE.PRG");
         },
         "MINE.PRG", c / "MINE.PRG", mine, true},
        {"another user's link in my folder", true,
         [&] {
             put(mine, "old");
             fs::create_symlink(mine, c / "PUPIL.PRG");
             ownedBy(c / "PUPIL.PRG", other);
         },
         "PUPIL.PRG", c / "PUPIL.PRG", mine, false},
        {"another user's link in his folder to his file", true,
         [&] {
             ownedBy(pupil, other);
             put(elsewhere / "his.prg", "old");
             ownedBy(elsewhere / "his.prg", other);
             fs::create_symlink(elsewhere / "his.prg", pupil / "HIS.PRG");
             ownedBy(pupil / "HIS.PRG", other);
         },
         "A:HIS.PRG", pupil / "HIS.PRG", elsewhere / "his.prg", true},
        {"another user's link in his folder to my file", true,
         [&] {
             ownedBy(pupil, other);
             put(mine, "old");
             fs::create_symlink(mine, pupil / "TOMINE.PRG");
             ownedBy(pupil / "TOMINE.PRG", other);
         },
         "A:TOMINE.PRG", pupil / "TOMINE.PRG", mine, false},
        {"my link to another user's link in my folder", true,
         [&] {
             put(mine, "old");
             fs::create_symlink(mine, c / "HOP");
             ownedBy(c / "HOP", other);
             fs::create_symlink("HOP", c / "CHAIN.PRG");
         },
         "CHAIN.PRG", c / "CHAIN.PRG", mine, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.needsRoot && ::geteuid() != 0) continue;
        k.make();
        // A read goes where a write would go, and no further.
        platform::FileError readError;
        const auto before = drives.read(k.name, readError);
        if (k.followed) {
            ASSERT_TRUE(before) << readError.detail;
            EXPECT_EQ(std::string(before->begin(), before->end()), "old");
        } else {
            EXPECT_FALSE(before) << "read through a link that is not followed";
        }
        testing::internal::CaptureStderr();
        platform::FileError error;
        ASSERT_TRUE(drives.write(k.name, "new", error)) << error.detail;
        const std::string said = testing::internal::GetCapturedStderr();
        if (k.followed) {
            EXPECT_TRUE(fs::is_symlink(k.link));
            EXPECT_EQ(slurp(k.target), "new");
            EXPECT_EQ(said, "");
        } else {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(k.link)));
            EXPECT_EQ(slurp(k.link), "new");
            if (k.target == nothing)
                EXPECT_FALSE(fs::exists(nothing));
            else
                EXPECT_EQ(slurp(k.target), "old");
            EXPECT_NE(said.find("the link is replaced by the file"), std::string::npos) << said;
            EXPECT_NE(said.find(k.link.string()), std::string::npos) << said;
        }
        fs::remove(mine);
        fs::remove(k.link);
    }
}

// Root (the real card) saving over a teacher's file: the new file is still
// the teacher's, with its group and mode, and so is the file a settings
// link leads to.
TEST_F(DrivesTest, AReplacedFileKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    const fs::path teacher = root / "teacher";
    fs::create_directories(teacher);
    put(teacher / "real.ini", "old");
    put(c / "PROEF1.PRG", "old");
    for (const fs::path& f : {teacher / "real.ini", c / "PROEF1.PRG"}) {
        ASSERT_EQ(::chown(f.c_str(), 4242, 4343), 0);
        ASSERT_EQ(::chmod(f.c_str(), 0640), 0);
    }
    ASSERT_EQ(::chown(teacher.c_str(), 4242, 4343), 0);
    fs::create_symlink(teacher / "real.ini", c / "WUXBMODU.INI");
    drives.mapStart(c);
    platform::FileError error;
    ASSERT_TRUE(drives.write("PROEF1.PRG", "new", error)) << error.detail;
    ASSERT_TRUE(drives.writeStart("WUXBMODU.INI", "new", error)) << error.detail;
    for (const fs::path& f : {teacher / "real.ini", c / "PROEF1.PRG"}) {
        SCOPED_TRACE(f.string());
        struct stat st;
        ASSERT_EQ(::lstat(f.c_str(), &st), 0);
        EXPECT_EQ(slurp(f), "new");
        EXPECT_EQ(st.st_uid, 4242u);
        EXPECT_EQ(st.st_gid, 4343u);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

// Run as root (the real card needs it), a rename over a device node puts a
// file in its place. Whatever the links lead to that is not a regular file
// stays as it was, and each writer says why; the device node is the test's
// own (never a real one of /dev), so it needs root too.
TEST_F(DrivesTest, WhatIsNotARegularFileIsNeverReplaced) {
    const fs::path things = root / "things";
    fs::create_directories(things);
    struct Thing {
        const char* what;
        std::function<bool(const fs::path&)> make;
    };
    const std::vector<Thing> kinds = {
        {"a device node", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
        {"a FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0666) == 0; }},
        {"a socket",
         [](const fs::path& p) {
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
             ::close(fd);
             return bound;
         }},
        {"a folder", [](const fs::path& p) { return fs::create_directory(p); }},
    };
    drives.mapStart(c);
    const fs::path config = root / "config" / "varmolt.conf";
    fs::create_directories(config.parent_path());
    for (const Thing& k : kinds) {
        SCOPED_TRACE(k.what);
        const fs::path target = things / "target", plain = c / "PLAIN.PRG";
        if (!k.make(target) || !k.make(plain)) {
            ASSERT_NE(::geteuid(), 0u) << "root could not make it";
            std::cout << "skipped " << k.what << ": only root can make one\n";
            continue;
        }
        struct stat before;
        ASSERT_EQ(::lstat(target.c_str(), &before), 0);
        for (const fs::path& link : {c / "PROEF1.PRG", c / "WUXBMODU.INI", config}) fs::create_symlink(target, link);

        platform::FileError error;
        EXPECT_FALSE(drives.write("PROEF1.PRG", "program", error));
        EXPECT_EQ(error.fault, platform::FileFault::NotAFile);
        EXPECT_NE(error.detail.find("not a regular file"), std::string::npos) << error.detail;
        EXPECT_FALSE(drives.writeNew("PLAIN.PRG", "program", error));
        EXPECT_EQ(error.fault, platform::FileFault::NotAFile);
        EXPECT_FALSE(drives.writeStart("WUXBMODU.INI", "settings", error));
        EXPECT_EQ(error.fault, platform::FileFault::NotAFile);
        std::string said;
        EXPECT_FALSE(platform::writeHostConfig(config, {true}, said));
        EXPECT_NE(said.find("not remembered"), std::string::npos) << said;

        for (const fs::path& p : {target, plain}) {
            struct stat after;
            ASSERT_EQ(::lstat(p.c_str(), &after), 0) << p;
            EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << p;
            EXPECT_EQ(after.st_rdev, before.st_rdev) << p;
        }
        for (const fs::path& link : {c / "PROEF1.PRG", c / "WUXBMODU.INI", config}) EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(folderNames(), (Names{"PLAIN.PRG", "PROEF1.PRG", "WUXBMODU.INI"}));  // no temporary left
        for (const fs::path& p : {target, plain, c / "PROEF1.PRG", c / "WUXBMODU.INI", config}) fs::remove_all(p);
    }
    EXPECT_TRUE(fake.trace.empty());
}

// A name the save dialog found free is made only if it is still free when
// the file is put in place: what another program saved meanwhile stays.
TEST_F(DrivesTest, ANewFileNeverReplacesOneThatAppeared) {
    platform::FileError error;
    ASSERT_TRUE(drives.writeNew("SAMEN.PRG", "first", error)) << error.detail;
    EXPECT_FALSE(drives.writeNew("samen.prg", "second", error));
    EXPECT_EQ(error.fault, platform::FileFault::Exists);
    EXPECT_EQ(slurp(c / "SAMEN.PRG"), "first");
    // Also a link, even one that leads nowhere, holds the name.
    fs::create_symlink(root / "nowhere", c / "LINK.PRG");
    EXPECT_FALSE(drives.writeNew("LINK.PRG", "second", error));
    EXPECT_EQ(error.fault, platform::FileFault::Exists);
    EXPECT_EQ(folderNames(), (Names{"LINK.PRG", "SAMEN.PRG"}));
    EXPECT_EQ(fake.trace, (std::vector<std::string>{"file SAMEN.PRG"}));
}

TEST_F(DrivesTest, DrivesAreFoldersAndUnmappedOnesAreIgnored) {
    drives.map('A', root / "floppy");
    EXPECT_FALSE(drives.holdsDisk('A'));  // the folder does not exist yet
    fs::create_directory(root / "floppy");
    EXPECT_TRUE(drives.holdsDisk('A'));
    EXPECT_FALSE(drives.holdsDisk('B'));

    EXPECT_EQ(drives.currentDrive(), 2);
    drives.selectDrive(1);  // B: has no folder
    EXPECT_EQ(drives.currentDrive(), 2);
    drives.selectDrive(7);
    EXPECT_EQ(drives.currentDrive(), 2);
    drives.selectDrive(0);
    EXPECT_EQ(drives.currentDrive(), 0);
    EXPECT_EQ(drives.currentDirectory('C'), std::optional<std::string>(""));
    EXPECT_EQ(drives.currentDirectory('B'), std::nullopt);

    put(root / "floppy" / "F.PRG", "f");
    EXPECT_EQ(drives.find("*.PRG"), (Names{"F.PRG"}));  // the current drive
    EXPECT_EQ(drives.find("C:*.PRG"), Names{});
}

}  // namespace

namespace {

// The start folder of an installed program: its own files first, the
// installed ones where it has none, and a school's settings file used where
// it lies and never written.
TEST_F(DrivesTest, StartFilesComeFromTheStartFolderThenTheInstalledOnes) {
    const fs::path share = root / "share", etc = root / "etc";
    fs::create_directories(share);
    fs::create_directories(etc);
    put(share / "PIJL.GRP", "installed arrow");
    put(share / "MENU.GRP", "installed menu");
    put(c / "menu.grp", "own menu");
    put(etc / "WUXBMODU.INI", "school settings");
    drives.mapStart(c);
    drives.mapStartDefaults(share);
    drives.fixStartFile("wuxbmodu.ini", etc / "WUXBMODU.INI");

    platform::FileError error;
    auto text = [&](const char* name) {
        const auto bytes = drives.readStart(name, error);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "(" + error.detail + ")";
    };
    EXPECT_EQ(text("PIJL.GRP"), "installed arrow");
    EXPECT_EQ(text("MENU.GRP"), "own menu");
    EXPECT_EQ(text("WUXBMODU.INI"), "school settings");
    EXPECT_TRUE(drives.startFileFixed("WUXBMODU.INI"));
    EXPECT_FALSE(drives.startFileFixed("PIJL.GRP"));

    EXPECT_FALSE(drives.writeStart("WUXBMODU.INI", "a pupil's", error));
    EXPECT_EQ(error.fault, platform::FileFault::ReadOnly);
    EXPECT_EQ(slurp(etc / "WUXBMODU.INI"), "school settings");
    EXPECT_FALSE(fs::exists(c / "WUXBMODU.INI"));
    // A picture written is the start folder's own, and read from there on.
    EXPECT_TRUE(drives.writeStart("PIJL.GRP", "own arrow", error)) << error.detail;
    EXPECT_EQ(text("PIJL.GRP"), "own arrow");
    EXPECT_EQ(slurp(share / "PIJL.GRP"), "installed arrow");
}

}  // namespace
