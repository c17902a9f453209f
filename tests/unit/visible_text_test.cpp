/*
 * Checks how text from outside is made fit to show. visibleText reads raw bytes as code page 437
 * and gives UTF-8; visibleMessage takes UTF-8 and keeps it; both write control characters out as
 * escapes. screenMessage turns UTF-8 into code page 437, and the last test feeds it what
 * visibleText gives.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/visible_text.h"

using platform::screenMessage;
using platform::visibleMessage;
using platform::visibleText;

TEST(VisibleText, FileBytesCannotReachTheTerminalAsControls) {
    const std::pair<std::string, std::string> cases[] = {
        {"PROEF1", "PROEF1"},
        {"\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},
        {std::string("A\0B", 3), "A\\x00B"},  // a NUL does not end the text
        {"\x7f\r\n\t", "\\x7F\\x0D\\x0A\\x09"},
        {"\x9b"
         "31m",
         "\u00a231m"},  // code page 437, not the 8-bit CSI
        {"\x89\xe1", "\u00eb\u00df"},
        {std::string(41, 'x'), std::string(40, 'x') + "\u2026"},
        {std::string(40, 'x'), std::string(40, 'x')},
    };
    for (const auto& [bytes, shown] : cases) EXPECT_EQ(visibleText(bytes), shown) << bytes;
    // The limit counts input bytes, not characters shown: two of the three bytes become four
    // characters each, then the ellipsis marks the cut.
    EXPECT_EQ(visibleText("\x1b\x1b\x1b", 2), "\\x1B\\x1B\u2026");
}

TEST(VisibleText, MessagesKeepTheirTextButNoControls) {
    const std::pair<std::string, std::string> cases[] = {
        {"File not found: PIJL.GRP (/home/juf/start/PIJL.GRP)", "File not found: PIJL.GRP (/home/juf/start/PIJL.GRP)"},
        {"caf\u00e9 \u2026", "caf\u00e9 \u2026"},
        {"a\x1b[2Jb", "a\\x1B[2Jb"},
        {"\u009b"
         "2J",
         "\\u009B2J"},               // C1 control in UTF-8
        {"\xff\xc3", "\\xFF\\xC3"},  // no UTF-8
        {"\\x1B stays as written", "\\x1B stays as written"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(visibleMessage(text), shown) << text;
        // A second pass must change nothing, so the backslash of an escape is not escaped again.
        EXPECT_EQ(visibleMessage(visibleMessage(text)), shown) << text;
    }
}

TEST(VisibleText, ScreenMessagesAreCodePage437) {
    EXPECT_EQ(screenMessage("Bad \u00eb \u2026 \u20ac"), "Bad \x89 ... ?");
    EXPECT_EQ(screenMessage(visibleText("\x1b[2J")), "\\x1B[2J");
}
