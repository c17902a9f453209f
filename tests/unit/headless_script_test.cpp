/*
 * Runs short scripts, given as string literals, through the script reader and compares the items
 * it returns, or the error it reports, with what each line should give. The reader hands back a
 * result that tests as false when a line is refused, and puts the reason in the caller's `error`.
 * Items share a few general fields, so what `a`, `b`, `text` and `seconds` hold depends on `kind`.
 * The last test takes another path: it collects command names from the manual page and compares
 * them with the reader's own list.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <tuple>

#include "platform/script/script.h"

using platform::ScriptItem;
using Kind = ScriptItem::Kind;

TEST(ScriptKeys, NamesGiveTheDosKeyTexts) {
    // The two-byte texts carry their length because a string built from "\0H" alone would end at
    // the zero byte and be empty. The lower-case "enter" shows that the case of the letters does
    // not matter there.
    const std::pair<const char*, std::string> cases[] = {
        {"Enter", "\r"},      {"Esc", "\x1b"},      {"Space", " "},       {"Backspace", "\b"},   {"Tab", "\t"},
        {"Up", {"\0H", 2}},   {"Down", {"\0P", 2}}, {"Left", {"\0K", 2}}, {"Right", {"\0M", 2}}, {"PgUp", {"\0I", 2}},
        {"PgDn", {"\0Q", 2}}, {"Home", {"\0G", 2}}, {"End", {"\0O", 2}},  {"Ins", {"\0R", 2}},   {"Del", {"\0S", 2}},
        {"F1", {"\0;", 2}},   {"F10", {"\0D", 2}},  {"enter", "\r"},
    };
    for (const auto& [name, text] : cases) {
        auto k = platform::keyText(name);
        ASSERT_TRUE(k) << name;
        EXPECT_EQ(*k, text) << name;
    }
    // Neither a function key beyond F10 nor a plain character is a key name here. `key x` is still
    // a good script line, as the next test shows, so the parser has to take single characters
    // apart from this lookup.
    EXPECT_FALSE(platform::keyText("F11"));
    EXPECT_FALSE(platform::keyText("x"));
}

TEST(ScriptParse, EachCommandGivesItsItems) {
    std::string error;
    // The comment line and the blank line give no items but still count as lines. A `#` that is
    // the whole argument of `key` is the key itself, while the one after `move -3 +4` starts a
    // comment. The carriage return after `quit` must not become part of the command.
    auto s = platform::parseScript("# a comment\n"
                                   "key Enter\n"
                                   "key #\n"
                                   "key x\n"
                                   "type ab c\n"
                                   "  \n"
                                   "move -3 +4   # trailing comment\n"
                                   "point 100 50\n"
                                   "click\n"
                                   "click right\n"
                                   "press both\n"
                                   "release\n"
                                   "wait 2.5\n"
                                   "card 10\n"
                                   "card 1 200\n"
                                   "lpt busy\n"
                                   "dump out/screen.txt\n"
                                   "expect 20 40 Muis- Cursortoetsbesturing.\n"
                                   "expect 1 1 \" A \"\n"
                                   "quit\r\n",
                                   "t.script", error);
    ASSERT_TRUE(s) << error;
    const auto& it = s->items;
    // Three `key` lines give 3 items, `type ab c` gives 4, and the 14 commands from `move` to
    // `quit` give one each: 3 + 4 + 14 = 21. The checks below index into the list, so a wrong
    // count has to stop the test here.
    ASSERT_EQ(it.size(), 21u);
    EXPECT_EQ(it[0].kind, Kind::Key);
    EXPECT_EQ(it[0].text, "\r");
    EXPECT_EQ(it[0].line, 2);
    EXPECT_EQ(it[1].text, "#");
    EXPECT_EQ(it[2].text, "x");
    // type: one key a character, the blank included, all from line 5
    EXPECT_EQ(it[3].text + it[4].text + it[5].text + it[6].text, "ab c");
    EXPECT_EQ(it[6].line, 5);
    EXPECT_EQ(it[7].kind, Kind::Move);
    EXPECT_EQ(it[7].a, -3);
    EXPECT_EQ(it[7].b, 4);
    EXPECT_EQ(it[8].kind, Kind::Point);
    EXPECT_EQ(it[9].kind, Kind::Click);
    // Buttons are bits: a bare `click` gives 1, `right` gives 2, and `both` gives 3, the two
    // together.
    EXPECT_EQ(it[9].a, 1);
    EXPECT_EQ(it[10].a, 2);
    EXPECT_EQ(it[11].kind, Kind::Press);
    EXPECT_EQ(it[11].a, 3);
    EXPECT_EQ(it[12].kind, Kind::Release);
    EXPECT_DOUBLE_EQ(it[13].seconds, 2.5);
    EXPECT_EQ(it[14].a, 10);
    // `hasB` tells whether the optional second number was written, so code that uses a card item
    // has to look at it before `b`.
    EXPECT_FALSE(it[14].hasB);
    EXPECT_TRUE(it[15].hasB);
    EXPECT_EQ(it[15].b, 200);
    EXPECT_EQ(it[16].kind, Kind::Lpt);
    EXPECT_EQ(it[16].a, 1);
    EXPECT_EQ(it[17].text, "out/screen.txt");
    // The row comes first and the column second, both counted from 1: BadLinesAreNamed has 0 and
    // 26 refused as rows and 81 as a column.
    EXPECT_EQ(it[18].a, 20);
    EXPECT_EQ(it[18].b, 40);
    // Unquoted text runs to the end of the line with its inner blanks. Quotes are the way to keep
    // blanks at the ends, as in " A " below.
    EXPECT_EQ(it[18].text, "Muis- Cursortoetsbesturing.");
    EXPECT_EQ(it[19].text, " A ");
    EXPECT_EQ(it[20].kind, Kind::Quit);
}

TEST(ScriptParse, PanelClicksAndScreenshotForms) {
    std::string error;
    auto s = platform::parseScript("panel click in7\npanel click lpt\nscreenshot a b.png\n"
                                   "screenshot a.png window\nscreenshot \"c d.png\" panel \nscreenshot \"panel\"\n",
                                   "t", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->items.size(), 6u);
    EXPECT_EQ(s->items[0].kind, Kind::PanelClick);
    EXPECT_EQ(s->items[0].text, "in7");
    EXPECT_EQ(s->items[1].text, "lpt");
    // A last word `window` or `panel` is taken as the form, and what stands before it is the file
    // name, blanks included. Without such a word the form is Raw, so `a b.png` is one name. Quotes
    // make a name of a word that would otherwise be a form, as with "panel".
    const std::pair<std::string, platform::ShotForm> shots[] = {{"a b.png", platform::ShotForm::Raw},
                                                                {"a.png", platform::ShotForm::Window},
                                                                {"c d.png", platform::ShotForm::Panel},
                                                                {"panel", platform::ShotForm::Raw}};
    // The two panel clicks are items 0 and 1, so the screenshots start at index 2.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s->items[2 + i].kind, Kind::Screenshot);
        EXPECT_EQ(s->items[2 + i].text, shots[i].first);
        EXPECT_EQ(s->items[2 + i].a, int(shots[i].second)) << shots[i].first;
    }
    // `in7` is accepted above and `in8` is not. The other lines lack a target, use an unknown verb
    // or name two targets.
    for (const char* bad : {"panel click", "panel click in8", "panel push in0", "panel click in0 in1"})
        EXPECT_FALSE(platform::parseScript(bad, "t", error)) << bad;
    // A form alone is a script without the file, not a file named after it.
    for (const char* form : {"screenshot window", "screenshot panel "}) {
        EXPECT_FALSE(platform::parseScript(form, "t", error)) << form;
        // The reason is checked too, since a refusal for some other cause would pass the check
        // above.
        EXPECT_NE(error.find("needs a file name"), std::string::npos) << error;
    }
}

TEST(ScriptParse, ExpectationsOnTheOutputs) {
    std::string error;
    auto s = platform::parseScript("expect out 768 10 between 2.4 2.7\n"
                                   "expect out 769 0 at 5   # the analog port\n",
                                   "t.script", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->items.size(), 2u);
    const ScriptItem& between = s->items[0];
    EXPECT_EQ(between.kind, Kind::ExpectOut);
    EXPECT_EQ(between.a, 768);
    EXPECT_EQ(between.b, 10);
    // For an output expectation `hasB` marks a time window, not the presence of a value: `between`
    // sets it and fills both `seconds` and `until`, while `at` leaves it false although its line
    // names the value 0.
    EXPECT_TRUE(between.hasB);
    EXPECT_DOUBLE_EQ(between.seconds, 2.4);
    EXPECT_DOUBLE_EQ(between.until, 2.7);
    const ScriptItem& at = s->items[1];
    // Parsed into a result of its own, so `at` still refers to an item that `s` keeps alive.
    auto timeline = platform::parseScript("panel timeline on\npanel timeline off\n", "t.script", error);
    ASSERT_TRUE(timeline) << error;
    EXPECT_EQ(timeline->items[0].kind, Kind::PanelTimeline);
    EXPECT_EQ(timeline->items[0].a, 1);
    EXPECT_EQ(timeline->items[1].a, 0);
    EXPECT_EQ(at.kind, Kind::ExpectOut);
    EXPECT_EQ(at.a, 769);
    EXPECT_FALSE(at.hasB);
    EXPECT_DOUBLE_EQ(at.seconds, 5);
}

TEST(ScriptParse, TypedTextIsCodePage437) {
    std::string error;
    // The two characters are five bytes in UTF-8, two for é and three for ╔, yet they must give
    // two items of one byte each.
    auto s = platform::parseScript("type é╔\n", "t", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->items.size(), 2u);
    EXPECT_EQ(s->items[0].text, "\x82");
    EXPECT_EQ(s->items[1].text, "\xC9");
}

TEST(ScriptParse, NumbersArePlainDecimalsWithinBounds) {
    // Each row holds the text, the lowest and highest value allowed, whether the number must be
    // whole, and the result. Both bounds are allowed values: 86400 passes and 86400.001 does not.
    // "-0" passes a lower bound of 0 because the two compare equal. The last text would be 1,
    // which is in range, so it is refused for its length alone.
    const std::tuple<const char*, double, double, bool, std::optional<double>> cases[] = {
        {"16", 0, 86400, false, 16},
        {".5", 0, 86400, false, 0.5},
        {"86400", 0, 86400, false, 86400},
        {"86400.001", 0, 86400, false, std::nullopt},
        {"0x10", 0, 86400, false, std::nullopt},
        {"1e3", 0, 86400, false, std::nullopt},
        {"-0", 0, 10, false, 0},
        {"-1", 0, 10, false, std::nullopt},
        {"-3", -10, 10, true, -3},
        {"+4", -10, 10, true, 4},
        {"2.5", 0, 10, true, std::nullopt},
        {".", 0, 10, false, std::nullopt},
        {"", 0, 10, false, std::nullopt},
        {"1 ", 0, 10, false, std::nullopt},
        {"0000000000000000001", 0, 10, true, std::nullopt},
    };
    // Comparing optionals keeps a refusal apart from a result of 0.
    for (const auto& [text, lo, hi, whole, want] : cases)
        EXPECT_EQ(platform::scriptNumber(text, lo, hi, whole), want) << text;
}

TEST(ScriptParse, BadLinesAreNamed) {
    // The second text needs to be only a part of the error; it is longer where the wording matters
    // too. `nan`, `inf`, `1e308` and `0x10` are forms that the C library's number conversion would
    // accept, so they show that the reader is stricter. The comment line before `key Foo` shows
    // that skipped lines are counted.
    const std::pair<const char*, const char*> cases[] = {
        {"jump 3", "line 1: unknown command \"jump\""},
        {"key\n", "line 1"},
        {"# ok\nkey Foo", "line 2: unknown key \"Foo\""},
        {"move 3", "line 1"},
        {"move 3 x", "line 1"},
        {"click middle", "line 1"},
        {"press", "line 1"},
        {"release left", "line 1"},
        {"wait", "line 1"},
        {"wait -1", "line 1"},
        {"wait soon", "line 1"},
        {"wait nan", "line 1"},
        {"wait inf", "line 1"},
        {"wait 1e308", "line 1"},
        {"wait 0x10", "line 1"},
        {"wait 86400.5", "line 1"},
        {"wait 1,5", "line 1"},
        {"move 1e3 0", "line 1"},
        {"move 40000 0", "line 1"},
        {"point 640 0", "line 1"},
        {"point -1 0", "line 1"},
        {"card 0x10", "line 1"},
        {"card 1.0", "line 1"},
        {"expect 26 1 A", "line 1"},
        {"expect 1 81 A", "line 1"},
        {"card 256", "line 1"},
        {"card 1 -1", "line 1"},
        {"card 1 2 3", "line 1"},
        {"lpt off", "line 1"},
        {"dump", "line 1"},
        {"expect 1 1", "line 1"},
        {"expect 0 1 A", "line 1"},
        {"panel timeline", "line 1: panel timeline takes on or off"},
        {"panel timeline maybe", "line 1: panel timeline takes on or off"},
        {"expect out 768 10", "line 1: expect out needs a port"},
        {"expect out 768 256 at 1", "line 1"},
        {"expect out 768 10 at", "line 1"},
        {"expect out 768 10 at 1 2", "line 1"},
        {"expect out 768 10 between 2", "line 1"},
        {"expect out 768 10 between 2 1", "line 1: expect out: the time window ends before it begins"},
        {"expect out 768 10 during 1 2", "line 1"},
        {"expect out 768 10 at 1e1", "line 1"},
        {"expect out -1 10 at 1", "line 1"},
        {"expect out 768 10 at -1", "line 1"},
        {"quit now", "line 1"},
        {"type \xE2\x82\xAC", "line 1"},  // the euro sign is not in code page 437
    };
    for (const auto& [text, message] : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(platform::parseScript(text, "s.script", error)) << text;
        EXPECT_NE(error.find(std::string("s.script ") + message), std::string::npos) << text << " -> " << error;
    }
}

// A script written with a Windows editor may begin with the UTF-8 byte order
// mark: it reads as the same script without it.
TEST(ScriptParse, AByteOrderMarkAtTheStartIsNoPartOfTheFirstLine) {
    std::string error;
    const auto plain = platform::parseScript("key Enter\r\nwait 1\r\n", "s.script", error);
    ASSERT_TRUE(plain) << error;
    const auto marked = platform::parseScript("\xEF\xBB\xBFkey Enter\r\nwait 1\r\n", "s.script", error);
    ASSERT_TRUE(marked) << error;
    ASSERT_EQ(marked->items.size(), plain->items.size());
    EXPECT_EQ(marked->items[0].kind, plain->items[0].kind);
    EXPECT_EQ(marked->items[0].text, plain->items[0].text);
    // Anywhere else it is no blank.
    EXPECT_FALSE(platform::parseScript("key Enter\n\xEF\xBB\xBFwait 1\n", "s.script", error));
}

// The manual page's SCRIPTS section has an entry (a tagged paragraph whose
// tag begins with the name) for every command of the reader's table, and
// none for a command the reader does not take.
TEST(ScriptCommands, TheManualPageDescribesEveryCommandAndNoOther) {
    std::ifstream in(std::string(VARMOLT_SOURCE_DIR) + "/data/varmolt.1");
    ASSERT_TRUE(in);
    std::set<std::string> documented;
    std::string line;
    bool inScripts = false, tag = false;
    while (std::getline(in, line)) {
        // Any section heading switches the flag, so the heading after SCRIPTS ends the collecting.
        if (line.starts_with(".SH")) inScripts = line == ".SH SCRIPTS";
        if (!inScripts) continue;
        // In a manual page the line after `.TP` is the tag. The `continue` skips the reset at the
        // end of the loop, which would clear the flag before that line is read.
        if (line == ".TP") {
            tag = true;
            continue;
        }
        if (tag) {
            std::smatch m;
            // Takes the first argument of `.B`, `.BI` or `.BR`. A quoted one such as "panel click"
            // lands in group 2 with its blank, a single word such as `key` in group 3.
            if (std::regex_search(line, m, std::regex(R"re(^\.B[IR]? +("([^"]+)"|(\S+)))re")))
                documented.insert(m[2].matched ? m[2].str() : m[3].str());
        }
        tag = false;
    }
    std::set<std::string> commands;
    // `emplace` is needed because a string is not made from a string_view implicitly.
    for (std::string_view name : platform::scriptCommandNames()) commands.emplace(name);
    // Guards the comparison below, which two empty sets would also pass.
    EXPECT_TRUE(commands.contains("panel click") && commands.contains("expect out") && commands.contains("key"));
    EXPECT_EQ(documented, commands);
}
