/*
 * Turns the text of a script into a list of ScriptItem values, or into one message about the first
 * line it cannot take. parseScript splits a line into command word, raw rest and comment-free word
 * arguments, and commandFor picks the reader for it from the scriptCommands table. The reader
 * checks the arguments and appends finished items, or returns the reason for refusing, to which
 * parseScript adds script name and line number. While a line is read its parts are views into the
 * caller's text; the items own copies, so they outlive it. No command is carried out here.
 */
#include "platform/script/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/panel/panel_layout.h"
#include "platform/script/screen_text.h"
#include "platform/text/visible_text.h"

namespace platform {

namespace {

using Kind = ScriptItem::Kind;

// The two-character texts begin with a NUL, so their length is given explicitly; a view made from
// the bare literal would stop at the NUL and be empty.
const std::map<std::string_view, std::string_view> keyNames = {
    {"Enter", "\r"},      {"Esc", "\x1b"},      {"Space", " "},       {"Backspace", "\b"},   {"Tab", "\t"},
    {"Up", {"\0H", 2}},   {"Down", {"\0P", 2}}, {"Left", {"\0K", 2}}, {"Right", {"\0M", 2}}, {"PgUp", {"\0I", 2}},
    {"PgDn", {"\0Q", 2}}, {"Home", {"\0G", 2}}, {"End", {"\0O", 2}},  {"Ins", {"\0R", 2}},   {"Del", {"\0S", 2}},
    {"F1", {"\0;", 2}},   {"F2", {"\0<", 2}},   {"F3", {"\0=", 2}},   {"F4", {"\0>", 2}},    {"F5", {"\0?", 2}},
    {"F6", {"\0@", 2}},   {"F7", {"\0A", 2}},   {"F8", {"\0B", 2}},   {"F9", {"\0C", 2}},    {"F10", {"\0D", 2}},
};

// Bounds of the numbers: a wait of at most a day, motion and points within
// what a screen can take.
constexpr double maxWait = 86400;
constexpr int maxMotion = 32767;
constexpr int maxPointX = 639, maxPointY = 349;

// "both" is the sum of left and right. Only press looks names up here; click has no "both".
const std::map<std::string_view, int> buttonNames = {{"left", 1}, {"right", 2}, {"both", 3}};

// Splits at runs of blanks and tabs, so no word is empty. The words are views into `s`, and
// readExpect relies on that to find a word's offset in the line.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// `v` keeps its old value when the text is refused. The bounds are ints and a fraction is not
// accepted, so the cast loses nothing.
bool integer(std::string_view s, int lo, int hi, int& v) {
    const auto n = scriptNumber(s, lo, hi, true);
    if (n) v = int(*n);
    return n.has_value();
}

// The argument text: the rest of the line, or what is between double quotes.
std::string argumentText(std::string_view rest) {
    // The size test keeps a lone quote as ordinary text. The closing quote must be the very last
    // character; quotes further in stay part of the text.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
        return std::string(rest.substr(1, rest.size() - 2));
    return std::string(rest);
}

// Code page 437 characters of UTF-8 text; false when one has none.
bool cp437Keys(std::string_view text, std::vector<std::string>& keys) {
    size_t i = 0;
    while (i < text.size()) {
        // decodeUtf8 moves `i` past the character it read, which is what advances the loop.
        const char32_t c = decodeUtf8(text, i);
        const auto byte = unicodeToCp437(c);
        // Keys converted so far stay in `keys`; the callers drop the list on false.
        if (!byte) return false;
        keys.emplace_back(1, char(*byte));
    }
    return true;
}

}  // namespace

std::optional<double> scriptNumber(std::string_view text, double lo, double hi, bool whole) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits on either side of the point are counted so that "5." and ".5" pass while "." and "-"
    // do not.
    size_t digits = 0, fraction = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    // For a whole number the point is not stepped over, so `i` stops short of the end and "7.0" is
    // refused below.
    if (i < text.size() && text[i] == '.' && !whole) {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++fraction;
    }
    // Plain digits only: no exponent, no hexadecimal, no inf or nan; and not
    // so many that the value is beyond every bound anyway.
    if (i != text.size() || digits + fraction == 0 || digits > 15) return std::nullopt;
    // strtod needs a terminated string, which a view into the script is not, hence the copy.
    const double v = std::strtod(std::string(text).c_str(), nullptr);
    if (!(v >= lo && v <= hi)) return std::nullopt;
    return v;
}

// Compares without regard to case, so "enter" finds "Enter"; that is why the map is walked and not
// searched with find.
std::optional<std::string> keyText(std::string_view name) {
    for (const auto& [n, text] : keyNames) {
        // Names must agree in length, otherwise "F1" would also match the start of "F10".
        if (n.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < n.size() && same; ++i)
            same = std::tolower((unsigned char)n[i]) == std::tolower((unsigned char)name[i]);
        // Copies by the view's length, so a leading NUL survives.
        if (same) return std::string(text);
    }
    return std::nullopt;
}

namespace {

// A line of a script as its command's reader sees it.
struct ScriptLine {
    int number = 0;
    std::string_view command;
    // Free text: everything after the one blank that follows the command.
    std::string_view rest;
    // Word arguments, with a trailing comment taken off.
    std::vector<std::string_view> args;

    // Both ends count: wantArgs(1, 2) accepts one or two. Readers call it before they index
    // `args`.
    bool wantArgs(size_t lo, size_t hi) const { return args.size() >= lo && args.size() <= hi; }
    // Fields the reader does not set afterwards keep their defaults, such as hasB false.
    ScriptItem item(Kind kind) const {
        ScriptItem item;
        item.kind = kind;
        item.line = number;
        return item;
    }
};

// A command's reader appends the line's items; "" when it took the line,
// else why not.
using ScriptReader = std::string (*)(const ScriptLine&, std::vector<ScriptItem>&);

std::string readKey(const ScriptLine& line, std::vector<ScriptItem>& items) {
    std::string_view k = line.rest;
    // A single character is taken as it is, so a blank or "#" can be a key. Longer text is cut at
    // " #" or after its last nonblank, whichever comes first: "Enter # go" becomes "Enter". Text
    // of blanks only becomes empty, because npos + 1 is 0.
    if (k.size() > 1) k = k.substr(0, std::min(k.find(" #"), k.find_last_not_of(" \t") + 1));
    if (k.empty()) return "key needs a key name or a character";
    std::vector<std::string> keys;
    // A key name wins; anything else must give exactly one code page 437 character. Characters are
    // counted, not bytes, so "é" passes with its two UTF-8 bytes and "ab" is refused.
    if (auto named = keyText(k)) {
        keys.push_back(*named);
    } else if (!cp437Keys(k, keys) || keys.size() != 1) {
        return "unknown key \"" + visibleMessage(k) + "\"";
    }
    ScriptItem item = line.item(Kind::Key);
    item.text = keys[0];
    items.push_back(item);
    return "";
}

// Key names mean nothing here: "type Enter" types five letters. The whole text is converted before
// the first item is appended, so a refused line adds none.
std::string readType(const ScriptLine& line, std::vector<ScriptItem>& items) {
    std::vector<std::string> keys;
    const std::string t = argumentText(line.rest);
    if (t.empty()) return "type needs a text";
    if (!cp437Keys(t, keys)) return "a character of \"" + visibleMessage(t) + "\" cannot be typed";
    ScriptItem item = line.item(Kind::Key);
    // The items of one text share its line number, so a message about a late key still points to
    // the right line.
    for (auto& k : keys) {
        item.text = k;
        items.push_back(item);
    }
    return "";
}

std::string readMove(const ScriptLine& line, std::vector<ScriptItem>& items) {
    ScriptItem item = line.item(Kind::Move);
    // The count is tested first; the short circuit keeps missing arguments from being indexed.
    if (!line.wantArgs(2, 2) || !integer(line.args[0], -maxMotion, maxMotion, item.a) ||
        !integer(line.args[1], -maxMotion, maxMotion, item.b))
        return "move needs two whole numbers from -" + std::to_string(maxMotion) + " to " + std::to_string(maxMotion);
    items.push_back(item);
    return "";
}

// Coordinates start at 0, unlike the rows and columns of expect. The item holds the target; the
// player works out the motion from the pointer's position when it applies the item.
std::string readPoint(const ScriptLine& line, std::vector<ScriptItem>& items) {
    ScriptItem item = line.item(Kind::Point);
    if (!line.wantArgs(2, 2) || !integer(line.args[0], 0, maxPointX, item.a) ||
        !integer(line.args[1], 0, maxPointY, item.b))
        return "point needs x from 0 to " + std::to_string(maxPointX) + " and y from 0 to " + std::to_string(maxPointY);
    items.push_back(item);
    return "";
}

std::string readClick(const ScriptLine& line, std::vector<ScriptItem>& items) {
    if (!line.wantArgs(0, 1)) return "click takes left or right";
    ScriptItem item = line.item(Kind::Click);
    // Without an argument the click is a left one.
    item.a = 1;
    if (line.args.size() == 1) {
        if (line.args[0] == "right")
            item.a = 2;
        else if (line.args[0] != "left")
            return "click takes left or right, not \"" + visibleMessage(line.args[0]) + "\"";
    }
    items.push_back(item);
    return "";
}

std::string readPress(const ScriptLine& line, std::vector<ScriptItem>& items) {
    // A wrong number of arguments is mapped to end(), so a missing, extra or unknown word ends in
    // the same message.
    auto b = line.args.size() == 1 ? buttonNames.find(line.args[0]) : buttonNames.end();
    if (b == buttonNames.end()) return "press takes left, right or both";
    ScriptItem item = line.item(Kind::Press);
    item.a = b->second;
    items.push_back(item);
    return "";
}

std::string readRelease(const ScriptLine& line, std::vector<ScriptItem>& items) {
    if (!line.args.empty()) return "release takes no argument";
    items.push_back(line.item(Kind::Release));
    return "";
}

std::string readWait(const ScriptLine& line, std::vector<ScriptItem>& items) {
    // Zero is allowed; the player counts such a wait as over at once.
    const auto seconds = line.args.size() == 1 ? scriptNumber(line.args[0], 0, maxWait, false) : std::nullopt;
    if (!line.wantArgs(1, 1) || !seconds)
        return "wait needs a plain number of seconds from 0 to " + std::to_string(int(maxWait));
    ScriptItem item = line.item(Kind::Wait);
    item.seconds = *seconds;
    items.push_back(item);
    return "";
}

std::string readCard(const ScriptLine& line, std::vector<ScriptItem>& items) {
    ScriptItem item = line.item(Kind::Card);
    if (!line.wantArgs(1, 2) || !integer(line.args[0], 0, 255, item.a))
        return "card needs a digital input byte 0 to 255";
    if (line.args.size() == 2) {
        if (!integer(line.args[1], 0, 255, item.b)) return "card: the analog value is 0 to 255";
        // Tells "card 5" from "card 5 0": without an analog value the player keeps the one the
        // card has, and `b` alone would read 0 in both cases.
        item.hasB = true;
    }
    items.push_back(item);
    return "";
}

std::string readLpt(const ScriptLine& line, std::vector<ScriptItem>& items) {
    if (!line.wantArgs(1, 1) || (line.args[0] != "ready" && line.args[0] != "busy")) return "lpt takes ready or busy";
    ScriptItem item = line.item(Kind::Lpt);
    item.a = line.args[0] == "busy";
    items.push_back(item);
    return "";
}

std::string readScreenshot(const ScriptLine& line, std::vector<ScriptItem>& items) {
    ScriptItem item = line.item(Kind::Screenshot);
    std::string_view file = line.rest;
    // A last word "window" or "panel" names the form.
    const std::string_view trimmedRest = file.substr(0, file.find_last_not_of(" \t") + 1);
    // Finds the blank before the last word. In "\"my panel\"" that word is panel with a quote on
    // it, so a quoted name is not mistaken for a form.
    const size_t blank = trimmedRest.find_last_of(" \t");
    const std::string_view last = blank == std::string_view::npos ? std::string_view{} : trimmedRest.substr(blank + 1);
    // Alone it is a form without its file ("screenshot \"panel\"" names a file so).
    if (trimmedRest == "window" || trimmedRest == "panel")
        return "screenshot " + std::string(trimmedRest) + " needs a file name before the form: screenshot FILE " +
               std::string(trimmedRest);
    if (last == "window" || last == "panel") {
        item.a = last == "window" ? int(ShotForm::Window) : int(ShotForm::Panel);
        // Drops the form and the blanks before it: in "shot.png panel" the blank is at 8, the last
        // nonblank up to there at 7, so 8 characters remain.
        file = trimmedRest.substr(0, trimmedRest.find_last_not_of(" \t", blank) + 1);
    }
    // Also reached when only blanks stood before the form.
    if (file.empty()) return "screenshot needs a file name";
    item.text = argumentText(file);
    items.push_back(item);
    return "";
}

std::string readDump(const ScriptLine& line, std::vector<ScriptItem>& items) {
    if (line.rest.empty()) return "dump needs a file name";
    ScriptItem item = line.item(Kind::Dump);
    item.text = argumentText(line.rest);
    items.push_back(item);
    return "";
}

// commandFor chooses this reader only when args[0] is "timeline", so just the count and the second
// word are checked.
std::string readPanelTimeline(const ScriptLine& line, std::vector<ScriptItem>& items) {
    if (!line.wantArgs(2, 2) || (line.args[1] != "on" && line.args[1] != "off"))
        return "panel timeline takes on or off";
    ScriptItem item = line.item(Kind::PanelTimeline);
    item.a = line.args[1] == "on";
    items.push_back(item);
    return "";
}

// As the last "panel" entry of the table this also gets lines such as "panel foo", so it must
// check for "click" itself.
std::string readPanelClick(const ScriptLine& line, std::vector<ScriptItem>& items) {
    if (!line.wantArgs(2, 2) || line.args[0] != "click" || !panel::controlNamed(line.args[1]))
        return "panel click needs a control: in0 to in7, analog or lpt";
    ScriptItem item = line.item(Kind::PanelClick);
    item.text = std::string(line.args[1]);
    items.push_back(item);
    return "";
}

// expect out PORT VALUE between FROM TO | at MOMENT
std::string readExpectOut(const ScriptLine& line, std::vector<ScriptItem>& items) {
    const auto& args = line.args;
    ScriptItem item = line.item(Kind::ExpectOut);
    // args[0] is "out", the second word of the command, so the port is args[1] and the times start
    // at args[4].
    const bool between = args.size() == 6 && args[3] == "between";
    const bool at = args.size() == 5 && args[3] == "at";
    const auto from = between || at ? scriptNumber(args[4], 0, maxWait, false) : std::nullopt;
    // With "at" the window is one moment, `to` equal to `from`; a bad moment leaves both empty.
    const auto to = between ? scriptNumber(args[5], 0, maxWait, false) : from;
    // The form is tested first, which proves there are at least five arguments before args[1] and
    // args[2] are read.
    if ((!between && !at) || !integer(args[1], 0, 65535, item.a) || !integer(args[2], 0, 255, item.b) || !from || !to)
        return "expect out needs a port, a value 0 to 255 and \"between FROM TO\" or \"at MOMENT\" "
               "(seconds from 0 to " +
               std::to_string(int(maxWait)) + ")";
    // Equal ends are accepted.
    if (*to < *from) return "expect out: the time window ends before it begins";
    item.seconds = *from;
    item.until = *to;
    item.hasB = between;
    items.push_back(item);
    return "";
}

std::string readExpect(const ScriptLine& line, std::vector<ScriptItem>& items) {
    const std::string_view rest = line.rest;
    // Splits the raw rest and not line.args, because a " #" inside the expected text belongs to
    // it.
    const auto parts = words(rest);
    ScriptItem item = line.item(Kind::Expect);
    size_t textStart = rest.size();
    // The text runs from the third word to the end of the line with its inner blanks kept: in "3
    // 10 Hello  world" that word begins at offset 5, and both blanks stay.
    if (parts.size() >= 3) textStart = size_t(parts[2].data() - rest.data());
    // Row and column are stored counted from 1; the player takes 1 off when it reads the screen.
    if (parts.size() < 3 || !integer(parts[0], 1, 25, item.a) || !integer(parts[1], 1, 80, item.b))
        return "expect needs a row (1 to 25), a column (1 to 80) and a text";
    item.text = argumentText(rest.substr(textStart));
    items.push_back(item);
    return "";
}

std::string readQuit(const ScriptLine& line, std::vector<ScriptItem>& items) {
    if (!line.args.empty()) return "quit takes no argument";
    items.push_back(line.item(Kind::Quit));
    return "";
}

struct ScriptCommand {
    std::string_view name;
    ScriptReader read;
};

// Every command of a script. A name of two words is a command and the first
// word of its arguments; of a command's entries the first whose name fits
// reads the line, and the last of them when none fits.
constexpr ScriptCommand scriptCommands[] = {
    {"key", readKey},
    {"type", readType},
    {"move", readMove},
    {"point", readPoint},
    {"click", readClick},
    {"press", readPress},
    {"release", readRelease},
    {"wait", readWait},
    {"card", readCard},
    {"lpt", readLpt},
    {"panel timeline", readPanelTimeline},
    {"panel click", readPanelClick},
    {"screenshot", readScreenshot},
    {"dump", readDump},
    {"expect out", readExpectOut},
    {"expect", readExpect},
    {"quit", readQuit},
};

// Returns null when no entry has the line's first word; parseScript then reports an unknown
// command.
const ScriptCommand* commandFor(const ScriptLine& line) {
    const ScriptCommand* found = nullptr;
    for (const ScriptCommand& c : scriptCommands) {
        const std::string_view name = c.name;
        const size_t blank = name.find(' ');
        if (name.substr(0, blank) != line.command) continue;
        // Remembered before the second word is compared, which makes the last entry the fallback.
        // "expect 3 10 Hi" passes "expect out" and stops at "expect"; were "expect" listed first,
        // it would take the "expect out" lines too.
        found = &c;
        if (blank == std::string_view::npos || (!line.args.empty() && line.args[0] == name.substr(blank + 1))) break;
    }
    return found;
}

}  // namespace

// Names come in table order; they view string literals, so they stay valid.
std::vector<std::string_view> scriptCommandNames() {
    std::vector<std::string_view> names;
    for (const ScriptCommand& c : scriptCommands) names.push_back(c.name);
    return names;
}

// Stops at the first bad line and drops the items read before it; `error` is written only then.
std::optional<Script> parseScript(std::string_view text, std::string_view name, std::string& error) {
    Script script{std::string(name), {}};
    // Windows editors may begin a UTF-8 file with a byte order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNo = 0;
    size_t pos = 0;
    // Less or equal, so a last line without a newline is read and an empty text is one blank line.
    // At the end of the text `pos` becomes size + 1, which ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so numbers match what an editor
        // shows.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        line.remove_prefix(first);
        ScriptLine read;
        read.number = lineNo;
        const size_t cmdEnd = line.find_first_of(" \t");
        read.command = line.substr(0, cmdEnd);
        // Exactly one blank is removed, so "type  a" types a blank and then a.
        read.rest = cmdEnd == std::string_view::npos ? std::string_view{} : line.substr(cmdEnd + 1);
        std::string_view argText = read.rest;
        if (size_t hash = argText.find(" #"); hash != std::string_view::npos) argText = argText.substr(0, hash);
        // In "release # note" the blank before "#" went with the command, so the search for " #"
        // misses this comment.
        if (!argText.empty() && argText[0] == '#') argText = {};
        read.args = words(argText);

        const ScriptCommand* command = commandFor(read);
        const std::string why = command ? command->read(read, script.items)
                                        : "unknown command \"" + visibleMessage(read.command) + "\"";
        if (!why.empty()) {
            error = std::string(name) + " line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        }
    }
    return script;
}

}  // namespace platform
