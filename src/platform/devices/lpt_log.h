#pragma once
// The last lines sent to the printer port, for the panel: the robot arm's
// command lines one by one, and a printout as one line of its own that
// says where it went.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LptLog {
public:
    // Lines kept of those before the burst now coming in, and of that burst.
    static constexpr size_t kept = 8;
    // The lines of one printout follow one another closer than this
    // (seconds); the arm's commands come at the pace of the pupil's hand.
    static constexpr double burstGap = 0.25;
    // Of bytes that never end a line only so many are kept.
    static constexpr size_t longestLine = 256;

    // Bytes sent at clock time t (seconds).
    void write(std::string_view bytes, double t);
    // The end of a printout (the port's flush): the lines of the burst that
    // ends here become one line that says where the printout went,
    // "AFDRUK \x1A printer KLAS" (the arrow of code page 437).
    void endPrintout(std::string_view destination);
    // The characters of a line the panel shows (its printer lines are 240
    // pixels of 8-pixel glyphs, and it shows three of them).
    static constexpr size_t columns = 30;
    static constexpr size_t shown = 3;

    // A printout the device could not hand on: "AFDRUK MISLUKT:", and why
    // on the lines under it, broken between words to the panel's width and
    // cut where the panel's lines end.
    void printoutFailed(std::string_view why);
    // The last `count` lines, oldest first: blanks in runs made one, frame
    // characters and control characters left out; a line still being
    // written comes last.
    std::vector<std::string> last(size_t count) const;
    // Goes up with every change of what last() gives.
    uint64_t version() const { return version_; }

private:
    void endLine(double t);

    void keep(std::string line);

    std::deque<std::string> lines_;  // before the burst now coming in
    std::deque<std::string> burst_;  // the last lines of that burst
    std::string partial_;
    double lastLineAt_ = -1;
    uint64_t version_ = 0;
};

}  // namespace platform
