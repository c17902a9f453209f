#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/setup/run_config.h"
#include "platform/setup/run_options.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using platform::RunOptions;

namespace {

struct RunConfigTest : testing::Test {
    // The options a run starts with, from the two files (nullptr: none) and
    // the command line.
    RunOptions start(const char* school, const char* user, std::vector<std::string> commandLine) {
        fs::remove(schoolFile);
        fs::remove(userFile);
        if (school) std::ofstream(schoolFile) << school;
        if (user) std::ofstream(userFile) << user;
        problems.clear();
        const auto args = platform::argumentsWithConfig(commandLine, schoolFile, userFile, "anna", problems);
        std::string error;
        const auto o = platform::parseRunOptions(args, error);
        EXPECT_TRUE(o) << error;
        return o.value_or(RunOptions{});
    }

    TempFolder temp;
    fs::path schoolFile = temp.path / "school.conf", userFile = temp.path / "user.conf";
    std::vector<std::string> problems;
};

// Each of the three places, alone and over the others: the user's file wins
// over the school's, the command line over both.
TEST_F(RunConfigTest, TheCommandLineWinsOverTheUserWhoWinsOverTheSchool) {
    using L = RunOptions::LptKind;
    struct Case {
        const char* school;
        const char* user;
        std::vector<std::string> commandLine;
        L lpt;
        std::string target;
    };
    const Case cases[] = {
        {nullptr, nullptr, {}, L::Arm, ""},  // the virtual card's own default
        {"lpt = lp:KLAS\n", nullptr, {}, L::Queue, "KLAS"},
        {nullptr, "lpt = spool:/tmp/mijn.prn\n", {}, L::Spool, "/tmp/mijn.prn"},
        {"lpt = lp:KLAS\n", "lpt = spool\n", {}, L::Spool, ""},
        {"lpt = lp:KLAS\n", nullptr, {"--lpt", "device:/dev/usb/lp0"}, L::Device, "/dev/usb/lp0"},
        {nullptr, "lpt = lp:KLAS\n", {"--lpt=arm"}, L::Arm, ""},
        {"lpt = lp:KLAS\n", "lpt = spool\n", {"--lpt", "lp:LOKAAL12"}, L::Queue, "LOKAAL12"},
    };
    for (const Case& c : cases) {
        const RunOptions o = start(c.school, c.user, c.commandLine);
        EXPECT_EQ(o.lpt, c.lpt) << (c.school ? c.school : "-") << (c.user ? c.user : "-");
        EXPECT_EQ(o.lptTarget, c.target);
        EXPECT_TRUE(problems.empty());
    }

    // Per drive and per option: what a later place leaves alone stays.
    const fs::path d = temp.path;
    const RunOptions o = start(
        ("card = devport\nA = " + d.string() + "/a\nB = " + d.string() + "/b\npanel = off\n").c_str(),
        ("B = " + d.string() + "/mine\npanel = on\n").c_str(), {"--drive", "A=/x"});
    EXPECT_EQ(o.card, RunOptions::CardKind::DevPort);
    EXPECT_EQ(o.lpt, RunOptions::LptKind::Spool);  // a real card's printer port, as on the command line
    EXPECT_EQ(o.drives.at('A'), "/x");
    EXPECT_EQ(o.drives.at('B'), d.string() + "/mine");
    EXPECT_EQ(o.panel, true);
    // Options that are no platform's default stay the command line's own.
    EXPECT_FALSE(start("headless = on\n", nullptr, {}).headless);
}

TEST_F(RunConfigTest, ABadLineIsNamedWithItsFileAndLineAndLeftOut) {
    const RunOptions o = start("# the school's choices\n"
                               "\n"
                               "lpt = lp:KLAS\n"
                               "card = thing\n"           // 4: a value --card refuses
                               "printer lp\n"             // 5: no "="
                               "colour = green\n"         // 6: an unknown name
                               "dir = /no/such/folder\n"  // 7: a start folder that is not there
                               "A = /srv/%d\n"            // 8: a % that is not %u
                               "panel = off\n",
                               nullptr, {});
    EXPECT_EQ(o.lpt, RunOptions::LptKind::Queue);  // the good lines hold
    EXPECT_EQ(o.card, RunOptions::CardKind::Virtual);
    EXPECT_EQ(o.panel, false);
    EXPECT_TRUE(o.dir.empty());
    ASSERT_EQ(problems.size(), 5u);
    const std::string file = schoolFile.string();
    for (size_t i = 0; i < problems.size(); ++i)
        EXPECT_EQ(problems[i].rfind(file + ":" + std::to_string(i + 4) + ": ", 0), 0u) << problems[i];
    EXPECT_NE(problems[2].find("colour"), std::string::npos) << problems[2];
}

TEST_F(RunConfigTest, AClassFolderGetsTheLoginName) {
    const RunOptions o = start("A = /srv/klas/%u\nC = /srv/100%%/%u/c\n", nullptr, {});
    EXPECT_EQ(o.drives.at('A'), "/srv/klas/anna");
    EXPECT_EQ(o.drives.at('C'), "/srv/100%/anna/c");
    // Given on the command line, a folder is taken as it is.
    EXPECT_EQ(start(nullptr, nullptr, {"--drive", "A=/srv/%u"}).drives.at('A'), "/srv/%u");
}

}  // namespace
