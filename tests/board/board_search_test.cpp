// --card firmata without a device: the board is looked for among the USB
// serial ports (a folder of by-id links standing for /dev/serial/by-id),
// beside ports that answer nothing or chatter.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "board_run.h"

namespace {

using namespace boardrun;
using Clock = std::chrono::steady_clock;

// A pseudo-terminal whose other side prints text lines all the time, as a
// GPS receiver or a sketch of another kind would.
class ChattyLine {
public:
    ChattyLine() : line_() {
        thread_ = std::thread([this] {
            while (!stop_) {
                [[maybe_unused]] auto n = ::write(line_.master, "T=21.5 H=40\r\n", 13);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~ChattyLine() {
        stop_ = true;
        thread_.join();
    }
    const std::string& device() const { return line_.device; }

private:
    SilentLine line_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Ports {
    Ports() {
        folder = fs::temp_directory_path() / ("varmolt-ports-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        ::setenv("VARMOLT_SERIAL_BY_ID", folder.c_str(), 1);
    }
    ~Ports() {
        ::unsetenv("VARMOLT_SERIAL_BY_ID");
        fs::remove_all(folder);
    }
    std::string add(const std::string& name, const std::string& device) {
        fs::create_symlink(device, folder / name);
        return (folder / name).string();
    }
    fs::path folder;
};

TEST(BoardSearch, TheBoardIsFoundAmongPortsThatAnswerNothingOrChatter) {
    Ports ports;
    SilentLine silent;
    ChattyLine chatty;
    auto board = startBoard();
    ASSERT_TRUE(board);
    ports.add("usb-1a86_USB_Serial-if00-port0", silent.device);
    ports.add("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", chatty.device());
    const std::string uno = ports.add("usb-Arduino__www.arduino.cc__0043_7583335303535-if00", board->pty());
    ProgramRun run("search");
    run.start("firmata", "key Enter\nwait 1\ndump " + run.path("MENU.TXT").string() + "\n");
    ASSERT_TRUE(board->waitFor(setUp, 20)) << run.stderrText();
    std::printf("the board was set up %.2f s after the start\n", run.seconds());
    EXPECT_EQ(run.wait(20), 0) << run.stderrText();
    EXPECT_EQ(run.stderrText(), "");
    EXPECT_NE(readFile(run.path("MENU.TXT")).find("Programmanaam : Geen programma geladen."), std::string::npos)
        << readFile(run.path("MENU.TXT"));
}

TEST(BoardSearch, NoBoardAnsweringIsTold) {
    Ports ports;
    SilentLine silent;
    const std::string quiet = ports.add("usb-1a86_USB_Serial-if00-port0", silent.device);
    {
        ProgramRun run("none");
        run.start("firmata", "key Enter\n");
        EXPECT_EQ(run.wait(20), 1);
        EXPECT_EQ(run.stderrText(), "varmolt: no board found: no Firmata answer on " + quiet +
                                        " within 6 seconds: is StandardFirmata on the board?\n");
        EXPECT_TRUE(startedNothing(run));
    }
}

// Two boards up and answering before the program asks: the search takes
// the boards that answer within a moment of the first, and two simulations
// booting side by side on a busy machine can come up further apart than
// two real boards do.
bool bothBooted(const simboard::Board& one, const simboard::Board& two) {
    return one.waitFor(booted, 20) && two.waitFor(booted, 20);
}

// A port the program may not open, or one another program holds, is named
// when no other port answers: it may well be the board. As the notice's
// words are picked from the message, it also leads there.
struct UnopenedCase {
    const char* name;
    bool asUser;
    const char* says;
};
// The case's name, for the test's name.
void PrintTo(const UnopenedCase& c, std::ostream* out) { *out << c.name; }
class APortThatCannotBeOpened : public ::testing::TestWithParam<UnopenedCase> {};

TEST_P(APortThatCannotBeOpened, IsToldBesideASilentOne) {
    const UnopenedCase& c = GetParam();
    if (c.asUser && ::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
    Ports ports;
    SilentLine silent, board;
    ::chmod(silent.device.c_str(), 0666);
    ::chmod(board.device.c_str(), c.asUser ? 0600 : 0666);
    // Another program's hold on the line, as a second VARMOLT takes it.
    const int held = ::open(board.device.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const std::string quiet = ports.add("usb-1a86_USB_Serial-if00-port0", silent.device);
    const std::string uno = ports.add("usb-Arduino_Uno_AAA111-if00", board.device);
    ProgramRun run(c.name);
    run.start("firmata", "key Enter\n", c.asUser);
    EXPECT_EQ(run.wait(20), 1);
    const std::string err = run.stderrText();
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find(uno), std::string::npos) << err;
    EXPECT_NE(err.find("no Firmata answer on " + quiet), std::string::npos) << err;
    ::close(held);
}

// Each case waits out the search's whole bound: they run side by side.
INSTANTIATE_TEST_SUITE_P(BoardSearch, APortThatCannotBeOpened,
                         ::testing::Values(UnopenedCase{"in-use", false, " is in use by another program: close it"},
                                           UnopenedCase{"no-permission", true, "no permission to open "}));

// Two boards: the question, answered by the script; the answer is kept for
// the next start.
TEST(BoardSearch, SeveralAreAskedAboutAndTheAnswerIsKept) {
    Ports ports;
    auto one = startBoard(), two = startBoard();
    ASSERT_TRUE(one && two);
    ASSERT_TRUE(bothBooted(*one, *two));
    const std::string a = ports.add("usb-Arduino_Uno_AAA111-if00", one->pty());
    const std::string b = ports.add("usb-Arduino_Uno_BBB222-if00", two->pty());
    const fs::path config = ports.folder / "config";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ProgramRun run("two");
    run.start("firmata", "dump " + run.path("ASKED.TXT").string() + "\nscreenshot " + run.path("ASKED.PNG").string() +
                             "\nkey b\nkey Enter\nwait 1\n");
    EXPECT_TRUE(two->waitFor(setUp, 20)) << run.stderrText();
    EXPECT_EQ(run.wait(20), 0) << run.stderrText();
    EXPECT_FALSE(setUp(one->outputs())) << "only the board chosen is set up";
    EXPECT_EQ(run.stderrText(), "varmolt: several boards answer: " + a + " (serial number AAA111), " + b +
                                    " (serial number BBB222); name the one to use with --card firmata:DEVICE\n");
    if (const char* shots = std::getenv("VARMOLT_SHOTS"))
        fs::copy_file(run.path("ASKED.PNG"), fs::path(shots) / "board_choice.png",
                      fs::copy_options::overwrite_existing);
    EXPECT_EQ(readFile(config / "varmolt" / "board"), b + "\n");

    ProgramRun again("again");
    again.start("firmata", "key Enter\nwait 1\n");
    EXPECT_EQ(again.wait(20), 0) << again.stderrText();
    EXPECT_EQ(again.stderrText(), "") << "the board chosen before is taken at once";
    ::unsetenv("XDG_CONFIG_HOME");
}

// Two boards and no board chosen: the run goes on with the virtual card,
// whose inputs the script sets, and the boards are left alone. A headless
// run whose script never answers ends in failure, never passing on the
// wrong card.
struct UnchosenCase {
    const char* name;
    const char* script;
    const char* map;  // a pin map the boards cannot carry, or none
    int status;
    bool told;  // the run ends saying it went on with the virtual card
};
void PrintTo(const UnchosenCase& c, std::ostream* out) { *out << c.name; }
class NoBoardChosen : public ::testing::TestWithParam<UnchosenCase> {};

TEST_P(NoBoardChosen, IsTheVirtualCard) {
    const UnchosenCase& c = GetParam();
    const std::string told = c.told ? "varmolt: no board was set up: the run went on with the virtual card\n" : "";
    Ports ports;
    auto one = startBoard(), two = startBoard();
    ASSERT_TRUE(one && two);
    ASSERT_TRUE(bothBooted(*one, *two));
    const std::string a = ports.add("usb-Arduino_Uno_AAA111-if00", one->pty());
    const std::string b = ports.add("usb-Arduino_Uno_BBB222-if00", two->pty());
    const fs::path config = ports.folder / "config";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ProgramRun run(c.name);
    run.file("HOUD.PRG", holdingProgram);
    run.arg("--load");
    run.arg(run.path("HOUD.PRG").string());
    std::string card = "firmata";
    if (*c.map) {
        run.file("UNFIT.MAP", c.map);
        card += ",map=" + run.path("UNFIT.MAP").string();
    }
    run.start(card, c.script);
    EXPECT_EQ(run.wait(30), c.status) << run.stderrText();
    const std::string err = run.stderrText();
    EXPECT_EQ(err.rfind("varmolt: several boards answer: " + a + " (serial number AAA111), " + b +
                            " (serial number BBB222); name the one to use with --card firmata:DEVICE\n",
                        0),
              0u)
        << err;
    EXPECT_TRUE(err.ends_with(told)) << err;
    if (c.status == 0) {
        const std::string trace = run.trace();
        const size_t held = trace.find(" out 768 1\n"), input = trace.find(" in 768 1\n"),
                     released = trace.find(" out 768 0\n");
        EXPECT_NE(input, std::string::npos) << "the waiting step saw the input set\n" << trace;
        EXPECT_LT(held, input) << trace;
        EXPECT_LT(input, released) << trace;
    }
    EXPECT_FALSE(setUp(one->outputs()) || setUp(two->outputs())) << "a board was set up";
    EXPECT_FALSE(fs::exists(config / "varmolt" / "board"));
    ::unsetenv("XDG_CONFIG_HOME");
}

INSTANTIATE_TEST_SUITE_P(
    BoardSearch, NoBoardChosen,
    ::testing::Values(UnchosenCase{"geen", "key g\nwait 0.5\nkey Enter\nkey u\nkey u\nwait 0.5\ncard 1\nwait 0.5\n", "",
                                   0, false},
                      // Any key would answer the question: this script has none.
                      UnchosenCase{"unanswered", "wait 0.5\ncard 1\nwait 0.5\n", "", 1, true},
                      UnchosenCase{"chosen-unfit", "key a\nwait 0.5\ncard 1\nwait 0.5\n", "in 5 = A6\n", 1, true}));

}  // namespace
