/*
 * Exercises reading, rewriting and locating the host's settings file, with real files in a
 * temporary folder. Reading gives an optional panel choice, and writing returns false with a
 * message when it cannot be done. The last test changes environment variables, which belong to the
 * whole process, and puts them back at its end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "platform/files/host_config.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Gives the whole file as one string, so that line ends and blanks are compared too. A file that
// cannot be opened gives an empty string.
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
    // The `varmolt` folder does not exist yet, so the write has to create it.
    ASSERT_TRUE(platform::writeHostConfig(file, {false}, error)) << error;
    // Compared with false on purpose: an optional that holds false still counts as true in a
    // condition, so EXPECT_FALSE would test for no choice instead.
    EXPECT_EQ(platform::readHostConfig(file).panel, false);

    // Lines it does not know stay as they were; a second panel line goes.
    {
        // The inner block closes the stream, so the text is on file before it is read again.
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
    // A plain file in the folder's place stops root as well, which permission bits would not.
    std::ofstream(dir.path / "varmolt") << "a file where the folder should be";
    std::string error;
    EXPECT_FALSE(platform::writeHostConfig(dir.path / "varmolt" / "varmolt.conf", {true}, error));
    EXPECT_NE(error.find("varmolt.conf"), std::string::npos) << error;
    // An empty path is what hostConfigPath gives when it finds no place, so a write has to cope
    // with it.
    EXPECT_FALSE(platform::writeHostConfig({}, {true}, error));
}

// The file is read as every host file is: a FIFO is not waited for, a huge
// file and a link to an endless device are refused at once, and none of
// them is written over.
TEST(HostConfig, AFileThatIsNoSmallRegularFileGivesNoChoiceAndStays) {
    TempFolder dir;
    const fs::path file = dir.path / "varmolt.conf", zero = dir.path / "zero";
    struct Case {
        const char* what;
        std::function<bool()> make;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [&] { return ::mkfifo(file.c_str(), 0666) == 0; }},
        {"30 MB of empty lines, then a choice",
         [&] {
             // The choice follows 31,457,280 line ends, so a reader that went through the whole
             // file would find it and fail the test.
             std::ofstream(file) << std::string(30 << 20, '\n') << "panel = on\n";
             return true;
         }},
        {"a link to a zero device",
         [&] {
             if (::mknod(zero.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) return false;
             fs::create_symlink(zero, file);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.make()) {
            // A case that cannot be set up is skipped for ordinary users only; for root it is a
            // failure.
            ASSERT_NE(::geteuid(), 0u);
            std::cout << "skipped " << c.what << ": only root can make a device node\n";
            continue;
        }
        // symlink_status looks at the link itself, so a link replaced by a regular file would be
        // noticed. The size stays 0 for the FIFO and the device link, which leaves the size check
        // to the large file.
        const auto kind = fs::symlink_status(file).type();
        const auto size = fs::is_regular_file(file) ? fs::file_size(file) : 0;
        EXPECT_FALSE(platform::readHostConfig(file).panel);
        std::string error;
        EXPECT_FALSE(platform::writeHostConfig(file, {false}, error));
        EXPECT_NE(error.find("varmolt.conf"), std::string::npos) << error;
        EXPECT_EQ(fs::symlink_status(file).type(), kind);
        if (size) {
            EXPECT_EQ(fs::file_size(file), size);
        }
        // The next case makes its file under the same name, and mkfifo, for one, fails if the name
        // is taken. Removing a `zero` that was not made does nothing.
        fs::remove(file);
        fs::remove(zero);
    }
}

TEST(HostConfig, ThePlaceFollowsTheBaseDirectoryRules) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Copied now, because the pointers from getenv may not outlast the setenv calls. Later they
    // only tell whether a variable was set.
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
    // Both variables are unset by now, so one that was missing at the start needs no restoring.
    if (xdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    if (home) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
