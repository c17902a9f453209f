#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the next line runs. The parent folder must exist already.
void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct StartFolderTest : testing::Test {
    void SetUp() override {
        places = {.current = root / "here", .user = root / "home" / "varmolt", .defaults = root / "share"};
        fs::create_directories(places.current);
        fs::create_directories(places.defaults);
        put(places.defaults / "WUXBMODU.INI", "installed settings");
        put(places.defaults / "MENU.GRP", "menu picture");
        put(places.defaults / "PIJL.GRP", "arrow picture");
    }

    TempFolder temp;
    // Members are initialised in the order they are declared, so temp has to stay above root.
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
    EXPECT_TRUE(start->defaults.empty());  // a folder found ready holds all it needs
    EXPECT_FALSE(fs::exists(places.user));
}

TEST_F(StartFolderTest, TheFirstRunGivesTheUserASettingsFileAndLeavesThePicturesInstalled) {
    const auto start = platform::chooseStartFolder(places, error);
    ASSERT_TRUE(start) << error;
    EXPECT_EQ(start->dir, places.user);
    EXPECT_EQ(start->defaults, places.defaults);
    EXPECT_EQ(start->copied, std::vector<std::string>{"WUXBMODU.INI"});
    EXPECT_EQ(slurp(places.user / "WUXBMODU.INI"), "installed settings");
    EXPECT_FALSE(fs::exists(places.user / "PIJL.GRP"));

    // The next run finds the settings in place and says nothing.
    const auto again = platform::chooseStartFolder(places, error);
    ASSERT_TRUE(again) << error;
    EXPECT_TRUE(again->copied.empty());
}

TEST_F(StartFolderTest, ATeachersSettingsAreNeverReplaced) {
    fs::create_directories(places.user);
    put(places.user / "wuxbmodu.ini", "the teacher's settings");
    const auto start = platform::chooseStartFolder(places, error);
    ASSERT_TRUE(start) << error;
    EXPECT_TRUE(start->copied.empty());
    EXPECT_EQ(slurp(places.user / "wuxbmodu.ini"), "the teacher's settings");
    EXPECT_FALSE(fs::exists(places.user / "WUXBMODU.INI"));  // no second settings file beside it
}

TEST_F(StartFolderTest, ASettingsFileUsedInPlaceIsNotCopied) {
    places.settingsGiven = true;
    const auto start = platform::chooseStartFolder(places, error);
    ASSERT_TRUE(start) << error;
    EXPECT_EQ(start->dir, places.user);
    EXPECT_TRUE(start->copied.empty());
    EXPECT_TRUE(fs::is_empty(places.user));
}

TEST_F(StartFolderTest, FailuresNameTheFolder) {
    // A file where the folder should be.
    fs::create_directories(places.user.parent_path());
    // A plain file at this path keeps the folder from being made, and the message must contain the
    // path.
    put(places.user, "not a folder");
    EXPECT_FALSE(platform::chooseStartFolder(places, error));
    EXPECT_NE(error.find(places.user.string()), std::string::npos) << error;

    // With no user's folder known at all there is no path to name, so the message has to point to
    // the --dir option.
    places.user.clear();
    EXPECT_FALSE(platform::chooseStartFolder(places, error));
    EXPECT_NE(error.find("--dir"), std::string::npos) << error;
}

// A settings file of a few pages, for the seeding that fails halfway.
struct SeedTest : StartFolderTest {
    void SetUp() override {
        StartFolderTest::SetUp();
        put(places.defaults / "WUXBMODU.INI", installed);
    }
    // The user's settings file is whole or absent: true when it is there.
    bool wholeOrAbsent() const {
        const fs::path copy = places.user / "WUXBMODU.INI";
        if (!fs::exists(copy)) return false;
        EXPECT_EQ(slurp(copy).size(), installed.size()) << copy << " is not whole";
        return true;
    }
    size_t entries() const {
        return size_t(std::distance(fs::directory_iterator(places.user), fs::directory_iterator()));
    }
    const std::string installed = std::string(20 * 1024, 's');
};

// A full disk stops the seeding with a message and leaves no short settings
// file, which every later start would take as the user's; once there is room
// a later start makes it. The small full file system is a tmpfs, which only
// root may mount.
TEST_F(SeedTest, AFullDiskLeavesTheFileWholeOrAbsent) {
    fs::create_directories(places.user);
    if (::mount("tmpfs", places.user.c_str(), "tmpfs", 0, "size=64k") != 0) {
        std::cout << "skipped: a small tmpfs cannot be mounted here (" << std::strerror(errno) << ")\n";
        GTEST_SKIP();
    }
    const std::unique_ptr<const char, void (*)(const char*)> mounted(places.user.c_str(),
                                                                     [](const char* p) { ::umount(p); });
    put(places.user / "filler", std::string(60 * 1024, 'f'));
    EXPECT_FALSE(platform::chooseStartFolder(places, error));
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    EXPECT_FALSE(wholeOrAbsent());
    EXPECT_EQ(entries(), 1u);  // no temporary either
    fs::remove(places.user / "filler");
    EXPECT_TRUE(platform::chooseStartFolder(places, error)) << error;
    EXPECT_TRUE(wholeOrAbsent());
    EXPECT_EQ(entries(), 1u);
}

// Killed in the middle of the file (here by the file size limit, whose
// signal ends the process where it writes): the next start makes it and,
// once the killed write is old, removes its temporary file.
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
    EXPECT_FALSE(wholeOrAbsent());

    const auto start = platform::chooseStartFolder(places, error);
    ASSERT_TRUE(start) << error;
    EXPECT_EQ(start->copied, std::vector<std::string>{"WUXBMODU.INI"});
    EXPECT_TRUE(wholeOrAbsent());
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(places.user))
        if (e.path().filename().string()[0] == '.') left.push_back(e.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(platform::removeKilledWrites(places.user).empty());  // it might still be written
    const timespec old[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, left[0].c_str(), old, 0), 0);
    EXPECT_EQ(platform::removeKilledWrites(places.user), std::vector<std::string>{left[0].filename().string()});
    EXPECT_EQ(entries(), 1u);
}

// Three programs starting at once into a new folder all start, with the
// settings file whole, made by one of them, round after round.
TEST_F(SeedTest, ProgramsStartingAtOnceAllGetAWholeFolder) {
    for (int round = 0; round < 30; ++round) {
        fs::remove_all(places.user);
        std::vector<pid_t> children;
        for (int k = 0; k < 3; ++k) {
            const pid_t child = ::fork();
            if (child == 0) {
                std::string ignored;
                const auto start = platform::chooseStartFolder(places, ignored);
                const bool whole = start && slurp(platform::settingsFileIn(start->dir)).size() == 20 * 1024;
                ::_exit(whole ? int(start->copied.size()) : 9);
            }
            children.push_back(child);
        }
        int made = 0;
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "round " << round << ": " << status;
            made += WEXITSTATUS(status);
        }
        EXPECT_EQ(made, 1) << "round " << round;
        EXPECT_EQ(entries(), 1u) << "round " << round;
    }
}

// A temporary file of a write that is still going on (locked) stays, and so
// do files that only look like one.
TEST(KilledWrites, OnlyUnlockedOldTemporariesOfDosNamesGo) {
    TempFolder dir;
    const timespec old[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    for (const char* name : {".PROEF1.PRG.a1B2c3", ".WUXBMODU.INI.XXXXXX", ".busy.prg.zzzzzz", ".notes.txt",
                             ".PROEF1.PRG.abc", ".LONGNAME12.PRG.abcdef", "PROEF1.PRG"}) {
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
    // An empty path means there are no installed files. That is no failure: the folder is made and
    // stays empty.
    places.defaults.clear();
    const auto start = platform::chooseStartFolder(places, error);
    ASSERT_TRUE(start) << error;
    EXPECT_EQ(start->dir, places.user);
    EXPECT_TRUE(fs::is_directory(places.user));
    EXPECT_TRUE(start->copied.empty());
}

}  // namespace
