#pragma once
// Where the timing diagram puts things: its lanes from top to bottom, the
// time axis and its grid. Pure geometry, so that tests can find a lane and
// the pixel column of a moment in a drawn picture.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/timeline/timeline.h"

namespace timeline {

struct Lane {
    enum class Kind { Byte, Bit, Analog, Steps, Tones, Printer, Screen };
    Kind kind = Kind::Bit;
    bool input = false;  // byte, bit and analog lanes: an input, else an output
    int bit = 0;         // bit lanes
    std::string label;
    double top = 0, height = 0;
    double bottom() const { return top + height; }
};

// What part of the run to show, and how wide.
struct View {
    double from = 0;
    double to = -1;       // below `from`: up to the end of the run
    double until = -1;    // the signals end here (below `from`: at `to`)
    double width = 1200;  // pixels (points in a PDF)
    double origin = 0;    // the moment the time axis counts from (its 0)
    bool title = true;
    // For a small picture beside the screen: short labels and narrow margins,
    // the title on one small line; light on black.
    bool compact = false;
};

struct Grid {
    double major = 1, minor = 0.2;  // seconds
};

struct Layout {
    double width = 0, height = 0;
    double left = 0, right = 0;  // the time area, in x
    double from = 0, to = 1;     // the seconds it spans
    double until = 1;            // the signals are drawn up to here (a run going on: now)
    double origin = 0;           // the time axis's 0: its labels count from here
    double titleHeight = 0;
    bool compact = false, dark = false;
    double axisTop = 0;  // the time labels lie below it
    Grid grid;
    std::vector<Lane> lanes;
    // A picture laid out in whole pixel columns (the live one, which moves on
    // by columns): x counts columns of `column` seconds, every moment on the
    // column it keeps while the picture moves, `firstColumn` the one of
    // `from`; `unit` is the columns of one unit of the margins and gaps.
    double column = 0;
    double firstColumn = 0;
    double unit = 1;

    double x(double time) const {
        if (column > 0) return left + std::floor(time / column + 0.5) - firstColumn;
        return left + (time - from) * (right - left) / (to - from);
    }
    const Lane* find(Lane::Kind kind, bool input = false, int bit = 0) const;
};

Layout layoutFor(const Timeline& timeline, const View& view);

// A grid of round steps (1, 2, 5 times a power of ten, then minutes and
// hours) with about one line for every `pixelsPerLine` pixels.
Grid gridFor(double seconds, double pixels, double pixelsPerLine = 90);

// The lines of the layout's grid from `from` to `to`, on the grid counted
// from the origin: each line's time, whether it is a major one, and the time
// it is labelled with ("" for none: a minor line, or one before the origin).
struct GridLine {
    double time;
    bool major;
    std::string label;
};
std::vector<GridLine> gridLines(const Layout& layout);

// The blocks the steps lane draws, in the order of time: a step from its
// start to its end (clipped to the shown window), or several steps too short
// to tell apart (under 3 pixels each) as one merged block. `index` is the
// first step's place in the list, which gives the block its shade.
struct StepBlock {
    double x0, x1;
    bool merged;
    size_t index;
    int step;
};
std::vector<StepBlock> stepBlocks(const Layout& l, const std::vector<StepSpan>& steps);

// Where the steps' numbers stand. Each step gives its block (x0 to x1) and
// the width of its number; a block wide enough holds its number, another's
// stands centred on it over its neighbours where that leaves every other
// number clear, else in the row under the blocks when the lane has one
// (`rows` 2), else nowhere. Numbers stay between `left` and `right`; `unit`
// is the x of one unit of the gaps.
struct StepNumber {
    double x0, x1, width;
};
struct NumberSpot {
    double x;  // the number's middle
    int row;   // 0 in the blocks, 1 under them, -1 nowhere
};
std::vector<NumberSpot> placeStepNumbers(const std::vector<StepNumber>& numbers, double left, double right, int rows,
                                         double unit = 1);

// Where a mark's text (`width` wide) starts: after the mark (which spans
// `start` to `end`) when it fits before `limit`, else before it when it fits
// after `free`; nowhere (a negative number) rather than cut short.
double placeMarkText(double start, double end, double width, double free, double limit, double unit = 1);

// A signal in the view: the value at its start, then every change (of the
// bits in `mask`), as (time, value) from the layout's start to its `until`.
using Changes = std::vector<std::pair<double, int>>;
Changes changesIn(const std::vector<Level>& levels, const Layout& layout, int mask = ~0);
// Where the i-th value of `changes` ends: at the next change, else at `until`.
inline double endOf(const Changes& changes, size_t i, const Layout& layout) {
    return i + 1 < changes.size() ? changes[i + 1].first : layout.until;
}

// The heading's span: the view's start, and the run's end within the view.
std::string headingSpan(const Layout& layout, double runEnd);

// A grid time as the axis writes it: "2.5", "1:30" (minutes, also past the
// hour: "75:00"), "1:00:00" (hours, on a grid of twenty minutes or more).
std::string timeLabel(double seconds, const Grid& grid);
bool hourLabels(const Grid& grid);

}  // namespace timeline
