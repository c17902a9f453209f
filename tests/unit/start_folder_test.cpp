#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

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
        places = {.current = root / "here",
                  .user = root / "home" / "varmolt",
                  .defaults = root / "share",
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

TEST_F(StartFolderTest, WithoutInstalledFilesTheUsersFolderIsStillUsed) {
    places.defaults.clear();
    const auto start = platform::chooseStartFolder(places, error);
    ASSERT_TRUE(start) << error;
    EXPECT_EQ(start->dir, places.user);
    EXPECT_TRUE(fs::is_directory(places.user));
    EXPECT_TRUE(start->copied.empty());
}

}  // namespace
