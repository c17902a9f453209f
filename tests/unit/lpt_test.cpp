#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fake_backend.h"
#include "platform/lpt/lpt_backends.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct LptTest : testing::Test {
    TempFolder temp;
    FakeHost fake;
    fs::path dir = temp.path;
};

// A printer that is always ready and takes everything.
struct Paper : platform::LptDevice {
    int status() override { return platform::Lpt::ready; }
    size_t send(std::string_view bytes) override { return bytes.size(); }
};

TEST_F(LptTest, SpoolAppendsEveryByteAndTheWrapperTracesEachWriteInHex) {
    const fs::path file = dir / "lpt.txt";
    std::ofstream(file) << "before\n";
    auto device = platform::openSpoolLpt(file.string());
    platform::Lpt lpt(fake.host, *device);
    EXPECT_EQ(lpt.status(), 223);
    lpt.write("S3\r\n");
    lpt.write(std::string("\xC9\xCD\x00", 3));
    lpt.flush();
    EXPECT_EQ(slurp(file), std::string("before\nS3\r\n\xC9\xCD\x00", 14));
    EXPECT_EQ(fake.trace, (std::vector<std::string>{"lpt 53 33 0D 0A", "lpt C9 CD 00"}));
}

// Forced busy belongs to the wrapper: no backend has to remember it.
TEST_F(LptTest, AForcedBusyPortIsNotReadyWhateverTheDevice) {
    Paper paper;
    platform::Lpt lpt(fake.host, paper);
    const uint64_t before = lpt.state().version;
    lpt.setForcedBusy(true);
    EXPECT_NE(lpt.status(), 223);
    EXPECT_TRUE(lpt.state().forcedBusy);
    EXPECT_EQ(lpt.state().status, platform::Lpt::notReady);
    EXPECT_GT(lpt.state().version, before);
    lpt.setForcedBusy(false);
    EXPECT_EQ(lpt.status(), 223);
    EXPECT_EQ(lpt.state().status, 223);
}

// The last lines sent, for a panel: without their line ends, whatever the
// writes they came in.
TEST_F(LptTest, TheLastLinesSentAreKeptWithoutTheirEnds) {
    struct Case {
        std::vector<std::string> writes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{"S3\r\n"}, {"S3"}},
        {{"M10,0,", "0,0,0,0\r\n"}, {"M10,0,0,0,0,0"}},
        {{"A\r", "\nB\r\nC"}, {"A", "B", "C"}},
        {{"\r\n"}, {""}},
        {{"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n"}, {"3", "4", "5", "6", "7", "8", "9", "10"}},
        {{std::string(300, 'x')}, {std::string(256, 'x')}},
    };
    for (const Case& c : cases) {
        FakeHost host;
        Paper paper;
        platform::Lpt lpt(host.host, paper);
        for (const std::string& w : c.writes) lpt.write(w);
        EXPECT_EQ(lpt.state().log.last(platform::LptLog::kept), c.lines) << c.writes[0];
    }
}

TEST_F(LptTest, DeviceThatCannotBeOpenedOrQueriedIsNotReady) {
    auto missing = platform::openDeviceLpt((dir / "lp0").string());
    platform::Lpt lpt(fake.host, *missing);
    EXPECT_NE(lpt.status(), 223);
    lpt.write("C\r\n");  // traced even though nothing is there, and not waited for
    EXPECT_EQ(fake.trace, (std::vector<std::string>{"lpt 43 0D 0A"}));

    std::ofstream(dir / "notaprinter");
    auto plain = platform::openDeviceLpt((dir / "notaprinter").string());
    EXPECT_NE(plain->status(), 223);  // the status ioctl fails on a plain file
}

// A printer that takes its bytes slowly: the write waits in short slices and
// the window is serviced between them; the bytes arrive whole and in order.
struct Draining : FakeBackend {
    void service(platform::Host& host) override {
        ++services;
        if (closeAt && services == closeAt) throw platform::RunEnd{0};
        if (signalAt && services == signalAt) host.requestStop(143);
        char buf[16384];
        const ssize_t n = ::read(reader, buf, sizeof buf);
        if (n > 0) received.append(buf, size_t(n));
    }
    int reader = -1;
    int services = 0, closeAt = 0, signalAt = 0;
    std::string received;
};

TEST_F(LptTest, AStalledPrinterLeavesTheWindowServicedAndTheCloseButtonWorking) {
    const fs::path fifo = dir / "lp0";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    TracedHost<Draining> window;
    window.backend.reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(window.backend.reader, 0);
    auto device = platform::openDeviceLpt(fifo.string());
    platform::Lpt lpt(window.host, *device);

    // Four times what the pipe holds: the device takes no more until the
    // window's turns have drained it.
    std::string printout;
    for (int i = 0; printout.size() < 4 * 65536; ++i) printout += "Stap " + std::to_string(i) + "\r\n";
    lpt.write(printout);
    char buf[65536];
    for (ssize_t n; (n = ::read(window.backend.reader, buf, sizeof buf)) > 0;)
        window.backend.received.append(buf, size_t(n));
    EXPECT_EQ(window.backend.received, printout);
    EXPECT_GT(window.backend.services, 3);

    // While the printer takes nothing, a signal or the window's close button
    // ends the run.
    window.backend.reader = -1;  // nobody reads any more
    window.backend.signalAt = window.backend.services + 5;
    try {
        lpt.write(printout);
        ADD_FAILURE() << "the write did not end";
    } catch (const platform::RunEnd& end) {
        EXPECT_EQ(end.status, 143);
    }
    window.backend.closeAt = window.backend.services + 5;
    EXPECT_THROW(lpt.write(printout), platform::RunEnd);
}

struct QueueTest : LptTest {
    void SetUp() override {
        LptTest::SetUp();
        fs::create_directory(dir / "bin");
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        LptTest::TearDown();
    }
    // `lp` as the shell script given, first on the PATH.
    void fakeLp(const std::string& script) {
        std::ofstream(dir / "bin" / "lp") << "#!/bin/sh\n" << script;
        chmod((dir / "bin" / "lp").c_str(), 0755);
        setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);
    }
    std::string oldPath;
};

// Waits until a child process has ended, leaving it to be reaped.
void waitForAChildToEnd() {
    siginfo_t info{};
    ASSERT_EQ(waitid(P_ALL, 0, &info, WEXITED | WNOWAIT), 0);
}

TEST_F(QueueTest, QueueSendsOnePrintoutAsUtf8ToLp) {
    setenv("PATH", (dir / "nothing").c_str(), 1);
    {
        auto queue = platform::openQueueLpt("kantoor");
        EXPECT_NE(queue->status(), 223);  // no lp to be found
    }
    fakeLp("printf '%s\\n' \"$@\" >> " + (dir / "args").string() + "\ncat >> " + (dir / "job").string() + "\n");
    auto queue = platform::openQueueLpt("kantoor");
    platform::Lpt lpt(fake.host, *queue);
    EXPECT_EQ(lpt.status(), 223);
    lpt.write("\xC9\xCD\xBB\r\n");
    lpt.write("\xBA Stap\x82\r\n");
    EXPECT_FALSE(fs::exists(dir / "job"));  // nothing goes out before the end of the printout
    lpt.flush();
    lpt.flush();  // a second end sends no empty job
    EXPECT_EQ(fake.trace, (std::vector<std::string>{"lpt C9 CD BB 0D 0A", "lpt BA 20 53 74 61 70 82 0D 0A"}));
    waitForAChildToEnd();
    fake.host.readKey();  // the poll that reaps it
    EXPECT_EQ(slurp(dir / "job"), "╔═╗\r\n║ Stapé\r\n");
    EXPECT_EQ(slurp(dir / "args"), "-d\nkantoor\n");
}

// The end of a printout never waits for lp: lp is reaped at a later poll,
// and a job it refused is reported then.
TEST_F(QueueTest, ThePrintoutsEndDoesNotWaitForLp) {
    const fs::path release = dir / "release";
    ASSERT_EQ(mkfifo(release.c_str(), 0600), 0);
    // This lp takes the job, then waits until the test lets it end, and fails.
    fakeLp("cat > " + (dir / "job").string() + "\nread line < " + release.string() + "\nexit 3\n");
    auto queue = platform::openQueueLpt("");
    platform::Lpt lpt(fake.host, *queue);
    lpt.write("PROEF1\r\n");
    lpt.flush();  // returns while lp still runs
    for (int i = 0; i < 10; ++i) fake.host.readKey();
    // Opening the pipe for writing waits until lp reads it, after the job.
    const int fd = ::open(release.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(slurp(dir / "job"), "PROEF1\r\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(::write(fd, "\n", 1), 1);
    ::close(fd);
    waitForAChildToEnd();
    fake.host.readKey();  // the poll that reaps it
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be handed to lp"), std::string::npos);
}

// A queue lp refuses is said on stderr with lp's own words, and on the panel;
// a printout that went through names its printer there.
TEST_F(QueueTest, TheQueueSaysWhereAPrintoutWentAndWhyItFailed) {
    fakeLp("cat > /dev/null\nif [ \"$2\" = NIETS ]; then echo 'lp: The printer or class does not exist.' >&2; exit 1; "
           "fi\n");
    for (const char* queue : {"KLAS", "NIETS"}) {
        auto device = platform::openQueueLpt(queue);
        platform::Lpt lpt(fake.host, *device);
        lpt.write("PROEF1\r\n");
        testing::internal::CaptureStderr();
        lpt.flush();
        waitForAChildToEnd();
        fake.host.readKey();  // the poll that reaps it
        const std::string said = testing::internal::GetCapturedStderr();
        const auto lines = lpt.state().log.last(4);
        if (std::string(queue) == "KLAS") {
            EXPECT_EQ(lines, std::vector<std::string>{"AFDRUK \x1A printer KLAS"});
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(lines, (std::vector<std::string>{"AFDRUK \x1A printer NIETS", "AFDRUK MISLUKT:",
                                                       "lp: The printer or class does", "not exist."}));
            EXPECT_EQ(said, "varmolt: printer NIETS: the printout could not be handed to lp: lp: The printer or class "
                            "does not exist.\n");
        }
    }
}

// Without the module that draws the PDF's pages (as here: none lies beside
// the test's program) the printouts are kept as text beside the PDF's file,
// the panel says so in Dutch and stderr says why the module could not be
// loaded; the next printout is added to the same text.
TEST_F(LptTest, APdfPrintoutWithoutItsModuleIsKeptAsTextAndSaid) {
    auto device = platform::openPdfLpt((dir / "LPT1.PDF").string());
    platform::Lpt lpt(fake.host, *device);
    testing::internal::CaptureStderr();
    lpt.write("PROEF1\r\n\fBLAD 2\r\n");
    lpt.flush();
    fake.host.readKey();  // the poll that takes the failure
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lpt.state().log.last(3), (std::vector<std::string>{"AFDRUK MISLUKT:", "geen PDF-module; de afdruk",
                                                                 "staat als tekst in LPT1.TXT"}));
    EXPECT_NE(said.find("varmolt-pdf.so"), std::string::npos) << said;
    EXPECT_NE(said.find("kept as text in " + (dir / "LPT1.TXT").string()), std::string::npos) << said;
    lpt.write("PROEF2\r\n");
    lpt.flush();
    EXPECT_EQ(slurp(dir / "LPT1.TXT"), "PROEF1\n\fBLAD 2\nPROEF2\n");
    EXPECT_FALSE(fs::exists(dir / "LPT1.PDF"));
}

}  // namespace
