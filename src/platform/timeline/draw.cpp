/*
 * Draws a recorded run as a diagram of lanes over a shared time axis, on a cairo context or into
 * the bytes of an SVG, PDF or PNG file. The layout decides where lanes lie and how a time becomes
 * an x position; the code here turns levels, steps and marks into strokes and fills. The frame
 * with its labels and grid goes down first, then each lane is drawn over it, clipped to the time
 * area. The lane painters share the cairo context, so each sets the colour, font and line width it
 * needs before use.
 */
#include "platform/timeline/draw.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>

namespace timeline {

namespace {

// Red, green and blue from 0 to 1, as cairo takes them.
struct Colour {
    double r, g, b;
};

// The two themes below fill these members by position, so a colour added or moved here must be
// added or moved in both of them at the same place.
struct Theme {
    Colour paper, ink, faint, grid, lane, input, output, analog, step, tone, printer, screen;
};

// For paper and files; and light on black, in the colours of the program's
// screens, for the window.
constexpr Theme paperTheme{{1, 1, 1},          {0.13, 0.13, 0.15}, {0.55, 0.55, 0.58}, {0.86, 0.86, 0.88},
                           {0.94, 0.94, 0.95}, {0.10, 0.50, 0.20}, {0.80, 0.25, 0.08}, {0.15, 0.35, 0.75},
                           {0.45, 0.30, 0.65}, {0.72, 0.55, 0.05}, {0.05, 0.50, 0.55}, {0.40, 0.40, 0.45}};
constexpr Theme darkTheme{{0, 0, 0},          {0.90, 0.90, 0.90}, {0.62, 0.62, 0.62}, {0.27, 0.27, 0.27},
                          {0.16, 0.16, 0.16}, {0.33, 1.00, 0.33}, {1.00, 0.33, 0.33}, {0.33, 1.00, 1.00},
                          {1.00, 0.33, 1.00}, {1.00, 1.00, 0.33}, {0.00, 0.67, 0.67}, {0.67, 0.67, 0.67}};

const Theme& theme(const Layout& l) { return l.dark ? darkTheme : paperTheme; }

const char* const fontFamily = "DejaVu Sans";

void setColour(cairo_t* cr, Colour c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// The font stays set on the context until the next call. Text is measured with whatever font is
// current, so this must come before textWidth as well as before text.
void font(cairo_t* cr, double size, bool bold = false) {
    cairo_select_font_face(cr, fontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The advance, not the inked width, so blanks at the ends count too.
    return e.x_advance;
}

// Text with its left end (align 0), middle (0.5) or right end (1) at x and
// its middle height at y.
void text(cairo_t* cr, double x, double y, const std::string& s, double align = 0) {
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // cairo places text by its baseline, so the middle height has to be converted: with ascent 10
    // and descent 2 the baseline goes 4 below y.
    cairo_move_to(cr, x - align * textWidth(cr, s), y + (fe.ascent - fe.descent) / 2);
    cairo_show_text(cr, s.c_str());
}

// The path of a step signal: exact where its changes lie a pixel or more
// apart; where several fall in one pixel column, one vertical stroke over all
// the values they take, so that an hour's run costs a few strokes a column.
void stepPath(cairo_t* cr, const Layout& l, const Changes& c, const std::function<double(int)>& y) {
    // Needs at least one entry in c, whose value is the level at the start. Only the path is built
    // here; the caller strokes or fills it.
    double level = y(c[0].second);
    cairo_move_to(cr, l.x(c[0].first), level);
    for (size_t i = 1; i < c.size();) {
        const double x = l.x(c[i].first), column = std::floor(x);
        double lo = std::min(level, y(c[i].second)), hi = std::max(level, y(c[i].second));
        // Entries i to j are the changes that fall in one pixel column; lo and hi also take in the
        // level before them, so the stroke joins the line coming in from the left.
        size_t j = i;
        while (j + 1 < c.size() && std::floor(l.x(c[j + 1].first)) == column) {
            ++j;
            lo = std::min(lo, y(c[j].second));
            hi = std::max(hi, y(c[j].second));
        }
        cairo_line_to(cr, x, level);
        if (j > i) {
            cairo_line_to(cr, x, lo);
            cairo_line_to(cr, x, hi);
        }
        // The line goes on from the last value in the column. With the level at 10 and changes to
        // 30 at x 50.2 and to 20 at 50.6, the path runs to (50.2, 10), strokes between 10 and 30,
        // and leaves from (50.2, 20).
        level = y(c[j].second);
        cairo_line_to(cr, x, level);
        i = j + 1;
    }
    cairo_line_to(cr, l.x(l.until), level);
}

void drawBits(cairo_t* cr, const Layout& l, const Lane& lane, const std::vector<Level>& levels, Colour c) {
    const double high = lane.top + 3, low = lane.bottom() - 3;
    const Changes bit = changesIn(levels, l, 1 << lane.bit);
    // The time the bit is on, tinted (where it lasts a pixel or more).
    setColour(cr, c, 0.18);
    for (size_t i = 0; i < bit.size(); ++i) {
        const double x0 = l.x(bit[i].first), x1 = l.x(endOf(bit, i, l));
        if (bit[i].second && x1 - x0 >= 1) cairo_rectangle(cr, x0, high, x1 - x0, low - high);
    }
    // Filling also clears the path, so the rectangles are not outlined by the stroke that follows.
    cairo_fill(cr);
    setColour(cr, c);
    cairo_set_line_width(cr, 2);
    // Only zero or not zero matters here, so the value may be the masked bit itself, such as 128
    // for bit 7.
    stepPath(cr, l, bit, [&](int v) { return v ? high : low; });
    cairo_stroke(cr);
}

// The byte as a bus: a band with the value written in it where it fits; 0
// (everything off) as a plain line. Values too short to tell apart make one
// band together.
void drawByte(cairo_t* cr, const Layout& l, const Lane& lane, const std::vector<Level>& levels, Colour c) {
    const double top = lane.top + 3, bottom = lane.bottom() - 3, mid = (top + bottom) / 2;
    const Changes bus = changesIn(levels, l);
    font(cr, 10);
    cairo_set_line_width(cr, 1.2);
    // Draws one stretch of the bus from x0 to x1. A negative v stands for several values merged
    // and gets the band's shape without a number.
    auto band = [&](double x0, double x1, int v) {
        setColour(cr, c);
        if (v == 0) {
            cairo_move_to(cr, x0, mid);
            cairo_line_to(cr, x1, mid);
            cairo_stroke(cr);
            return;
        }
        // At most half the width, so that the slanted ends meet but never cross: a band 4 wide
        // gets slopes of 2 and comes out as a diamond.
        const double slope = std::min(3.0, (x1 - x0) / 2);
        cairo_move_to(cr, x0, mid);
        cairo_line_to(cr, x0 + slope, top);
        cairo_line_to(cr, x1 - slope, top);
        cairo_line_to(cr, x1, mid);
        cairo_line_to(cr, x1 - slope, bottom);
        cairo_line_to(cr, x0 + slope, bottom);
        cairo_close_path(cr);
        setColour(cr, c, 0.12);
        cairo_fill_preserve(cr);
        setColour(cr, c);
        cairo_stroke(cr);
        // The fixed limit comes first and spares measuring text for the many narrow bands.
        if (v < 0 || x1 - x0 < 14) return;
        const std::string s = std::to_string(v);
        if (textWidth(cr, s) + 8 > x1 - x0) return;
        setColour(cr, theme(l).ink);
        text(cr, (x0 + x1) / 2, mid, s, 0.5);
    };
    for (size_t i = 0; i < bus.size();) {
        const double x0 = l.x(bus[i].first);
        size_t j = i;
        while (j < bus.size() && l.x(endOf(bus, j, l)) - l.x(bus[j].first) < 3) ++j;
        // Entries i to j - 1 are each under 3 pixels wide. The merged band ends where the last of
        // them begins, and that one is drawn by itself in the next round: widths of 2 starting at
        // 100, 102, 104 and 106 give a band from 100 to 106, then one from 106 to 108. Since j - 1
        // is greater than i, the loop moves on.
        if (j > i + 1) {
            band(x0, l.x(bus[j - 1].first), -1);  // -1: a band without a value
            i = j - 1;
            continue;
        }
        band(x0, l.x(endOf(bus, i, l)), bus[i].second);
        ++i;
    }
}

void drawAnalog(cairo_t* cr, const Layout& l, const Lane& lane, const std::vector<Level>& levels, Colour c) {
    const double top = lane.top + 6, bottom = lane.bottom() - 4;
    // Maps 0 to the bottom line and 255 to the top line, with values outside held to those ends:
    // with top 10 and bottom 61, the value 85 lies 17 above the bottom, at 44.
    auto y = [&](int v) { return bottom - (bottom - top) * std::clamp(v, 0, 255) / 255.0; };
    // the scale
    setColour(cr, theme(l).lane);
    cairo_set_line_width(cr, 1);
    for (double yy : {top, bottom}) {
        cairo_move_to(cr, l.left, yy);
        cairo_line_to(cr, l.right, yy);
    }
    cairo_stroke(cr);
    // the step plot, and the area under it tinted
    const Changes plot = changesIn(levels, l);
    stepPath(cr, l, plot, y);
    cairo_line_to(cr, l.x(l.until), bottom);
    cairo_line_to(cr, l.x(l.from), bottom);
    cairo_close_path(cr);
    setColour(cr, c, 0.15);
    cairo_fill(cr);
    // The path is built a second time because the fill used it up, and because the tinted area's
    // closing edges along the bottom and sides must not be stroked.
    stepPath(cr, l, plot, y);
    setColour(cr, c);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // values where there is room for them
    font(cr, 10);
    setColour(cr, theme(l).ink);
    for (size_t i = 0; i < plot.size(); ++i) {
        const double x0 = l.x(plot[i].first), x1 = l.x(endOf(plot, i, l));
        if (x1 - x0 < 20) continue;
        const std::string s = std::to_string(plot[i].second);
        if (x1 - x0 < textWidth(cr, s) + 8) continue;
        const double yy = y(plot[i].second);
        // The number stands just above its line, or below it when it would rise over the top of
        // the scale.
        text(cr, x0 + 4, yy - 7 < top ? yy + 8 : yy - 7, s);
    }
}

// The steps as blocks in turn light and dark, numbered (placeStepNumbers:
// inside, over the neighbours, or in the row under the blocks); steps too
// short to tell apart make one block together.
void drawSteps(cairo_t* cr, const Layout& l, const Lane& lane, const std::vector<StepSpan>& steps) {
    constexpr double blockHeight = 16;
    const double top = lane.top + 3, bottom = std::min(lane.bottom() - 3, top + blockHeight);
    // A second row for numbers needs 10 pixels under the blocks. A lane 40 high has its blocks end
    // at 19 and leaves 21, so it gets two rows; a lane 24 high leaves 5 and gets one.
    const int rows = lane.bottom() - bottom >= 10 ? 2 : 1;
    font(cr, 10, true);
    // numbers and texts grow together, and the spots are read with the same index, so an entry
    // must be added to both or to neither. Merged blocks are in neither.
    std::vector<StepNumber> numbers;
    std::vector<std::string> texts;
    for (const StepBlock& b : stepBlocks(l, steps)) {
        // Light and dark follow the block's index, not its step number, so the shade does not
        // depend on which step is repeated or jumped to.
        setColour(cr, theme(l).step, b.merged ? 0.30 : b.index % 2 ? 0.38 : 0.22);
        cairo_rectangle(cr, b.x0, top, std::max(1.0, b.x1 - b.x0), bottom - top);
        cairo_fill(cr);
        if (!b.merged) {
            texts.push_back(std::to_string(b.step));
            numbers.push_back({b.x0, b.x1, textWidth(cr, texts.back())});
        }
    }
    setColour(cr, theme(l).ink);
    const std::vector<NumberSpot> spots = placeStepNumbers(numbers, l.left, l.right, rows);
    for (size_t i = 0; i < spots.size(); ++i) {
        // A negative row means that no place was found for this number; it is left out.
        if (spots[i].row < 0) continue;
        const double y = spots[i].row == 0 ? (top + bottom) / 2 : (bottom + lane.bottom()) / 2;
        text(cr, spots[i].x, y, texts[i], 0.5);
    }
}

// Marks at their moments (marks closer than a pixel drawn as one), each
// labelled as far as the next one leaves room.
void drawMarks(cairo_t* cr, const Layout& l, const Lane& lane, const std::vector<Mark>& marks, Colour c) {
    const double top = lane.top + 3, bottom = lane.bottom() - 3;
    font(cr, 10);
    // Skips the marks that end before the shown time, while a long one that began earlier and
    // reaches into it is kept. The binary search relies on all marks that end too early standing
    // before the others.
    auto first = std::lower_bound(marks.begin(), marks.end(), l.from,
                                  [](const Mark& m, double t) { return m.time + m.length < t; });
    // x1 below x0 means that no bar is being gathered, which makes the first flush draw nothing.
    double x0 = 0, x1 = -1;  // the bar being gathered
    double free = l.left;    // where the last text or mark ended
    auto flush = [&] {
        if (x1 < x0) return;
        setColour(cr, c);
        // The shift of 0.75 centres a mark of the least width, 1.5, on its moment.
        cairo_rectangle(cr, x0 - 0.75, top, x1 - x0, bottom - top);
        cairo_fill(cr);
    };
    for (auto it = first; it != marks.end() && it->time <= l.to; ++it) {
        // A mark without length still gets 1.5 pixels, and a long one is cut just past the right
        // edge. The clamp needs its lower bound not above its upper one, so a may be at most
        // l.right + 0.5.
        const double a = l.x(it->time), b = std::clamp(l.x(it->time + it->length), a + 1.5, l.right + 2);
        // A mark that starts within a pixel of the bar's end extends the bar: after a bar from 100
        // to 101.5, a mark at 102 widens it to 103.5. Only the bars are merged; each mark still
        // tries to place its own text.
        if (a <= x1 + 1) {
            x1 = std::max(x1, b);
        } else {
            flush();
            x0 = a;
            x1 = b;
        }
        // Whole, after the mark or else before it, or not at all: a text cut
        // short ("200" of "2000 Hz") would say something else.
        // The last text may run on into the margin right of the time area.
        const bool lastOne = std::next(it) == marks.end() || std::next(it)->time > l.to;
        const double limit = (lastOne ? l.width : std::min(l.right, l.x(std::next(it)->time))) - 3;
        const double w = it->text.empty() ? 0 : textWidth(cr, it->text);
        const double at = it->text.empty() ? -1 : placeMarkText(a, b, w, free, limit);
        // Moved on even when the text is left out, so that a later text cannot be put over this
        // mark.
        free = std::max(free, b + 3);
        if (at < 0) continue;
        cairo_save(cr);
        // The clip can only be widened by dropping it, so this stands between save and restore,
        // which bring the lane clip back for the next mark.
        if (at + w > l.right) cairo_reset_clip(cr);  // into the margin
        setColour(cr, theme(l).ink);
        text(cr, at, (top + bottom) / 2, it->text);
        cairo_restore(cr);
        free = std::max(free, at + w + 3);
    }
    // The loop draws a bar only when the next one starts, so the last bar is still waiting here.
    flush();
}

// Paints the whole background first, so anything drawn on the context earlier is covered. The
// layout must have at least one lane, since the grid starts at the top of the first.
void drawFrame(cairo_t* cr, const Timeline& tl, const Layout& l) {
    setColour(cr, theme(l).paper);
    cairo_paint(cr);
    if (l.compact) {
        setColour(cr, theme(l).ink);
        font(cr, 11, true);
        text(cr, 6, l.titleHeight / 2, tl.title);
    } else if (l.titleHeight > 20) {
        setColour(cr, theme(l).ink);
        font(cr, 17, true);
        text(cr, 12, l.titleHeight / 2, tl.title.empty() ? "VARMOLT" : "VARMOLT  \u00B7  " + tl.title);
        font(cr, 11);
        setColour(cr, theme(l).faint);
        text(cr, l.right, l.titleHeight / 2, headingSpan(l, tl.end), 1);
    }
    const double top = l.lanes.front().top;
    // lanes: separators and labels
    for (const Lane& lane : l.lanes) {
        setColour(cr, theme(l).lane);
        cairo_set_line_width(cr, 1);
        // A line one unit wide centred on a half coordinate fills exactly one row of pixels; on a
        // whole number it would blur over two.
        cairo_move_to(cr, l.left, std::round(lane.bottom()) + 0.5);
        cairo_line_to(cr, l.right, std::round(lane.bottom()) + 0.5);
        cairo_stroke(cr);
        const bool heading = lane.kind != Lane::Kind::Bit;
        font(cr, heading ? 10.5 : 10, heading);
        setColour(cr, heading ? theme(l).ink : theme(l).faint);
        text(cr, l.left - 10, lane.top + lane.height / 2, lane.label, 1);
        if (lane.kind == Lane::Kind::Analog) {
            font(cr, 8);
            setColour(cr, theme(l).faint);
            text(cr, l.left - 3, lane.top + 6, "255", 1);
            text(cr, l.left - 3, lane.bottom() - 4, "0", 1);
        }
    }
    // the grid and the time axis
    cairo_set_line_width(cr, 1);
    // The grid comes after the lane separators and before any lane content, so signals and blocks
    // lie over the grid lines.
    for (const GridLine& g : gridLines(l)) {
        const double x = std::round(l.x(g.time)) + 0.5;
        setColour(cr, g.major ? theme(l).grid : theme(l).lane);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x, l.axisTop);
        cairo_stroke(cr);
        setColour(cr, theme(l).faint);
        cairo_move_to(cr, x, l.axisTop);
        cairo_line_to(cr, x, l.axisTop + (g.major ? 6 : 3));
        cairo_stroke(cr);
        if (!g.label.empty()) {
            font(cr, 10);
            setColour(cr, theme(l).ink);
            text(cr, x, l.axisTop + 15, g.label, 0.5);
        }
    }
    setColour(cr, theme(l).faint);
    cairo_move_to(cr, l.left, l.axisTop + 0.5);
    cairo_line_to(cr, l.right, l.axisTop + 0.5);
    cairo_stroke(cr);
    font(cr, 10);
    // clear of the first time label, which stands centred on the left edge
    const char* unit = l.grid.major < 60 ? "s" : hourLabels(l.grid) ? "h:mm:ss" : "m:ss";
    // Right-aligned, so the longer text with "tijd" grows away from the axis. A major grid step
    // under 60 seconds gives plain seconds; from 60 on, hourLabels decides between the other two
    // forms.
    text(cr, l.left - 22, l.axisTop + 15, l.compact ? unit : std::string("tijd (") + unit + ")", 1);
}

}  // namespace

void drawTimeline(cairo_t* cr, const Timeline& tl, const Layout& l) {
    cairo_save(cr);
    drawFrame(cr, tl, l);
    // Set only after the frame is drawn, because lane labels and axis texts stand outside the time
    // area. The extra pixel on either side keeps strokes on the edge from being cut in half.
    cairo_rectangle(cr, l.left - 1, 0, l.right - l.left + 2, l.height);
    cairo_clip(cr);
    for (const Lane& lane : l.lanes) {
        using K = Lane::Kind;
        const Theme& th = theme(l);
        const Colour c = lane.input ? th.input : th.output;
        switch (lane.kind) {
        case K::Byte: drawByte(cr, l, lane, lane.input ? tl.digitalIn : tl.digitalOut, c); break;
        case K::Bit: drawBits(cr, l, lane, lane.input ? tl.digitalIn : tl.digitalOut, c); break;
        case K::Analog: drawAnalog(cr, l, lane, lane.input ? tl.analogIn : tl.analogOut, th.analog); break;
        case K::Steps: drawSteps(cr, l, lane, tl.steps); break;
        case K::Tones: drawMarks(cr, l, lane, tl.tones, th.tone); break;
        case K::Printer: drawMarks(cr, l, lane, tl.printer, th.printer); break;
        case K::Screen: drawMarks(cr, l, lane, tl.screen, th.screen); break;
        }
    }
    cairo_restore(cr);
}

std::optional<Format> formatOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    // Only the last dot counts, and a slash after it means that the dot belongs to a folder:
    // "runs.v2/plot" has no format, while "runs.v2/plot.PDF" is a PDF.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
    std::string ext = path.substr(dot + 1);
    for (char& ch : ext) ch = char(std::tolower((unsigned char)ch));
    if (ext == "svg") return Format::Svg;
    if (ext == "png") return Format::Png;
    if (ext == "pdf") return Format::Pdf;
    if (ext == "csv") return Format::Csv;
    return std::nullopt;
}

namespace {
// cairo may hand over the output in several pieces, so each is appended. The closure is the string
// in renderDiagram, which has to outlive the surface.
cairo_status_t collect(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::optional<std::string> renderDiagram(const Timeline& tl, const Layout& l, Format format, std::string& error) {
    std::string bytes;
    cairo_surface_t* surface = nullptr;
    switch (format) {
    case Format::Svg: surface = cairo_svg_surface_create_for_stream(collect, &bytes, l.width, l.height); break;
    case Format::Pdf: surface = cairo_pdf_surface_create_for_stream(collect, &bytes, l.width, l.height); break;
    case Format::Png:
        // An image has whole pixels, so a fractional size is rounded up and nothing at the right
        // or bottom edge is lost: 300.2 becomes 301.
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(std::ceil(l.width)), int(std::ceil(l.height)));
        break;
    case Format::Csv: error = "a CSV file is not a drawing"; return std::nullopt;
    }
    // A surface that could not be made needs no test of its own: cairo then returns a context in
    // an error state, drawing on it does nothing, and the status read below reports it.
    cairo_t* cr = cairo_create(surface);
    drawTimeline(cr, tl, l);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // An image surface writes nothing by itself, so the PNG is encoded here, after the drawing is
    // complete. SVG and PDF surfaces send their output through collect on their own.
    if (status == CAIRO_STATUS_SUCCESS && format == Format::Png)
        status = cairo_surface_write_to_png_stream(surface, collect, &bytes);
    // Finishing makes the SVG and PDF surfaces write out the rest, so bytes is complete only from
    // here on. The surface's status must be read after this and before the destroy; an earlier
    // error is kept, not overwritten.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cairo: ") + cairo_status_to_string(status);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace timeline
