// What the outputs held over a run, and expectations on it judged with the
// messages a teacher reads.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/script/port_history.h"

namespace {

using platform::judge;
using platform::OutputExpectation;
using platform::PortHistory;

// Times are rounded to the nearest millisecond, not cut off: 2.5094999 s is 2509.4999 ms and gives
// 2509, 2.5095001 s gives 2510, and 3599.9996 s carries over to a full 3600000.
TEST(PortHistory, MillisecondsAsTheTraceWritesThem) {
    EXPECT_EQ(platform::traceMillis(0), 0);
    EXPECT_EQ(platform::traceMillis(2.509), 2509);
    EXPECT_EQ(platform::traceMillis(2.5094999), 2509);
    EXPECT_EQ(platform::traceMillis(2.5095001), 2510);
    EXPECT_EQ(platform::traceMillis(3599.9996), 3600000);
}

TEST(PortHistory, SpansOfChangesTheLastWriteOfAMillisecondHolds) {
    PortHistory h;
    h.write(2.509, 768, 10);
    h.write(3.0, 768, 10);  // the same byte again: no change
    h.write(4.0, 768, 3);
    // 4.0004 s rounds to 4000, the start of the span just opened, so the value of that span is
    // replaced and no fourth span is added.
    h.write(4.0004, 768, 5);  // the same millisecond: 3 never showed
    h.write(5.0, 769, 128);
    const auto& d = h.spans(768);
    // The three spans are 0 from 0, 10 from 2509 and 5 from 4000. The first one exists without any
    // write, which is why port 769 has two spans after a single write.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].from, 0);
    EXPECT_EQ(d[0].value, 0);
    EXPECT_EQ(d[1].from, 2509);
    EXPECT_EQ(d[2].from, 4000);
    EXPECT_EQ(d[2].value, 5);
    EXPECT_EQ(h.spans(769).size(), 2u);
    EXPECT_TRUE(h.spans(770).empty());
}

TEST(PortHistory, ExpectationsJudgedOnceTheirTimeHasPassed) {
    // 0 until 2.509, 10 until 8.114, then 0; the analog port 128 from 5.004
    PortHistory h;
    h.write(2.509, 768, 10);
    h.write(5.004, 769, 128);
    h.write(8.114, 768, 0);
    h.write(8.114, 769, 0);
    struct Case {
        OutputExpectation expect;
        double now;
        // Empty while the expectation cannot be decided yet. At now = 2.7 a window ending at 2.7
        // is still open, since another write in that same millisecond could replace the value.
        std::optional<bool> met;
    } cases[] = {
        // not yet: the clock has not passed the last moment
        {{768, 10, 2.4, 2.7, true}, 2.7, std::nullopt},
        {{768, 0, 5, 5, false}, 5.0, std::nullopt},
        {{768, 10, 2.4, 2.7, true}, 2.701, true},
        {{768, 10, 2.509, 2.509, true}, 3, true},  // the first moment it holds 10
        {{768, 0, 2.4, 2.509, true}, 3, true},     // ... and the last it holds 0
        {{768, 10, 2.0, 2.508, true}, 3, false},
        {{768, 10, 5.0, 0, false}, 9, true},
        {{768, 0, 5.0, 0, false}, 9, false},
        {{768, 0, 8.114, 0, false}, 9, true},
        {{768, 10, 8.114, 0, false}, 9, false},
        {{769, 128, 6, 0, false}, 9, true},
        {{770, 0, 1, 0, false}, 2, true},  // a port never written holds 0
        {{770, 1, 1, 0, false}, 2, false},
    };
    // With the flag set, the value has to be held at some moment from the first time to the
    // second, both ends included; 10 starts at 2509, so a window ending at 2.508 misses it. With
    // the flag clear only the first time counts, and the 0 after it is ignored.
    for (const Case& c : cases) {
        EXPECT_EQ(judge(h, c.expect, c.now), c.met)
            << "port " << c.expect.port << " value " << c.expect.value << " from " << c.expect.from;
    }
}

TEST(PortHistory, AFailureSaysWhatThePortHeldAndWhenItHeldTheValue) {
    PortHistory h;
    h.write(1.0, 768, 10);
    h.write(2.0, 768, 0);
    h.write(3.002, 768, 10);
    h.write(8.0, 768, 0);
    struct Case {
        OutputExpectation expect;
        const char* message;
    } cases[] = {
        {{768, 10, 2.4, 2.7, true},
         "expected port 768 to hold 10 between 2.400 and 2.700 s, but it held 0 from 2.000 s; "
         "it held 10 until 2.000 s and again from 3.002 s"},
        {{768, 10, 0.2, 0.5, true},
         "expected port 768 to hold 10 between 0.200 and 0.500 s, but it held 0 from 0.000 s; it held 10 from 1.000 s"},
        {{768, 0, 5, 0, false},
         "expected port 768 to hold 0 at 5.000 s, but it held 10 from 3.002 s; "
         "it held 0 until 3.002 s and again from 8.000 s"},
        {{768, 10, 9, 0, false},
         "expected port 768 to hold 10 at 9.000 s, but it held 0 from 8.000 s; "
         "it held 10 until 8.000 s"},
        {{768, 255, 0.5, 9, true},
         "expected port 768 to hold 255 between 0.500 and 9.000 s, but it held 0 from "
         "0.000 s, 10 from 1.000 s, 0 from 2.000 s, 10 from 3.002 s and 0 from 8.000 s; "
         "it never held 255"},
        {{769, 5, 1, 0, false}, "expected port 769 to hold 5 at 1.000 s, but it held 0 from 0.000 s; it never held 5"},
    };
    // The message first names each span that the window touches, then the spells of the wanted
    // value nearest to it on either side. The window 2.4 to 2.7 lies in the 0 from 2.000, so 10 is
    // reported as held until 2.000 and again from 3.002; a side without such a spell is left out.
    for (const Case& c : cases) EXPECT_EQ(platform::failureMessage(h, c.expect), c.message);
}

}  // namespace
