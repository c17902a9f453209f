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
        places = {.current = root / "here", .user = root / "home" / "varmolt", .defaults = root / "share"};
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
