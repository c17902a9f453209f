#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "platform/files/drives.h"
#include "platform/setup/start_folder.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct StartFolderTest : testing::Test {
    void SetUp() override {
        places = {.current = root / "here", .user = root / "home" / "varmolt", .defaults = root / "share",
                  .teacherSettings = root / "etc" / "WUXBMODU.INI"};
        fs::create_directories(places.current);
        fs::create_directories(places.defaults);
        put(places.defaults / "WUXBMODU.INI", "installed settings");
        put(places.defaults / "MENU.GRP", "menu picture");
        put(places.defaults / "PIJL.GRP", "arrow picture");
    }

    TempFolder temp;
    fs::path root = temp.path;
    platform::StartFolderPlaces places;
    std::string error;
};

TEST_F(StartFolderTest, AFolderWithASettingsFileIsTakenAsItIs) {
    put(places.current / "wuxbmodu.ini", "own settings");
    const auto start = platform::chooseStartFolder(places, error);
    ASSERT_TRUE(start) << error;
    EXPECT_EQ(start->dir, places.current);
    EXPECT_TRUE(start->copied.empty());
    EXPECT_FALSE(fs::exists(places.user));
}

TEST_F(StartFolderTest, TheFirstRunMakesTheUsersFolderFromTheInstalledFiles) {
    const auto start = platform::chooseStartFolder(places, error);
    ASSERT_TRUE(start) << error;
    EXPECT_EQ(start->dir, places.user);
    EXPECT_EQ(start->copied, (std::vector<std::string>{"MENU.GRP", "PIJL.GRP", "WUXBMODU.INI"}));
    EXPECT_EQ(slurp(places.user / "WUXBMODU.INI"), "installed settings");
    EXPECT_EQ(slurp(places.user / "PIJL.GRP"), "arrow picture");

    // The next run finds everything in place and says nothing.
    const auto again = platform::chooseStartFolder(places, error);
    ASSERT_TRUE(again) << error;
    EXPECT_TRUE(again->copied.empty());
}

TEST_F(StartFolderTest, ATeachersFilesAreNeverReplacedAndMissingOnesComeBack) {
    fs::create_directories(places.user);
    put(places.user / "wuxbmodu.ini", "the teacher's settings");
    put(places.user / "MENU.GRP", "a changed picture");
    const auto start = platform::chooseStartFolder(places, error);
    ASSERT_TRUE(start) << error;
    EXPECT_EQ(start->copied, std::vector<std::string>{"PIJL.GRP"});
    EXPECT_EQ(slurp(places.user / "wuxbmodu.ini"), "the teacher's settings");
    EXPECT_FALSE(fs::exists(places.user / "WUXBMODU.INI"));  // no second settings file beside it
    EXPECT_EQ(slurp(places.user / "MENU.GRP"), "a changed picture");
}

TEST_F(StartFolderTest, ASchoolWideSettingsFileSeedsNewFolders) {
    fs::create_directories(places.teacherSettings.parent_path());
    put(places.teacherSettings, "school settings");
    ASSERT_TRUE(platform::chooseStartFolder(places, error)) << error;
    EXPECT_EQ(slurp(places.user / "WUXBMODU.INI"), "school settings");
    EXPECT_EQ(slurp(places.user / "MENU.GRP"), "menu picture");
}

TEST_F(StartFolderTest, FailuresNameTheFolder) {
    // A file where the folder should be.
    fs::create_directories(places.user.parent_path());
    put(places.user, "not a folder");
    EXPECT_FALSE(platform::chooseStartFolder(places, error));
    EXPECT_NE(error.find(places.user.string()), std::string::npos) << error;

    places.user.clear();
    EXPECT_FALSE(platform::chooseStartFolder(places, error));
    EXPECT_NE(error.find("--dir"), std::string::npos) << error;
}

// Start files of a few pages each, for the seeding that fails halfway.
struct SeedTest : StartFolderTest {
    void SetUp() override {
        StartFolderTest::SetUp();
        for (const char* name : {"A.GRP", "B.GRP", "C.GRP", "D.GRP", "E.GRP"})
            put(places.defaults / name, std::string(20 * 1024, name[0]));
    }
    // Every start file in the user's folder is whole or absent; the names
    // of the ones there.
    std::vector<std::string> wholeOrAbsent() const {
        std::vector<std::string> there;
        for (const auto& e : fs::directory_iterator(places.defaults)) {
            const fs::path copy = places.user / e.path().filename();
            if (!fs::exists(copy)) continue;
            EXPECT_EQ(slurp(copy), slurp(e.path())) << copy << " is not whole";
            there.push_back(e.path().filename().string());
        }
        return there;
    }
    bool complete() const { return wholeOrAbsent().size() == 8; }
};

// A full disk stops the seeding with a message; what is there is whole, and
// once there is room a later start completes it. The small full file system
// is a tmpfs, which only root may mount.
TEST_F(SeedTest, AFullDiskLeavesEachFileWholeOrAbsent) {
    fs::create_directories(places.user);
    if (::mount("tmpfs", places.user.c_str(), "tmpfs", 0, "size=48k") != 0) {
        std::cout << "skipped: a small tmpfs cannot be mounted here (" << std::strerror(errno) << ")\n";
        GTEST_SKIP();
    }
    const std::unique_ptr<const char, void (*)(const char*)> mounted(places.user.c_str(),
                                                                      [](const char* p) { ::umount(p); });
    EXPECT_FALSE(platform::chooseStartFolder(places, error));
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    EXPECT_LT(wholeOrAbsent().size(), 8u);
    ASSERT_EQ(::mount("tmpfs", places.user.c_str(), "tmpfs", MS_REMOUNT, "size=1m"), 0);
    EXPECT_TRUE(platform::chooseStartFolder(places, error)) << error;
    EXPECT_TRUE(complete());
    EXPECT_EQ(std::distance(fs::directory_iterator(places.user), fs::directory_iterator()), 8);  // no temporary
}

// Killed in the middle of a file (here by the file size limit, whose signal
// ends the process where it writes): the next start completes the folder
// and, once the killed write is old, removes its temporary file.
TEST_F(SeedTest, AKillDuringTheCopyIsMendedByTheNextStart) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit small{10 * 1024, 10 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::string ignored;
        platform::chooseStartFolder(places, ignored);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_LT(wholeOrAbsent().size(), 8u);

    ASSERT_TRUE(platform::chooseStartFolder(places, error)) << error;
    EXPECT_TRUE(complete());
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(places.user))
        if (e.path().filename().string()[0] == '.') left.push_back(e.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(platform::removeKilledWrites(places.user).empty());  // it might still be written
    const timespec old[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, left[0].c_str(), old, 0), 0);
    EXPECT_EQ(platform::removeKilledWrites(places.user), std::vector<std::string>{left[0].filename().string()});
    EXPECT_FALSE(fs::exists(left[0]));
}

// Three programs starting at once into a new folder all start, with every
// file whole, round after round.
TEST_F(SeedTest, ProgramsStartingAtOnceAllGetAWholeFolder) {
    for (int round = 0; round < 30; ++round) {
        fs::remove_all(places.user);
        std::vector<pid_t> children;
        for (int k = 0; k < 3; ++k) {
            const pid_t child = ::fork();
            if (child == 0) {
                std::string ignored;
                const auto start = platform::chooseStartFolder(places, ignored);
                ::_exit(start && !platform::settingsFileIn(start->dir).empty() ? 0 : 1);
            }
            children.push_back(child);
        }
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        EXPECT_TRUE(complete()) << "round " << round;
    }
}

// A temporary file of a write that is still going on (locked) stays, and so
// do files that only look like one.
TEST(KilledWrites, OnlyUnlockedOldTemporariesOfDosNamesGo) {
    TempFolder dir;
    const timespec old[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    for (const char* name : {".PROEF1.PRG.a1B2c3", ".WUXBMODU.INI.XXXXXX", ".busy.prg.zzzzzz", ".notes.txt", ".PROEF1.PRG.abc",
                             ".LONGNAME12.PRG.abcdef", "PROEF1.PRG"}) {
        put(dir.path / name, "x");
        ASSERT_EQ(::utimensat(AT_FDCWD, (dir.path / name).c_str(), old, 0), 0);
    }
    const int busy = ::open((dir.path / ".busy.prg.zzzzzz").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    auto removed = platform::removeKilledWrites(dir.path);
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{".PROEF1.PRG.a1B2c3", ".WUXBMODU.INI.XXXXXX"}));
    ::close(busy);
    EXPECT_TRUE(fs::exists(dir.path / ".busy.prg.zzzzzz"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 5);
}

TEST_F(StartFolderTest, WithoutInstalledFilesTheUsersFolderIsStillUsed) {
    places.defaults.clear();
    const auto start = platform::chooseStartFolder(places, error);
    ASSERT_TRUE(start) << error;
    EXPECT_EQ(start->dir, places.user);
    EXPECT_TRUE(fs::is_directory(places.user));
    EXPECT_TRUE(start->copied.empty());
}

}  // namespace
