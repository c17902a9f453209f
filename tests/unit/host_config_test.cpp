#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/host_config.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(HostConfig, ThePanelChoiceIsKeptBesideOtherLines) {
    TempFolder dir;
    const fs::path file = dir.path / "varmolt" / "varmolt.conf";
    EXPECT_FALSE(platform::readHostConfig(file).panel);  // no file: no choice
    std::string error;
    ASSERT_TRUE(platform::writeHostConfig(file, {false}, error)) << error;
    EXPECT_EQ(platform::readHostConfig(file).panel, false);

    // Lines it does not know stay as they were; a second panel line goes.
    {
        std::ofstream out(file);
        out << "# mine\nvolume = 3\n  panel = off  \npanel=off\n";
    }
    ASSERT_TRUE(platform::writeHostConfig(file, {true}, error)) << error;
    EXPECT_EQ(contents(file), "# mine\nvolume = 3\npanel = on\n");
    EXPECT_EQ(platform::readHostConfig(file).panel, true);
    EXPECT_FALSE(fs::exists(file.string() + ".new"));

    std::ofstream(file) << "panel = maybe\n";
    EXPECT_FALSE(platform::readHostConfig(file).panel);
}

TEST(HostConfig, AFolderThatCannotBeWrittenIsReported) {
    TempFolder dir;
    fs::create_directories(dir.path);
    std::ofstream(dir.path / "varmolt") << "a file where the folder should be";
    std::string error;
    EXPECT_FALSE(platform::writeHostConfig(dir.path / "varmolt" / "varmolt.conf", {true}, error));
    EXPECT_NE(error.find("varmolt.conf"), std::string::npos) << error;
    EXPECT_FALSE(platform::writeHostConfig({}, {true}, error));
}

TEST(HostConfig, ThePlaceFollowsTheBaseDirectoryRules) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";
    setenv("HOME", "/home/leerling", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(platform::hostConfigPath(), fs::path("/tmp/cfg/varmolt/varmolt.conf"));
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(platform::hostConfigPath(), fs::path("/home/leerling/.config/varmolt/varmolt.conf"));
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::hostConfigPath(), fs::path("/home/leerling/.config/varmolt/varmolt.conf"));
    unsetenv("HOME");
    EXPECT_TRUE(platform::hostConfigPath().empty());
    if (xdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    if (home) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
