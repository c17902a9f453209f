/*
 * Checks the run's trace from event to text and back, and on its way to listeners and to a file.
 * Tables drive the first tests: lines are parsed and formatted again, events are formatted and
 * parsed again, and bad lines must give a reason. Reading a whole trace builds on that, sorting
 * its lines into events, problems and a cut-off end. The host test uses a fake clock to see which
 * time an event gets. The file tests work on real paths in GoogleTest's temporary folder, with
 * POSIX calls for the FIFO.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fake_backend.h"
#include "platform/host/trace.h"
#include "platform/host/trace_file.h"

namespace {

using platform::TraceEvent;
using platform::TraceKind;

// Lines as the program writes them: each reads back as the event shown and
// is written again exactly as it stood.
TEST(Trace, EveryKindReadsBackAndIsWrittenAsItStood) {
    struct Case {
        const char* line;
        TraceKind kind;
        std::vector<double> numbers;
        std::string text;
    };
    // A kind fills either the numbers or the text, and the other stays empty. The bytes of lpt and
    // armunread are written in hexadecimal, so 53 33 0D 0A reads back as "S3" with its line end.
    // The string with a zero byte needs its length given, or it would end after C9.
    const Case cases[] = {
        {"0.000 mode text", TraceKind::Mode, {}, "text"},
        {"12.005 mode graphics", TraceKind::Mode, {}, "graphics"},
        {"2.530 out 768 10", TraceKind::Out, {768, 10}, ""},
        {"2.531 in 769 255", TraceKind::In, {769, 255}, ""},
        {"3.120 tone 500 1", TraceKind::Tone, {500, 1}, ""},
        {"3.121 tone 261.5 0.25", TraceKind::Tone, {261.5, 0.25}, ""},
        {"3.200 beep", TraceKind::Beep, {}, ""},
        {"4.000 lpt 53 33 0D 0A", TraceKind::Lpt, {}, "S3\r\n"},
        {"4.000 lpt C9 00 FF", TraceKind::Lpt, {}, std::string("\xC9\0\xFF", 3)},
        {"4.001 lpt", TraceKind::Lpt, {}, ""},
        {"4.100 file PROEF1.PRG", TraceKind::File, {}, "PROEF1.PRG"},
        {"6.000 arm 1 -2 3 4 97.5 0", TraceKind::Arm, {1, -2, 3, 4, 97.5, 0}, ""},
        {"6.001 armunread 58 20 31", TraceKind::ArmUnread, {}, "X 1"},
        {"5.000 step 3", TraceKind::Step, {3}, ""},
        {"4.990 run PROEF1", TraceKind::Run, {}, "PROEF1"},
        {"4.990 run", TraceKind::Run, {}, ""},
        // Kinds this reader does not know are kept whole.
        {"5.000 stap 3", TraceKind::Other, {}, "stap 3"},
        {"99999.999 out 70000 0", TraceKind::Out, {70000, 0}, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto e = platform::parseTraceLine(c.line, &error);
        // An assertion, because the lines below look inside the event. A line that does not parse
        // ends the whole test here.
        ASSERT_TRUE(e) << c.line << ": " << error;
        EXPECT_EQ(e->kind, c.kind) << c.line;
        EXPECT_EQ(e->numbers, c.numbers) << c.line;
        EXPECT_EQ(e->text, c.text) << c.line;
        EXPECT_EQ(platform::formatTraceLine(*e), c.line);
        // Compares whole events, so the time is covered too, which the checks above look at only
        // through the written line.
        EXPECT_EQ(platform::parseTraceLine(platform::formatTraceLine(*e)), e) << c.line;
    }
}

TEST(Trace, EventsAreWrittenAsTheProgramAlwaysWroteThem) {
    struct Case {
        TraceEvent event;
        const char* text;
    };
    // The largest arm number, 16777216 * 9801 + 0.5, needs thirteen digits to keep its half.
    // Printing with a fixed six digits, as streams do by default, would already lose the half of
    // 123456.5.
    const Case cases[] = {
        {TraceEvent::mode(platform::Mode::Text), "mode text"},
        {TraceEvent::mode(platform::Mode::Graphics), "mode graphics"},
        {TraceEvent::mode(platform::Mode::Wide), "mode wide"},
        {TraceEvent::mode(platform::Mode::Mono), "mode mono"},
        {TraceEvent::out(768, 10), "out 768 10"},
        {TraceEvent::in(769, 0), "in 769 0"},
        {TraceEvent::tone(500, 1), "tone 500 1"},
        {TraceEvent::tone(800, 4.5), "tone 800 4.5"},
        {TraceEvent::beep(), "beep"},
        {TraceEvent::lpt(std::string("\xBA Stap\x82\r\n", 9)), "lpt BA 20 53 74 61 70 82 0D 0A"},
        {TraceEvent::file("LIJST.PRG"), "file LIJST.PRG"},
        {TraceEvent::arm({100, 0, -50, 12345670, -2.5, 1}), "arm 100 0 -50 12345670 -2.5 1"},
        // Every digit a number needs to read back the same, however large.
        {TraceEvent::arm({123456.5, -1234567.25, 0.1, 1660944384, 16777216.0 * 99 * 99 + 0.5, 0}),
         "arm 123456.5 -1234567.25 0.1 1660944384 164433494016.5 0"},
        {TraceEvent::armUnread("M,"), "armunread 4D 2C"},
        {TraceEvent::step(12), "step 12"},
        {TraceEvent::run("PROEF1"), "run PROEF1"},
        {TraceEvent::run(""), "run"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::formatTraceEvent(c.event), c.text);
        TraceEvent timed = c.event;
        // The time has to fit in the three decimals of a line to come back equal: 1.25 is written
        // as 1.250, while 1.2504 would return as another number.
        timed.time = 1.25;
        EXPECT_EQ(platform::parseTraceLine(platform::formatTraceLine(timed)), timed) << c.text;
    }
}

TEST(Trace, LinesThatAreNotTraceLinesAreRefusedWithTheirReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // The blank after a word counts: "run" alone is a run without a name, but "run " is refused,
    // as it could not be written back as it stood. Words such as nan and inf, which the usual C
    // conversions accept as numbers, must be refused, and so must a byte of one digit.
    const Case cases[] = {
        {"", "no event"},
        {"1.000", "no event"},
        {"1.000 ", "no event"},
        {"abc out 1 2", "not a time"},
        {"-1.000 beep", "not a time"},
        {"nan beep", "not a time"},
        {"1.000 out 768", "2 numbers"},
        {"1.000 out 768 10 3", "2 numbers"},
        {"1.000 arm 1 2 3 4 5", "6 numbers"},
        {"1.000 step", "step needs a number"},
        {"1.000 step 3 4", "step needs a number"},
        {"1.000 run ", "no text after it"},
        {"1.000 in 768 x", "\"x\" is not a number"},
        {"1.000 step", "step needs a number"},
        {"1.000 step 3 4", "step needs a number"},
        {"1.000 run ", "no text after it"},
        {"1.000 tone inf 1", "not a number"},
        {"1.000 beep loud", "nothing after it"},
        {"1.000 lpt 5", "\"5\" is not a byte"},
        {"1.000 lpt 0D GG", "\"GG\" is not a byte"},
        {"1.000 mode", "needs a text"},
        {"1.000 file ", "needs a text"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::parseTraceLine(c.line, &error)) << c.line;
        // Looks for a part of the message only, so the wording around the reason may change
        // without breaking the table.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << ": " << error;
    }
}

TEST(Trace, AWholeTraceSkipsEmptyLinesAndNamesTheBadOnes) {
    const auto r = platform::readTrace("0.000 mode text\r\n\n2.530 out 768 10\n2.6 out\n3.000 beep");
    ASSERT_EQ(r.events.size(), 3u);
    EXPECT_EQ(r.events[0].kind, TraceKind::Mode);
    EXPECT_EQ(r.events[1].time, 2.53);
    EXPECT_EQ(r.events[2].kind, TraceKind::Beep);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].rfind("line 4: ", 0), 0u) << r.problems[0];
    EXPECT_EQ(r.cutOff, "");

    // The last line of a run killed while writing it: told apart, the rest kept.
    const auto cut = platform::readTrace("0.000 mode text\n1.000 out 768 1\n2.000 out 76");
    // Here the last line lacks both its line end and its second number. It goes to cutOff and not
    // to problems, so a reader of the trace can tell a killed run from a damaged file.
    EXPECT_EQ(cut.events.size(), 2u);
    EXPECT_TRUE(cut.problems.empty());
    EXPECT_EQ(cut.cutOff.rfind("line 3: ", 0), 0u) << cut.cutOff;
}

// A listener sees the event with the time the line shows.
TEST(Trace, TheHostStampsEachEventForTheSinkAndEveryListener) {
    FakeHost fake;
    std::vector<TraceEvent> seen, alsoSeen;
    fake.host.addTraceListener([&](const TraceEvent& e) { seen.push_back(e); });
    fake.host.addTraceListener([&](const TraceEvent& e) { alsoSeen.push_back(e); });
    // The two times lie on either side of a half thousandth, so they show rounding to the nearest:
    // 2.5304 becomes 2.530 and 2.5306 becomes 2.531. Cutting off the digits would give 2.530
    // twice.
    fake.backend.time = 2.5304;
    fake.host.trace(TraceEvent::out(768, 10));
    fake.backend.time = 2.5306;
    fake.host.trace(TraceEvent::in(768, 3));
    EXPECT_EQ(fake.trace, (std::vector<std::string>{"out 768 10", "in 768 3"}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen, alsoSeen);
    // An exact comparison of doubles: the stamp must be the very number that 2.530 reads as, not
    // merely one that prints the same.
    EXPECT_EQ(seen[0].time, 2.530);
    EXPECT_EQ(seen[1].time, 2.531);
    EXPECT_EQ(platform::formatTraceLine(seen[1]), "2.531 in 768 3");
}

// Each line is in the file the moment it is traced, not when the run ends.
TEST(TraceFile, EveryLineIsInTheFileAsSoonAsItIsWritten) {
    const std::string path = testing::TempDir() + "varmolt_trace_file_test.txt";
    // Opens the file anew at each call, so it sees what has reached the file and nothing that
    // still waits in the writer's buffer.
    auto contents = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    {
        // The inner block closes the trace file before the path is removed.
        platform::TraceFile file;
        std::string error;
        ASSERT_TRUE(file.open(path, error)) << error;
        file.write("0.000 mode text");
        // The line is passed without its end, and write adds the newline.
        EXPECT_EQ(contents(), "0.000 mode text\n");
        file.write("2.530 out 768 10");
        EXPECT_EQ(contents(), "0.000 mode text\n2.530 out 768 10\n");
        EXPECT_FALSE(file.failed());
    }
    std::filesystem::remove(path);

    // The folder does not exist, so opening cannot create the file. The message must name the path
    // that was asked for.
    platform::TraceFile nowhere;
    std::string error;
    EXPECT_FALSE(nowhere.open("/nonexistent/trace.txt", error));
    EXPECT_NE(error.find("/nonexistent/trace.txt"), std::string::npos) << error;
}

// A FIFO as the trace: refused at once when nothing reads it (the open
// would otherwise wait for a reader for ever); written to when a reader is
// there.
TEST(TraceFile, AFifoIsWrittenOnlyWhenSomethingReadsIt) {
    // A FIFO left behind by a run that broke off would make mkfifo fail, so the name is cleared
    // first.
    const std::string path = testing::TempDir() + "varmolt_trace_fifo_test";
    ::unlink(path.c_str());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    {
        platform::TraceFile file;
        std::string error;
        EXPECT_FALSE(file.open(path, error));
        EXPECT_NE(error.find("FIFO that nothing reads"), std::string::npos) << error;
    }
    // Opened without blocking, because a plain open for reading would wait for a writer, and the
    // writer comes later in this same thread. The reader must stay open from here on, since it is
    // what lets the trace file open.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        // The trace file is closed before anything is read. The line stays in the pipe as long as
        // the reader is open.
        platform::TraceFile file;
        std::string error;
        ASSERT_TRUE(file.open(path, error)) << error;
        file.write("0.000 mode text");
    }
    // Filled with zeros, so the bytes read end as a C string. The line has 15 characters and its
    // newline makes 16.
    char buf[64] = {};
    EXPECT_EQ(::read(reader, buf, sizeof buf), 16);
    EXPECT_EQ(std::string(buf), "0.000 mode text\n");
    ::close(reader);
    ::unlink(path.c_str());
}

}  // namespace
