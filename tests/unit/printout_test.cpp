/*
 * Runs printProgram in a simulated world and checks what reaches the printer. PrintRun sets
 * graphics mode, a program with one step and a pointer position, then feeds scripted keys until
 * printProgram returns or wants a key too many. PaperLpt stores the writes and flushes and holds
 * the status a test gives it. The sent text is compared with printoutListing for the same program,
 * so these tests check that the listing is delivered, not how it is worded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/printout.h"
#include "scripted_keys.h"
#include "world_fixture.h"

namespace {

// A printer that keeps what it is sent.
struct PaperLpt : platform::LptDevice {
    int status() override { return statusValue; }
    // Reports the full length as accepted, so each entry in writes is one send call with its own
    // copy of the bytes.
    size_t send(std::string_view bytes) override {
        writes.emplace_back(bytes);
        return bytes.size();
    }
    void endPrintout() override { ++flushes; }
    int statusValue = platform::Lpt::ready;
    std::vector<std::string> writes;
    int flushes = 0;
};

struct PrintRun : FakeWorld<ScriptedKeys, PaperLpt> {
    explicit PrintRun(std::vector<std::string> keys) : FakeWorld(std::move(keys)) {
        display::setMode(w.display, platform::Mode::Graphics);
        w.program.name = "PROEF1";
        w.program.step(1).actionKind = 7;
        w.program.step(1).actionValue = 10;
    }
    // The pointer stands at (x, y) and each key is read by the notice.
    void run(float x, float y) {
        w.pointer.x = w.pointer.prevX = x;
        w.pointer.y = w.pointer.prevY = y;
        try {
            printProgram(w);
        } catch (const platform::RunEnd&) {
            ended = true;  // it wanted a key more than it was given
        }
    }
    std::vector<std::string> tones() const {
        std::vector<std::string> t;
        // rfind with position 0 matches only at the start of the line, which makes it a prefix
        // test.
        for (const std::string& line : trace)
            if (line.rfind("tone ", 0) == 0) t.push_back(line);
        return t;
    }

    bool ended = false;
};

std::string joined(const std::vector<std::string>& parts) {
    std::string all;
    for (const std::string& p : parts) all += p;
    return all;
}

const std::string enter = "\r", right = scanKey('M');

}  // namespace

TEST(Printout, PrintingSendsTheListingLineByLine) {
    PrintRun r({enter});
    r.run(100, 107);  // inside "Printen....."
    const std::string listing = printoutListing(r.w.program);
    EXPECT_EQ(joined(r.printer.writes), listing);
    EXPECT_EQ(r.printer.writes.size(), 8u);  // empty line, five header lines, one step, closing line
    EXPECT_EQ(r.printer.writes.front(), "\r\n");
    for (const std::string& line : r.printer.writes) EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
    EXPECT_EQ(r.printer.flushes, 1);
    EXPECT_FALSE(r.ended);
    EXPECT_TRUE(r.tones().empty());
}

// Only CR and LF together end a line, so a lone CR or LF stays inside it. Empty text gives no
// lines at all, not one empty line.
TEST(Printout, LinesEndAtCrLfAndARestWithoutOneIsALineToo) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\r\n\r\n", {"\r\n", "\r\n"}},
        {"AB\r\nC\r\n", {"AB\r\n", "C\r\n"}},
        {"AB\r\nC", {"AB\r\n", "C"}},
        {"A\rB\nC", {"A\rB\nC"}},
        {"A\r", {"A\r"}},
    };
    for (const Case& c : cases) EXPECT_EQ(printedLines(c.text), c.lines) << c.text;
}

TEST(Printout, ChoicesOutsideTheButtonsWaitAndHoofdmenuPrintsNothing) {
    PrintRun back({enter, "\x1b", enter});
    back.run(174, 107);  // on the edge of the left button: not inside; Esc waits too
    EXPECT_TRUE(back.ended);
    // A count of 3 shows that both Enters and the Esc were read without making a choice.
    EXPECT_EQ(back.backend.next, 3u);
    EXPECT_TRUE(back.printer.writes.empty());

    PrintRun menu({enter});
    menu.run(240, 107);  // inside "Hoofdmenu..."
    EXPECT_TRUE(menu.printer.writes.empty());
    EXPECT_EQ(menu.printer.flushes, 0);

    // The first Enter falls at x 40 and must choose nothing; the second one prints.
    PrintRun moved({enter, right, right, enter});
    moved.run(40, 107);  // left of the button; two steps right bring it inside
    EXPECT_EQ(joined(moved.printer.writes), printoutListing(moved.w.program));
}

TEST(Printout, PrinterNotReady) {
    struct Case {
        const char* what;
        float attention;
        float secondX;  // where the pointer is for the second notice
        bool printed;
    };
    const std::vector<Case> cases = {
        {"ignore the error, with tones", 1, 100, true},
        {"back to the menu, no tones", 0, 240, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> keys = {enter};
        // One key moves the pointer 10 to the right: from 100 to 240 takes 14 keys, 16 with the
        // two Enters. With secondX 100 the loop adds none.
        for (float x = 100; x < c.secondX; x += 10) keys.push_back(right);
        keys.push_back(enter);
        PrintRun r(keys);
        // The status stays 0 for the whole run, so the first case prints in spite of it.
        r.printer.statusValue = 0;
        r.w.settings.attentionSignal = c.attention;
        r.run(100, 107);
        EXPECT_FALSE(r.ended);
        EXPECT_EQ(r.backend.next, keys.size());
        const std::vector<std::string> tones = {"tone 500 1", "tone 2000 1"};
        EXPECT_EQ(r.tones(), c.attention == 1 ? tones : std::vector<std::string>());
        EXPECT_EQ(joined(r.printer.writes), c.printed ? printoutListing(r.w.program) : "");
    }
}
