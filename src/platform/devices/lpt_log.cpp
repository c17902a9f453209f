/*
 * Turns the raw byte stream into short lines for display. Bytes gather in partial_ until a
 * newline, finished lines wait in burst_, and a pause moves them to lines_ as separate lines,
 * unless the end of a printout comes first and collapses them into one.
 */
#include "platform/devices/lpt_log.h"

#include <algorithm>

namespace platform {

namespace {

// Code page 437's line and frame characters.
bool isFrame(uint8_t c) { return c >= 179 && c <= 218; }

// Leading blanks vanish because a space is added only after text: "  A \t B \r" gives "A B".
std::string tidy(std::string_view raw) {
    std::string out;
    for (const char ch : raw) {
        const auto c = uint8_t(ch);
        const bool blank = c == ' ' || c == '\t' || isFrame(c);
        if (c < 32 && c != '\t') continue;
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        out += char(c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

void LptLog::keep(std::string line) {
    lines_.push_back(std::move(line));
    if (lines_.size() > kept) lines_.pop_front();
}

void LptLog::endLine(double t) {
    std::string line = tidy(partial_);
    partial_.clear();
    // Lines ended at 1.0 and 1.1 share a burst; one at 1.4 comes 0.3 later, so those two move to
    // lines_ first. A negative lastLineAt_ means no burst is open.
    if (lastLineAt_ < 0 || t - lastLineAt_ >= burstGap) {
        for (std::string& l : burst_) keep(std::move(l));
        burst_.clear();
    }
    lastLineAt_ = t;
    burst_.push_back(std::move(line));
    if (burst_.size() > kept) burst_.pop_front();
}

void LptLog::write(std::string_view bytes, double t) {
    if (bytes.empty()) return;
    for (const char c : bytes) {
        if (c == '\n')
            endLine(t);
        else if (partial_.size() < longestLine)
            partial_ += c;
    }
    ++version_;
}

void LptLog::endPrintout(std::string_view destination) {
    // Reusing the last line's time makes the gap zero, so an unfinished line joins its burst
    // instead of splitting it.
    if (!partial_.empty()) endLine(lastLineAt_ < 0 ? 0 : lastLineAt_);
    // A second flush with nothing sent in between adds no line.
    if (burst_.empty()) return;
    burst_.clear();
    keep("AFDRUK \x1A " + std::string(destination));
    lastLineAt_ = -1;
    ++version_;
}

void LptLog::printoutFailed(std::string_view why) {
    // after the lines that came before it
    for (std::string& l : burst_) keep(std::move(l));
    burst_.clear();
    lastLineAt_ = -1;
    keep("AFDRUK MISLUKT:");
    std::vector<std::string> reason{""};
    const std::string text = tidy(why);
    for (size_t at = 0; at < text.size();) {
        // For the last word find() gives npos; min() turns that into the text's end, and end + 1
        // then stops the loop.
        const size_t end = std::min(text.find(' ', at), text.size());
        for (std::string_view word(text.data() + at, end - at); !word.empty();) {
            std::string& line = reason.back();
            const size_t room = columns - line.size() - (line.empty() ? 0 : 1);
            if (word.size() > room && !line.empty() && word.size() <= columns) {
                reason.emplace_back();
                continue;
            }
            if (!line.empty()) line += ' ';
            line += word.substr(0, room);
            word.remove_prefix(std::min(room, word.size()));
            if (!word.empty()) reason.emplace_back();
        }
        at = end + 1;
    }
    // The heading takes one of the three shown lines, which leaves two for the reason. An empty
    // reason leaves one empty line, skipped below.
    reason.resize(std::min(reason.size(), shown - 1));
    for (std::string& line : reason)
        if (!line.empty()) keep(std::move(line));
    ++version_;
}

std::vector<std::string> LptLog::last(size_t count) const {
    std::vector<std::string> out(lines_.begin(), lines_.end());
    out.insert(out.end(), burst_.begin(), burst_.end());
    if (!partial_.empty()) out.push_back(tidy(partial_));
    if (out.size() > count) out.erase(out.begin(), out.end() - long(count));
    return out;
}

}  // namespace platform
