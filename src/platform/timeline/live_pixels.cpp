// The live picture as whole pixels, the text in the program's own 8 x 8
// font: the layout and the lanes of the diagram's files, light on black, in
// the colours of the program's screens. The window needs no font library for
// it, and the browser has the same picture.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/screen/fonts.h"
#include "platform/timeline/live.h"

namespace timeline {

namespace {

struct Theme {
    uint32_t ink, faint, grid, lane, input, output, analog, step, tone, printer, screen;
};
constexpr Theme theme{0xE6E6E6, 0x9E9E9E, 0x444444, 0x292929, 0x55FF55, 0xFF5555,
                      0x55FFFF, 0xFF55FF, 0xFFFF55, 0x00AAAA, 0xAAAAAA};

constexpr int glyph = 8;

// The picture's pixels, in the layout's units: a rectangle or a text at
// layout coordinates lands on the whole pixels nearest to them.
struct Pixels {
    platform::RgbImage& image;
    int x0, y0, w, h;
    double scale;
    int clipLeft = 0, clipRight = w;  // columns drawn, within the picture

    int px(double v) const { return int(std::lround(v * scale)); }
    double units(int pixels) const { return pixels / scale; }
    double textWidth(const std::string& s) const { return units(glyph * int(s.size())); }

    // Pixels x, y, fw, fh of the picture in `colour`, or mixed into what is
    // there by `alpha`.
    void fillPixels(int x, int y, int fw, int fh, uint32_t colour, double alpha = 1) {
        const int left = std::max(clipLeft, x), top = std::max(0, y);
        const int right = std::min(clipRight, x + fw), bottom = std::min(h, y + fh);
        for (int row = top; row < bottom; ++row)
            for (int col = left; col < right; ++col) {
                uint32_t& p = image.pixels[size_t(y0 + row) * image.width + x0 + col];
                p = alpha >= 1 ? colour : mix(p, colour, alpha);
            }
    }
    // A rectangle from (xa, ya) to (xb, yb), at least a pixel each way.
    void fill(double xa, double ya, double xb, double yb, uint32_t colour, double alpha = 1) {
        const int a = px(xa), t = px(ya);
        fillPixels(a, t, std::max(1, px(xb) - a), std::max(1, px(yb) - t), colour, alpha);
    }
    void hline(double xa, double xb, double y, uint32_t colour) { fill(xa, y, xb, y, colour); }
    void vline(double x, double ya, double yb, uint32_t colour) {
        fill(x, std::min(ya, yb), x, std::max(ya, yb) + units(1), colour);
    }
    // Text with its left end (align 0), middle (0.5) or right end (1) at x
    // and its middle height at y.
    void text(double x, double y, const std::string& s, uint32_t colour, double align = 0) {
        int left = px(x) - int(std::lround(align * glyph * int(s.size())));
        const int top = px(y) - glyph / 2;
        for (unsigned char ch : s) {
            const uint8_t* g = platform::fonts::glyph8x8(ch);
            for (int r = 0; r < glyph; ++r)
                for (int c = 0; c < glyph; ++c)
                    if (g[r] & (0x80 >> c)) fillPixels(left + c, top + r, 1, 1, colour);
            left += glyph;
        }
    }
    static uint32_t mix(uint32_t under, uint32_t over, double alpha) {
        const int a = int(std::lround(alpha * 256));
        uint32_t out = 0;
        for (int shift : {0, 8, 16}) {
            const int u = int(under >> shift & 255), o = int(over >> shift & 255);
            out |= uint32_t(u + (o - u) * a / 256) << shift;
        }
        return out;
    }
};

// A step signal: a line at each value's height, and a stroke from one height
// to the next at each change.
void stepLine(Pixels& p, const Layout& l, const Changes& c, double (*y)(const Lane&, int), const Lane& lane,
              uint32_t colour) {
    for (size_t i = 0; i < c.size(); ++i) {
        const double x0 = l.x(c[i].first), x1 = l.x(endOf(c, i, l)), at = y(lane, c[i].second);
        p.hline(x0, x1, at, colour);
        if (i > 0) p.vline(x0, y(lane, c[i - 1].second), at, colour);
    }
}

double bitHigh(const Lane& lane) { return lane.top + 3; }
double bitLow(const Lane& lane) { return lane.bottom() - 3; }
double bitY(const Lane& lane, int v) { return v ? bitHigh(lane) : bitLow(lane); }

void drawBits(Pixels& p, const Layout& l, const Lane& lane, const std::vector<Level>& levels, uint32_t c) {
    const Changes bit = changesIn(levels, l, 1 << lane.bit);
    for (size_t i = 0; i < bit.size(); ++i)
        if (bit[i].second) p.fill(l.x(bit[i].first), bitHigh(lane), l.x(endOf(bit, i, l)), bitLow(lane), c, 0.18);
    stepLine(p, l, bit, bitY, lane, c);
}

// The byte as a bus: a band with the value written in it where it fits; 0
// (everything off) as a plain line. Values too short to tell apart make one
// band together.
void drawByte(Pixels& p, const Layout& l, const Lane& lane, const std::vector<Level>& levels, uint32_t c) {
    const double top = lane.top + 3, bottom = lane.bottom() - 3, mid = (top + bottom) / 2;
    const Changes bus = changesIn(levels, l);
    auto band = [&](double x0, double x1, int v) {
        if (v == 0) return p.hline(x0, x1, mid, c);
        p.fill(x0, top, x1, bottom, c, 0.12);
        p.hline(x0, x1, top, c);
        p.hline(x0, x1, bottom, c);
        p.vline(x0, top, bottom, c);
        const std::string s = std::to_string(v);
        if (v > 0 && p.textWidth(s) + p.units(4) <= x1 - x0) p.text((x0 + x1) / 2, mid, s, theme.ink, 0.5);
    };
    for (size_t i = 0; i < bus.size();) {
        size_t j = i;
        while (j < bus.size() && l.x(endOf(bus, j, l)) - l.x(bus[j].first) < 3) ++j;
        if (j > i + 1) {
            band(l.x(bus[i].first), l.x(bus[j - 1].first), -1);  // -1: a band without a value
            i = j - 1;
            continue;
        }
        band(l.x(bus[i].first), l.x(endOf(bus, i, l)), bus[i].second);
        ++i;
    }
}

double analogTop(const Lane& lane) { return lane.top + 6; }
double analogBottom(const Lane& lane) { return lane.bottom() - 4; }
double analogY(const Lane& lane, int v) {
    return analogBottom(lane) - (analogBottom(lane) - analogTop(lane)) * std::clamp(v, 0, 255) / 255.0;
}

void drawAnalog(Pixels& p, const Layout& l, const Lane& lane, const std::vector<Level>& levels, uint32_t c) {
    for (double y : {analogTop(lane), analogBottom(lane)}) p.hline(l.left, l.right, y, theme.lane);
    const Changes plot = changesIn(levels, l);
    for (size_t i = 0; i < plot.size(); ++i)
        p.fill(l.x(plot[i].first), analogY(lane, plot[i].second), l.x(endOf(plot, i, l)), analogBottom(lane), c, 0.15);
    stepLine(p, l, plot, analogY, lane, c);
    // values where there is room for them, over the line or under it at the top
    for (size_t i = 0; i < plot.size(); ++i) {
        const double x0 = l.x(plot[i].first), x1 = l.x(endOf(plot, i, l));
        const std::string s = std::to_string(plot[i].second);
        if (x1 - x0 < p.textWidth(s) + p.units(6)) continue;
        const double y = analogY(lane, plot[i].second), above = y - p.units(glyph / 2 + 2);
        p.text(x0 + p.units(3), above - p.units(glyph / 2) < lane.top ? y + p.units(glyph / 2 + 2) : above, s,
               theme.ink);
    }
}

// The steps as blocks in turn light and dark, numbered where placeStepNumbers
// puts them; steps too short to tell apart make one block together.
void drawSteps(Pixels& p, const Layout& l, const Lane& lane, const std::vector<StepSpan>& steps) {
    const double top = lane.top + 3, bottom = lane.bottom() - 3;
    std::vector<StepNumber> numbers;
    std::vector<std::string> texts;
    for (const StepBlock& b : stepBlocks(l, steps)) {
        p.fill(b.x0, top, b.x1, bottom, theme.step, b.merged ? 0.30 : b.index % 2 ? 0.38 : 0.22);
        if (!b.merged) {
            texts.push_back(std::to_string(b.step));
            numbers.push_back({b.x0, b.x1, p.textWidth(texts.back())});
        }
    }
    const std::vector<NumberSpot> spots = placeStepNumbers(numbers, l.left, l.right, 1);
    for (size_t i = 0; i < spots.size(); ++i)
        if (spots[i].row == 0) p.text(spots[i].x, (top + bottom) / 2, texts[i], theme.ink, 0.5);
}

// Marks at their moments (marks closer than a pixel drawn as one), each
// labelled as far as the next one leaves room; the last text may run on into
// the margin right of the time area.
void drawMarks(Pixels& p, const Layout& l, const Lane& lane, const std::vector<Mark>& marks, uint32_t c) {
    const double top = lane.top + 3, bottom = lane.bottom() - 3;
    auto first = std::lower_bound(marks.begin(), marks.end(), l.from,
                                  [](const Mark& m, double t) { return m.time + m.length < t; });
    double free = l.left;  // where the last text or mark ended
    for (auto it = first; it != marks.end() && it->time <= l.to; ++it) {
        const double a = l.x(it->time), b = std::clamp(l.x(it->time + it->length), a + p.units(1), l.right + 2);
        p.fill(a, top, b, bottom, c);
        const bool lastOne = std::next(it) == marks.end() || std::next(it)->time > l.to;
        const double limit = (lastOne ? l.width : std::min(l.right, l.x(std::next(it)->time))) - 3;
        const double w = it->text.empty() ? 0 : p.textWidth(it->text);
        const double at = it->text.empty() ? -1 : placeMarkText(a, b, w, free, limit);
        free = std::max(free, b + 3);
        if (at < 0) continue;
        const int clip = p.clipRight;
        p.clipRight = p.w;
        p.text(at, (top + bottom) / 2, it->text, theme.ink);
        p.clipRight = clip;
        free = std::max(free, at + w + 3);
    }
}

void drawFrame(Pixels& p, const Timeline& tl, const Layout& l) {
    p.text(6, l.titleHeight / 2, tl.title, theme.ink);
    for (const Lane& lane : l.lanes) {
        p.hline(l.left, l.right, lane.bottom() - p.units(1), theme.lane);
        const bool heading = lane.kind != Lane::Kind::Bit;
        p.text(l.left - p.units(3), lane.top + lane.height / 2, lane.label, heading ? theme.ink : theme.faint, 1);
        if (lane.kind == Lane::Kind::Analog) {
            p.text(l.left - p.units(3), analogTop(lane) + p.units(3), "255", theme.faint, 1);
            p.text(l.left - p.units(3), analogBottom(lane) - p.units(2), "0", theme.faint, 1);
        }
    }
    const double top = l.lanes.front().top;
    for (const GridLine& g : gridLines(l)) {
        const double x = l.x(g.time);
        p.vline(x, top, l.axisTop, g.major ? theme.grid : theme.lane);
        p.vline(x, l.axisTop, l.axisTop + p.units(g.major ? 5 : 2), theme.faint);
        if (!g.label.empty()) p.text(x, l.axisTop + p.units(6 + glyph / 2), g.label, theme.ink, 0.5);
    }
    p.hline(l.left, l.right, l.axisTop, theme.faint);
    const char* unit = l.grid.major < 60 ? "s" : hourLabels(l.grid) ? "h:mm:ss" : "m:ss";
    p.text(l.left - p.units(3 + 2 * glyph), l.axisTop + p.units(6 + glyph / 2), unit, theme.faint, 1);
}

}  // namespace

void drawLive(const LiveTimeline& live, double now, platform::RgbImage& image, int x, int y, int w, int h) {
    w = std::min(w, image.width - x);
    h = std::min(h, image.height - y);
    if (w <= 0 || h <= 0 || x < 0 || y < 0) return;
    double scale = 1;
    const Layout l = liveLayout(live, now, w, h, scale);
    const Timeline& tl = live.timeline;
    Pixels p{image, x, y, w, h, scale};
    p.fillPixels(0, 0, w, h, 0);
    drawFrame(p, tl, l);
    p.clipLeft = std::max(0, p.px(l.left) - 1);
    p.clipRight = std::min(w, p.px(l.right) + 1);
    for (const Lane& lane : l.lanes) {
        using K = Lane::Kind;
        const uint32_t c = lane.input ? theme.input : theme.output;
        switch (lane.kind) {
        case K::Byte: drawByte(p, l, lane, lane.input ? tl.digitalIn : tl.digitalOut, c); break;
        case K::Bit: drawBits(p, l, lane, lane.input ? tl.digitalIn : tl.digitalOut, c); break;
        case K::Analog: drawAnalog(p, l, lane, lane.input ? tl.analogIn : tl.analogOut, theme.analog); break;
        case K::Steps: drawSteps(p, l, lane, tl.steps); break;
        case K::Tones: drawMarks(p, l, lane, tl.tones, theme.tone); break;
        case K::Printer: drawMarks(p, l, lane, tl.printer, theme.printer); break;
        case K::Screen: drawMarks(p, l, lane, tl.screen, theme.screen); break;
        }
    }
}

}  // namespace timeline
