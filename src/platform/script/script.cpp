#include "platform/script/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/script/screen_text.h"
#include "platform/text/visible_text.h"
#include "platform/panel/panel_layout.h"

namespace platform {

namespace {

using Kind = ScriptItem::Kind;

const std::map<std::string_view, std::string_view> keyNames = {
    {"Enter", "\r"},     {"Esc", "\x1b"},     {"Space", " "},      {"Backspace", "\b"},
    {"Tab", "\t"},       {"Up", {"\0H", 2}},  {"Down", {"\0P", 2}}, {"Left", {"\0K", 2}},
    {"Right", {"\0M", 2}}, {"PgUp", {"\0I", 2}}, {"PgDn", {"\0Q", 2}}, {"Home", {"\0G", 2}},
    {"End", {"\0O", 2}}, {"Ins", {"\0R", 2}}, {"Del", {"\0S", 2}},
    {"F1", {"\0;", 2}},  {"F2", {"\0<", 2}},  {"F3", {"\0=", 2}},  {"F4", {"\0>", 2}},
    {"F5", {"\0?", 2}},  {"F6", {"\0@", 2}},  {"F7", {"\0A", 2}},  {"F8", {"\0B", 2}},
    {"F9", {"\0C", 2}},  {"F10", {"\0D", 2}},
};

// Bounds of the numbers: a wait of at most a day, motion and points within
// what a screen can take.
constexpr double maxWait = 86400;
constexpr int maxMotion = 32767;
constexpr int maxPointX = 639, maxPointY = 349;

const std::map<std::string_view, int> buttonNames = {{"left", 1}, {"right", 2}, {"both", 3}};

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

bool integer(std::string_view s, int lo, int hi, int& v) {
    const auto n = scriptNumber(s, lo, hi, true);
    if (n) v = int(*n);
    return n.has_value();
}

// The argument text: the rest of the line, or what is between double quotes.
std::string argumentText(std::string_view rest) {
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') return std::string(rest.substr(1, rest.size() - 2));
    return std::string(rest);
}

// Code page 437 characters of UTF-8 text; false when one has none.
bool cp437Keys(std::string_view text, std::vector<std::string>& keys) {
    size_t i = 0;
    while (i < text.size()) {
        const char32_t c = decodeUtf8(text, i);
        const auto byte = unicodeToCp437(c);
        if (!byte) return false;
        keys.emplace_back(1, char(*byte));
    }
    return true;
}

}  // namespace

std::optional<double> scriptNumber(std::string_view text, double lo, double hi, bool whole) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0, fraction = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.' && !whole) {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++fraction;
    }
    // Plain digits only: no exponent, no hexadecimal, no inf or nan; and not
    // so many that the value is beyond every bound anyway.
    if (i != text.size() || digits + fraction == 0 || digits > 15) return std::nullopt;
    const double v = std::strtod(std::string(text).c_str(), nullptr);
    if (!(v >= lo && v <= hi)) return std::nullopt;
    return v;
}

std::optional<std::string> keyText(std::string_view name) {
    for (const auto& [n, text] : keyNames) {
        if (n.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < n.size() && same; ++i) same = std::tolower((unsigned char)n[i]) == std::tolower((unsigned char)name[i]);
        if (same) return std::string(text);
    }
    return std::nullopt;
}

std::optional<Script> parseScript(std::string_view text, std::string_view name, std::string& error) {
    Script script{std::string(name), {}};
    // Windows editors may begin a UTF-8 file with a byte order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        auto fail = [&](const std::string& why) {
            error = std::string(name) + " line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };

        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        line.remove_prefix(first);
        const size_t cmdEnd = line.find_first_of(" \t");
        const std::string_view command = line.substr(0, cmdEnd);
        // Free text: everything after the one blank that follows the command.
        const std::string_view rest = cmdEnd == std::string_view::npos ? std::string_view{} : line.substr(cmdEnd + 1);
        // Word arguments, with a trailing comment taken off.
        std::string_view argText = rest;
        if (size_t hash = argText.find(" #"); hash != std::string_view::npos) argText = argText.substr(0, hash);
        if (!argText.empty() && argText[0] == '#') argText = {};
        const auto args = words(argText);

        ScriptItem item;
        item.line = lineNo;
        auto wantArgs = [&](size_t lo, size_t hi) { return args.size() >= lo && args.size() <= hi; };

        if (command == "key") {
            std::string_view k = rest;
            if (k.size() > 1) k = k.substr(0, std::min(k.find(" #"), k.find_last_not_of(" \t") + 1));
            if (k.empty()) return fail("key needs a key name or a character");
            std::vector<std::string> keys;
            if (auto named = keyText(k)) {
                keys.push_back(*named);
            } else if (!cp437Keys(k, keys) || keys.size() != 1) {
                return fail("unknown key \"" + visibleMessage(k) + "\"");
            }
            item.kind = Kind::Key;
            item.text = keys[0];
            script.items.push_back(item);
        } else if (command == "type") {
            std::vector<std::string> keys;
            const std::string t = argumentText(rest);
            if (t.empty()) return fail("type needs a text");
            if (!cp437Keys(t, keys)) return fail("a character of \"" + visibleMessage(t) + "\" cannot be typed");
            item.kind = Kind::Key;
            for (auto& k : keys) {
                item.text = k;
                script.items.push_back(item);
            }
        } else if (command == "move" || command == "point") {
            const bool move = command == "move";
            const int xHi = move ? maxMotion : maxPointX, yHi = move ? maxMotion : maxPointY;
            if (!wantArgs(2, 2) || !integer(args[0], move ? -maxMotion : 0, xHi, item.a) ||
                !integer(args[1], move ? -maxMotion : 0, yHi, item.b))
                return fail(move ? "move needs two whole numbers from -" + std::to_string(maxMotion) + " to " +
                                       std::to_string(maxMotion)
                                 : "point needs x from 0 to " + std::to_string(maxPointX) + " and y from 0 to " +
                                       std::to_string(maxPointY));
            item.kind = move ? Kind::Move : Kind::Point;
            script.items.push_back(item);
        } else if (command == "click") {
            if (!wantArgs(0, 1)) return fail("click takes left or right");
            item.kind = Kind::Click;
            item.a = 1;
            if (args.size() == 1) {
                if (args[0] == "right") item.a = 2;
                else if (args[0] != "left") return fail("click takes left or right, not \"" + visibleMessage(args[0]) + "\"");
            }
            script.items.push_back(item);
        } else if (command == "press") {
            auto b = args.size() == 1 ? buttonNames.find(args[0]) : buttonNames.end();
            if (b == buttonNames.end()) return fail("press takes left, right or both");
            item.kind = Kind::Press;
            item.a = b->second;
            script.items.push_back(item);
        } else if (command == "release") {
            if (!args.empty()) return fail("release takes no argument");
            item.kind = Kind::Release;
            script.items.push_back(item);
        } else if (command == "wait") {
            const auto seconds = args.size() == 1 ? scriptNumber(args[0], 0, maxWait, false) : std::nullopt;
            if (!wantArgs(1, 1) || !seconds)
                return fail("wait needs a plain number of seconds from 0 to " + std::to_string(int(maxWait)));
            item.seconds = *seconds;
            item.kind = Kind::Wait;
            script.items.push_back(item);
        } else if (command == "card") {
            if (!wantArgs(1, 2) || !integer(args[0], 0, 255, item.a))
                return fail("card needs a digital input byte 0 to 255");
            if (args.size() == 2) {
                if (!integer(args[1], 0, 255, item.b)) return fail("card: the analog value is 0 to 255");
                item.hasB = true;
            }
            item.kind = Kind::Card;
            script.items.push_back(item);
        } else if (command == "lpt") {
            if (!wantArgs(1, 1) || (args[0] != "ready" && args[0] != "busy")) return fail("lpt takes ready or busy");
            item.kind = Kind::Lpt;
            item.a = args[0] == "busy";
            script.items.push_back(item);
        } else if (command == "screenshot" || command == "dump") {
            std::string_view file = rest;
            item.kind = command == "dump" ? Kind::Dump : Kind::Screenshot;
            if (item.kind == Kind::Screenshot) {
                // A last word "window" or "panel" names the form.
                const std::string_view trimmedRest = file.substr(0, file.find_last_not_of(" \t") + 1);
                const size_t blank = trimmedRest.find_last_of(" \t");
                const std::string_view last = blank == std::string_view::npos ? std::string_view{} : trimmedRest.substr(blank + 1);
                if (last == "window" || last == "panel") {
                    item.a = last == "window" ? int(ShotForm::Window) : int(ShotForm::Panel);
                    file = trimmedRest.substr(0, trimmedRest.find_last_not_of(" \t", blank) + 1);
                }
            }
            if (file.empty()) return fail(std::string(command) + " needs a file name");
            item.text = argumentText(file);
            script.items.push_back(item);
        } else if (command == "panel" && !args.empty() && args[0] == "timeline") {
            if (!wantArgs(2, 2) || (args[1] != "on" && args[1] != "off")) return fail("panel timeline takes on or off");
            item.kind = Kind::PanelTimeline;
            item.a = args[1] == "on";
            script.items.push_back(item);
        } else if (command == "panel") {
            if (!wantArgs(2, 2) || args[0] != "click" || !panel::controlNamed(args[1]))
                return fail("panel click needs a control: in0 to in7, analog or lpt");
            item.kind = Kind::PanelClick;
            item.text = std::string(args[1]);
            script.items.push_back(item);
        } else if (command == "expect" && !args.empty() && args[0] == "out") {
            // expect out PORT VALUE between FROM TO | at MOMENT
            const bool between = args.size() == 6 && args[3] == "between";
            const bool at = args.size() == 5 && args[3] == "at";
            const auto from = between || at ? scriptNumber(args[4], 0, maxWait, false) : std::nullopt;
            const auto to = between ? scriptNumber(args[5], 0, maxWait, false) : from;
            if ((!between && !at) || !integer(args[1], 0, 65535, item.a) || !integer(args[2], 0, 255, item.b) ||
                !from || !to)
                return fail("expect out needs a port, a value 0 to 255 and \"between FROM TO\" or \"at MOMENT\" "
                            "(seconds from 0 to " + std::to_string(int(maxWait)) + ")");
            if (*to < *from) return fail("expect out: the time window ends before it begins");
            item.kind = Kind::ExpectOut;
            item.seconds = *from;
            item.until = *to;
            item.hasB = between;
            script.items.push_back(item);
        } else if (command == "expect") {
            const auto parts = words(rest);
            size_t textStart = rest.size();
            if (parts.size() >= 3) textStart = size_t(parts[2].data() - rest.data());
            if (parts.size() < 3 || !integer(parts[0], 1, 25, item.a) || !integer(parts[1], 1, 80, item.b))
                return fail("expect needs a row (1 to 25), a column (1 to 80) and a text");
            item.kind = Kind::Expect;
            item.text = argumentText(rest.substr(textStart));
            script.items.push_back(item);
        } else if (command == "quit") {
            if (!args.empty()) return fail("quit takes no argument");
            item.kind = Kind::Quit;
            script.items.push_back(item);
        } else {
            return fail("unknown command \"" + visibleMessage(command) + "\"");
        }
    }
    return script;
}

}  // namespace platform
