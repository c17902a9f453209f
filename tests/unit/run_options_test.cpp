/*
 * Feeds argument lists straight to platform::parseRunOptions and checks either the RunOptions that
 * come back or the refusal with its message. The tables of accepted and refused command lines go
 * through one small helper, so a new spelling is tested by adding a row. One test puts a file in
 * the temporary folder, because the reading of a Firmata device name depends on what exists on
 * disk. The last test holds the usage text against the parser's own list of option names.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <regex>
#include <set>
#include <string>

#include "platform/setup/run_options.h"

using platform::RunOptions;

namespace {
// The message is copied out on success too, so a string reused for several calls holds the outcome
// of the latest one and no leftover.
std::optional<RunOptions> parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto o = platform::parseRunOptions(args, e);
    if (error) *error = e;
    return o;
}
}  // namespace

TEST(RunOptions, Defaults) {
    auto o = parse({});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->dir, "");
    EXPECT_EQ(o->card, RunOptions::CardKind::Virtual);
    // The printer port's default hangs on the card: the table below expects Spool once the card is
    // devport or firmata.
    EXPECT_EQ(o->lpt, RunOptions::LptKind::Arm);  // with the virtual card
    EXPECT_EQ(o->lptTarget, "");
    EXPECT_FALSE(o->headless);
    EXPECT_FALSE(o->captureMouse);  // the arrow follows the mouse
    EXPECT_EQ(o->dosArgument, "");
}

TEST(RunOptions, EachOptionIsTaken) {
    struct Case {
        std::vector<std::string> args;
        // The lambdas take auto& so that each row stays short; called through this type, they see
        // a const RunOptions.
        std::function<bool(const RunOptions&)> holds;
    };
    // Some rows pin more than the spelling: drive "a" must be stored under 'A', and "--lpt arm"
    // must hold although "--card devport" comes after it.
    const Case cases[] = {
        {{"--dir", "/s"}, [](auto& o) { return o.dir == "/s"; }},
        {{"--dir=/s"}, [](auto& o) { return o.dir == "/s"; }},
        {{"--drive", "a=/f", "--drive", "B=/g"},
         [](auto& o) { return o.drives.at('A') == "/f" && o.drives.at('B') == "/g"; }},
        {{"--card", "devport"},
         [](auto& o) { return o.card == RunOptions::CardKind::DevPort && o.cardPath == "/dev/port"; }},
        {{"--card", "devport:/tmp/p"},
         [](auto& o) { return o.card == RunOptions::CardKind::DevPort && o.cardPath == "/tmp/p"; }},
        {{"--card", "virtual"}, [](auto& o) { return o.card == RunOptions::CardKind::Virtual; }},
        {{"--lpt", "arm"}, [](auto& o) { return o.lpt == RunOptions::LptKind::Arm && o.lptTarget.empty(); }},
        {{"--lpt", "arm:out.prn"},
         [](auto& o) { return o.lpt == RunOptions::LptKind::Arm && o.lptTarget == "out.prn"; }},
        {{"--lpt", "spool"}, [](auto& o) { return o.lpt == RunOptions::LptKind::Spool && o.lptTarget.empty(); }},
        // A real card keeps the spool file unless the arm is asked for.
        {{"--card", "devport"}, [](auto& o) { return o.lpt == RunOptions::LptKind::Spool; }},
        {{"--card", "firmata:/dev/ttyACM0"}, [](auto& o) { return o.lpt == RunOptions::LptKind::Spool; }},
        {{"--lpt", "arm", "--card", "devport"}, [](auto& o) { return o.lpt == RunOptions::LptKind::Arm; }},
        {{"--card", "firmata:/dev/ttyACM0"},
         [](auto& o) {
             // Without an @ part the speed is 57600, and without ",map=" the map name stays empty.
             return o.card == RunOptions::CardKind::Firmata && o.firmata.device == "/dev/ttyACM0" &&
                    o.firmata.baud == 57600 && o.firmata.mapFile.empty();
         }},
        {{"--card=firmata:/dev/ttyUSB1@115200,map=klas 3.map"},
         [](auto& o) {
             // One argument gives three values: the device up to the @, 115200 up to the comma,
             // and the map name with its space. The second "=" belongs to the value, not to the
             // option.
             return o.firmata.device == "/dev/ttyUSB1" && o.firmata.baud == 115200 && o.firmata.mapFile == "klas 3.map";
         }},
        {{"--lpt", "spool:out.prn"},
         [](auto& o) { return o.lpt == RunOptions::LptKind::Spool && o.lptTarget == "out.prn"; }},
        {{"--lpt", "device:/dev/usb/lp0"},
         [](auto& o) { return o.lpt == RunOptions::LptKind::Device && o.lptTarget == "/dev/usb/lp0"; }},
        {{"--lpt", "lp"}, [](auto& o) { return o.lpt == RunOptions::LptKind::Queue && o.lptTarget.empty(); }},
        {{"--lpt", "lp:klas"}, [](auto& o) { return o.lpt == RunOptions::LptKind::Queue && o.lptTarget == "klas"; }},
        {{"--headless", "--realtime"}, [](auto& o) { return o.headless && o.realtime; }},
        {{"--mouse", "capture"}, [](auto& o) { return o.captureMouse; }},
        {{"--mouse", "capture", "--mouse", "follow"}, [](auto& o) { return !o.captureMouse; }},
        {{"--script", "s", "--trace", "t", "--load", "P.PRG"},
         [](auto& o) { return o.script == "s" && o.trace == "t" && o.load == "P.PRG"; }},
        {{"--help"}, [](auto& o) { return o.help; }},
        {{"--version"}, [](auto& o) { return o.version; }},
        // the DOS argument, verbatim, wherever it stands
        {{"/C"}, [](auto& o) { return o.dosArgument == "/C"; }},
        {{" c", "--headless"}, [](auto& o) { return o.dosArgument == " c" && o.headless; }},
        {{"/C", "x"}, [](auto& o) { return o.dosArgument == "/C x"; }},
        {{"--", "--headless"}, [](auto& o) { return o.dosArgument == "--headless" && !o.headless; }},
        {{"-"}, [](auto& o) { return o.dosArgument == "-"; }},
    };
    for (const Case& c : cases) {
        std::string error;
        auto o = parse(c.args, &error);
        // Stops the whole test at the first refused row, since the check below dereferences the
        // result.
        ASSERT_TRUE(o) << c.args[0] << ": " << error;
        EXPECT_TRUE(c.holds(*o)) << c.args[0];
    }
}

TEST(RunOptions, MistakesAreRefused) {
    // The rows cover values that are missing, empty or unknown, and a value given to a switch.
    // "device" needs a path, while a bare "arm", "spool" or "lp" is accepted above; a colon with
    // nothing after it is refused even for "arm" and "spool". The last row counts on no device of
    // that name being present.
    const std::vector<std::vector<std::string>> cases = {
        {"--dir"},
        {"--dir="},
        {"--drive", "D=/x"},
        {"--drive", "A"},
        {"--drive", "A="},
        {"--card", "real"},
        {"--card", "devport:"},
        {"--lpt", "device"},
        {"--lpt", "spool:"},
        {"--lpt", "usb"},
        {"--lpt", "arm:"},
        {"--headless=yes"},
        {"--frobnicate"},
        {"--script"},
        {"--mouse", "held"},
        {"--mouse"},
        {"--card", "firmata:"},
        {"--card", "firmata:@57600"},
        {"--card", "firmata:/dev/ttyACM0@"},
        {"--card", "firmata:/dev/ttyACM0@0"},
        {"--card", "firmata:/dev/ttyACM0,map="},
        {"--card", "firmata:/dev/ttyACM0,speed=9600"},
        {"--card", "firmata:/dev/ttyACM0@fast"},
        {"--card", "firmata:/dev/serial/by-id/usb-Maker@Uno-if00"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(parse(args, &error)) << args[0];
        // A refusal must also say why: an empty result without a message fails here.
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

// A device whose name holds an @ is taken whole when it is there; the same
// name without such a device reads as a speed that is not a number.
TEST(RunOptions, AnAtInADeviceThatIsThereIsPartOfItsName) {
    // The process number keeps test runs going on at the same time from sharing, or removing, each
    // other's file.
    const auto device = std::filesystem::temp_directory_path() / ("usb-Maker@Uno-if00-" + std::to_string(::getpid()));
    // The temporary stream creates an empty file and closes it at once; an ordinary file is enough
    // to count as the device.
    std::ofstream{device};
    std::string error;
    // Two @ signs: the first lies inside the existing name, the second starts the speed, giving
    // 9600.
    auto o = parse({"--card", "firmata:" + device.string() + "@9600,map=/m"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->firmata.device, device.string());
    EXPECT_EQ(o->firmata.baud, 9600);
    o = parse({"--card", "firmata:" + device.string()}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->firmata.device, device.string());
    EXPECT_EQ(o->firmata.baud, 57600);
    // From here the very string accepted just above has to be refused, so the removal must come
    // first.
    std::filesystem::remove(device);
    EXPECT_FALSE(parse({"--card", "firmata:" + device.string()}, &error));
    EXPECT_EQ(error, "--card firmata: the speed after @ is a number of baud, not \"Uno-if00-" +
                         std::to_string(::getpid()) + "\"");
}

// The --help text (which the manual page check reads) names every option of
// the reader's table and no other.
TEST(RunOptions, TheUsageNamesEveryOptionAndNoOther) {
    std::set<std::string> named;
    // Kept in a named string because the regex iterators point into it while the loop runs.
    const std::string usage = platform::runUsage();
    // A letter must follow the two dashes, so a bare "--" is no match, and a name ends at the
    // first character that is neither a small letter nor a dash.
    const std::regex option("--[a-z][a-z-]*");
    for (auto m = std::sregex_iterator(usage.begin(), usage.end(), option); m != std::sregex_iterator(); ++m)
        named.insert(m->str());
    std::set<std::string> options;
    for (std::string_view name : platform::runOptionNames()) options.emplace(name);
    // Guards the comparison below, which two empty sets would pass.
    EXPECT_TRUE(options.contains("--card") && options.contains("--headless"));
    // Fails in both directions: for an option the usage leaves out and for a name in the usage
    // that the parser's list lacks. Repeats in the text do not matter, as both are sets.
    EXPECT_EQ(named, options);
}
