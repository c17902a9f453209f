// The live picture as whole pixels, the text in the program's own 8 x 8
// font: the layout and the lanes of the diagram's files, light on black, in
// the colours of the program's screens. The window needs no font library for
// it, and the browser has the same picture.

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "platform/screen/fonts.h"
#include "platform/screen/screen_changes.h"
#include "platform/timeline/live.h"

namespace timeline {

namespace {

struct Theme {
    uint32_t ink, faint, grid, lane, input, output, analog, step, tone, printer, screen;
};
constexpr Theme theme{0xE6E6E6, 0x9E9E9E, 0x444444, 0x292929, 0x55FF55, 0xFF5555,
                      0x55FFFF, 0xFF55FF, 0xFFFF55, 0x00AAAA, 0xAAAAAA};

constexpr int glyph = 8;

// One thing drawn: a rectangle of pixels in a colour (or mixed into what is
// there by `alpha` of 256), or the pixels of a character of the font whose
// top left is at gx, gy, within the rectangle x0..x1, y0..y1.
struct Piece {
    int x0, y0, x1, y1;
    uint32_t colour;
    int alpha = 256;
    int ch = -1;  // a character, or -1 for a rectangle
    int gx = 0, gy = 0;
};

// The picture as the pieces it is made of, in turn: across in pixel columns
// (the layout's x), down in the layout's units. Things land on the whole
// pixels nearest to them.
struct Pen {
    std::vector<Piece>& pieces;
    int w, h;
    double scale;                     // pixels of a unit, down
    double unit;                      // columns of a unit, across
    int clipLeft = 0, clipRight = w;  // columns drawn

    static int px(double x) { return int(std::floor(x + 0.5)); }
    int py(double y) const { return int(std::lround(y * scale)); }
    double down(int pixels) const { return pixels / scale; }
    static double textWidth(const std::string& s) { return glyph * int(s.size()); }

    // Pixels x, y, fw, fh of the picture in `colour`, or mixed into what is
    // there by `alpha`.
    void fillPixels(int x, int y, int fw, int fh, uint32_t colour, double alpha = 1) {
        const int left = std::max(clipLeft, x), top = std::max(0, y);
        const int right = std::min(clipRight, x + fw), bottom = std::min(h, y + fh);
        if (left < right && top < bottom)
            pieces.push_back({left, top, right, bottom, colour, alpha >= 1 ? 256 : int(std::lround(alpha * 256))});
    }
    // A rectangle from (xa, ya) to (xb, yb), at least a pixel each way.
    void fill(double xa, double ya, double xb, double yb, uint32_t colour, double alpha = 1) {
        const int a = px(xa), t = py(ya);
        fillPixels(a, t, std::max(1, px(xb) - a), std::max(1, py(yb) - t), colour, alpha);
    }
    void hline(double xa, double xb, double y, uint32_t colour) { fill(xa, y, xb, y, colour); }
    void vline(double x, double ya, double yb, uint32_t colour) {
        fill(x, std::min(ya, yb), x, std::max(ya, yb) + down(1), colour);
    }
    // Text with its left end (align 0), middle (0.5) or right end (1) at x
    // and its middle height at y.
    void text(double x, double y, const std::string& s, uint32_t colour, double align = 0) {
        int left = px(x) - int(std::lround(align * glyph * int(s.size())));
        const int top = py(y) - glyph / 2;
        for (unsigned char ch : s) {
            const int l = std::max(clipLeft, left), t = std::max(0, top);
            const int r = std::min(clipRight, left + glyph), b = std::min(h, top + glyph);
            if (l < r && t < b) pieces.push_back({l, t, r, b, colour, 256, ch, left, top});
            left += glyph;
        }
    }
};

uint32_t mix(uint32_t under, uint32_t over, int alpha) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const int u = int(under >> shift & 255), o = int(over >> shift & 255);
        out |= uint32_t(u + (o - u) * alpha / 256) << shift;
    }
    return out;
}

// Draws the pieces over `r` of the picture (at x0, y0 of `image`), cleared
// to black first.
void paint(const std::vector<Piece>& pieces, platform::RgbImage& image, int x0, int y0, const platform::PixelRect& r) {
    auto at = [&](int col, int row) -> uint32_t& {
        return image.pixels[size_t(y0 + row) * size_t(image.width) + size_t(x0 + col)];
    };
    for (int row = r.y; row < r.bottom(); ++row) std::fill_n(&at(r.x, row), r.w, 0u);
    for (const Piece& p : pieces) {
        const int left = std::max(p.x0, r.x), right = std::min(p.x1, r.right());
        const int top = std::max(p.y0, r.y), bottom = std::min(p.y1, r.bottom());
        if (left >= right || top >= bottom) continue;
        if (p.ch < 0) {
            for (int row = top; row < bottom; ++row)
                for (int col = left; col < right; ++col) {
                    uint32_t& q = at(col, row);
                    q = p.alpha >= 256 ? p.colour : mix(q, p.colour, p.alpha);
                }
            continue;
        }
        const uint8_t* g = platform::fonts::glyph8x8(uint8_t(p.ch));
        for (int row = top; row < bottom; ++row)
            for (int col = left; col < right; ++col)
                if (g[row - p.gy] & (0x80 >> (col - p.gx))) at(col, row) = p.colour;
    }
}

// A step signal: a line at each value's height, and a stroke from one height
// to the next at each change.
void stepLine(Pen& p, const Layout& l, const Changes& c, double (*y)(const Lane&, int), const Lane& lane,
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

void drawBits(Pen& p, const Layout& l, const Lane& lane, const std::vector<Level>& levels, uint32_t c) {
    const Changes bit = changesIn(levels, l, 1 << lane.bit);
    for (size_t i = 0; i < bit.size(); ++i)
        if (bit[i].second) p.fill(l.x(bit[i].first), bitHigh(lane), l.x(endOf(bit, i, l)), bitLow(lane), c, 0.18);
    stepLine(p, l, bit, bitY, lane, c);
}

// The byte as a bus: a band with the value written in it where it fits; 0
// (everything off) as a plain line. Values too short to tell apart make one
// band together.
void drawByte(Pen& p, const Layout& l, const Lane& lane, const std::vector<Level>& levels, uint32_t c) {
    const double top = lane.top + 3, bottom = lane.bottom() - 3, mid = (top + bottom) / 2;
    const Changes bus = changesIn(levels, l);
    auto band = [&](double x0, double x1, int v) {
        if (v == 0) return p.hline(x0, x1, mid, c);
        p.fill(x0, top, x1, bottom, c, 0.12);
        p.hline(x0, x1, top, c);
        p.hline(x0, x1, bottom, c);
        p.vline(x0, top, bottom, c);
        const std::string s = std::to_string(v);
        if (v > 0 && p.textWidth(s) + 4 <= x1 - x0) p.text((x0 + x1) / 2, mid, s, theme.ink, 0.5);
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

void drawAnalog(Pen& p, const Layout& l, const Lane& lane, const std::vector<Level>& levels, uint32_t c) {
    for (double y : {analogTop(lane), analogBottom(lane)}) p.hline(l.left, l.right, y, theme.lane);
    const Changes plot = changesIn(levels, l);
    for (size_t i = 0; i < plot.size(); ++i)
        p.fill(l.x(plot[i].first), analogY(lane, plot[i].second), l.x(endOf(plot, i, l)), analogBottom(lane), c, 0.15);
    stepLine(p, l, plot, analogY, lane, c);
    // values where there is room for them, over the line or under it at the top
    for (size_t i = 0; i < plot.size(); ++i) {
        const double x0 = l.x(plot[i].first), x1 = l.x(endOf(plot, i, l));
        const std::string s = std::to_string(plot[i].second);
        if (x1 - x0 < p.textWidth(s) + 6) continue;
        const double y = analogY(lane, plot[i].second), above = y - p.down(glyph / 2 + 2);
        p.text(x0 + 3, above - p.down(glyph / 2) < lane.top ? y + p.down(glyph / 2 + 2) : above, s, theme.ink);
    }
}

// The steps as blocks in turn light and dark, numbered where placeStepNumbers
// puts them; steps too short to tell apart make one block together.
void drawSteps(Pen& p, const Layout& l, const Lane& lane, const std::vector<StepSpan>& steps) {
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
    const std::vector<NumberSpot> spots = placeStepNumbers(numbers, l.left, l.right, 1, l.unit);
    for (size_t i = 0; i < spots.size(); ++i)
        if (spots[i].row == 0) p.text(spots[i].x, (top + bottom) / 2, texts[i], theme.ink, 0.5);
}

// Marks at their moments (marks closer than a pixel drawn as one), each
// labelled as far as the next one leaves room; the last text may run on into
// the margin right of the time area.
void drawMarks(Pen& p, const Layout& l, const Lane& lane, const std::vector<Mark>& marks, uint32_t c) {
    const double top = lane.top + 3, bottom = lane.bottom() - 3;
    auto first = std::lower_bound(marks.begin(), marks.end(), l.from,
                                  [](const Mark& m, double t) { return m.time + m.length < t; });
    double free = l.left;  // where the last text or mark ended
    for (auto it = first; it != marks.end() && it->time <= l.to; ++it) {
        const double a = l.x(it->time), b = std::clamp(l.x(it->time + it->length), a + 1, l.right + 2 * l.unit);
        p.fill(a, top, b, bottom, c);
        const bool lastOne = std::next(it) == marks.end() || std::next(it)->time > l.to;
        const double limit = (lastOne ? l.width : std::min(l.right, l.x(std::next(it)->time))) - 3 * l.unit;
        const double w = it->text.empty() ? 0 : p.textWidth(it->text);
        const double at = it->text.empty() ? -1 : placeMarkText(a, b, w, free, limit, l.unit);
        free = std::max(free, b + 3 * l.unit);
        if (at < 0) continue;
        const int clip = p.clipRight;
        p.clipRight = p.w;
        p.text(at, (top + bottom) / 2, it->text, theme.ink);
        p.clipRight = clip;
        free = std::max(free, at + w + 3 * l.unit);
    }
}

void drawFrame(Pen& p, const Timeline& tl, const Layout& l) {
    p.text(6 * l.unit, l.titleHeight / 2, tl.title, theme.ink);
    for (const Lane& lane : l.lanes) {
        p.hline(l.left, l.right, lane.bottom() - p.down(1), theme.lane);
        const bool heading = lane.kind != Lane::Kind::Bit;
        p.text(l.left - 3, lane.top + lane.height / 2, lane.label, heading ? theme.ink : theme.faint, 1);
        if (lane.kind == Lane::Kind::Analog) {
            p.text(l.left - 3, analogTop(lane) + p.down(3), "255", theme.faint, 1);
            p.text(l.left - 3, analogBottom(lane) - p.down(2), "0", theme.faint, 1);
        }
    }
    const double top = l.lanes.front().top;
    for (const GridLine& g : gridLines(l)) {
        const double x = l.x(g.time);
        p.vline(x, top, l.axisTop, g.major ? theme.grid : theme.lane);
        p.vline(x, l.axisTop, l.axisTop + p.down(g.major ? 5 : 2), theme.faint);
        if (!g.label.empty()) p.text(x, l.axisTop + p.down(6 + glyph / 2), g.label, theme.ink, 0.5);
    }
    p.hline(l.left, l.right, l.axisTop, theme.faint);
    const char* unit = l.grid.major < 60 ? "s" : hourLabels(l.grid) ? "h:mm:ss" : "m:ss";
    p.text(l.left - (3 + 2 * glyph), l.axisTop + p.down(6 + glyph / 2), unit, theme.faint, 1);
}

// The picture at `now` for w x h pixels, as its pieces in turn.
struct Picture {
    Layout layout;
    double scale = 1;
    std::vector<Piece> pieces;
    int moving = 0;  // what lies right of this column, under the title, moves with the time
    int body = 0;    // the first row under the title
};

Picture pictureAt(const LiveTimeline& live, double now, int w, int h) {
    Picture pic;
    pic.layout = liveColumns(live, now, w, h, pic.scale);
    const Layout& l = pic.layout;
    const Timeline& tl = live.timeline;
    Pen p{pic.pieces, w, h, pic.scale, l.unit};
    drawFrame(p, tl, l);
    p.clipLeft = std::max(0, Pen::px(l.left) - 1);
    p.clipRight = std::min(w, Pen::px(l.right) + 1);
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
    pic.moving = p.clipLeft;
    pic.body = std::clamp(p.py(l.lanes.front().top), 0, h);
    return pic;
}

uint64_t mixIn(uint64_t h, uint64_t v) {
    h = (h + v + 0x9E3779B97F4A7C15u) * 0xBF58476D1CE4E5B9u;
    return h ^ (h >> 31);
}

// The picture's bands of rows, for telling what changed: the title, then
// strips of `band` rows; band k from rows[k] to rows[k + 1].
constexpr int band = 16;
constexpr size_t mostStrips = 48;
std::vector<int> bandRows(int body, int h) {
    std::vector<int> rows{0};
    for (int r = body; r < h; r += band) rows.push_back(r);
    rows.push_back(h);
    return rows;
}

// What each column shows in each band, as a number: the pieces over it
// there, in turn. Two columns with the same number look the same.
std::vector<std::vector<uint64_t>> bandSignatures(const std::vector<Piece>& pieces, int w,
                                                  const std::vector<int>& rows) {
    std::vector<std::vector<uint64_t>> bands(rows.size() - 1, std::vector<uint64_t>(size_t(w), 0));
    for (const Piece& p : pieces) {
        size_t k = size_t(std::upper_bound(rows.begin(), rows.end(), p.y0) - rows.begin()) - 1;
        for (; k < bands.size() && rows[k] < p.y1; ++k) {
            const int top = std::max(p.y0, rows[k]), bottom = std::min(p.y1, rows[k + 1]);
            const uint64_t what = mixIn(uint64_t(top) | uint64_t(bottom) << 16 | uint64_t(p.gy + 4096) << 32,
                                        p.colour | uint64_t(p.alpha) << 24 | uint64_t(p.ch + 1) << 40);
            std::vector<uint64_t>& columns = bands[k];
            for (int col = p.x0; col < p.x1; ++col)
                columns[size_t(col)] = mixIn(columns[size_t(col)], p.ch < 0 ? what : what + uint64_t(col - p.gx) + 1);
        }
    }
    return bands;
}

// The runs of columns from 0 to w for which `marked` holds, as from, to.
template <class Marked>
std::vector<std::pair<int, int>> runs(int w, Marked marked) {
    std::vector<std::pair<int, int>> out;
    for (int c = 0; c < w; ++c) {
        if (!marked(c)) continue;
        if (!out.empty() && out.back().second == c)
            out.back().second = c + 1;
        else
            out.push_back({c, c + 1});
    }
    return out;
}

// What the picture drawn last holds, for the next one to start from.
struct Kept {
    int x, y, w, h, imageWidth, imageHeight, moving, body;
    double left, right, column, scale;
    double first;                              // the column its time starts in
    std::vector<std::vector<uint64_t>> bands;  // bandSignatures
    std::vector<uint64_t> lanes;               // the bands under the title together

    bool sameFrame(const Kept& o) const {
        return std::tie(x, y, w, h, imageWidth, imageHeight, moving, body, left, right, column, scale) ==
               std::tie(o.x, o.y, o.w, o.h, o.imageWidth, o.imageHeight, o.moving, o.body, o.left, o.right, o.column,
                        o.scale);
    }
};

}  // namespace

void drawLive(const LiveTimeline& live, double now, platform::RgbImage& image, int x, int y, int w, int h) {
    w = std::min(w, image.width - x);
    h = std::min(h, image.height - y);
    if (w <= 0 || h <= 0 || x < 0 || y < 0) return;
    paint(pictureAt(live, now, w, h).pieces, image, x, y, {0, 0, w, h});
}

std::vector<platform::PixelRect> drawLiveAgain(const LiveTimeline& live, double now, platform::RgbImage& image, int x,
                                               int y, int w, int h, std::any& kept) {
    w = std::min(w, image.width - x);
    h = std::min(h, image.height - y);
    if (w <= 0 || h <= 0 || x < 0 || y < 0) return {};
    const Picture pic = pictureAt(live, now, w, h);
    const Layout& l = pic.layout;
    const std::vector<int> rows = bandRows(pic.body, h);
    Kept now_{x,
              y,
              w,
              h,
              image.width,
              image.height,
              pic.moving,
              pic.body,
              l.left,
              l.right,
              l.column,
              pic.scale,
              l.firstColumn,
              bandSignatures(pic.pieces, w, rows),
              std::vector<uint64_t>(size_t(w), 0)};
    for (size_t k = 1; k < now_.bands.size(); ++k)
        for (int c = 0; c < w; ++c) now_.lanes[size_t(c)] = mixIn(now_.lanes[size_t(c)], now_.bands[k][size_t(c)]);
    const Kept* before = std::any_cast<Kept>(&kept);
    const double moved = before ? now_.first - before->first : 0;
    std::vector<platform::PixelRect> changed;
    if (!before || !before->sameFrame(now_) || moved < 0 || moved >= w - pic.moving) {
        paint(pic.pieces, image, x, y, {0, 0, w, h});
        changed.push_back({x, y, w, h});
        kept = std::move(now_);
        return changed;
    }
    // A column under the title right of `moving` that shows what the column
    // `s` right of it showed is moved over (left to right, so that what is
    // moved is still as it was: in long runs, since most of the picture
    // moves), one that shows what it showed stays, every other one is
    // drawn anew.
    const int s = int(moved);
    auto moves = [&](int c) {
        return s > 0 && c >= pic.moving && c + s < w && now_.lanes[size_t(c)] == before->lanes[size_t(c + s)];
    };
    auto stays = [&](int c) { return now_.lanes[size_t(c)] == before->lanes[size_t(c)]; };
    for (int c = 0; c < w;) {
        int e = c + 1;
        if (moves(c)) {
            while (e < w && moves(e)) ++e;
            for (int row = pic.body; row < h; ++row) {
                const auto line = image.pixels.begin() + ptrdiff_t(y + row) * image.width + x;
                std::copy(line + c + s, line + e + s, line + c);
            }
        } else if (stays(c)) {
            while (e < w && !moves(e) && stays(e)) ++e;
        } else {
            while (e < w && !moves(e) && !stays(e)) ++e;
            paint(pic.pieces, image, x, y, {c, pic.body, e - c, h - pic.body});
        }
        c = e;
    }
    const std::vector<uint64_t>&title = now_.bands[0], &titleBefore = before->bands[0];
    for (const auto& [from, to] : runs(w, [&](int c) { return title[size_t(c)] != titleBefore[size_t(c)]; }))
        paint(pic.pieces, image, x, y, {from, 0, to - from, pic.body});
    // What changed where it stands: a few thin strips (a grid line, a text
    // that moved), not the whole picture that moved; in cells of a column
    // in each band, or of more columns when those make too many strips.
    const size_t bands = now_.bands.size();
    for (int across = 1;; across *= 4) {
        const int cells = (w + across - 1) / across;
        std::vector<uint8_t> marked(bands * size_t(cells), 0);
        for (size_t k = 0; k < bands; ++k)
            for (int c = 0; c < w; ++c)
                if (now_.bands[k][size_t(c)] != before->bands[k][size_t(c)])
                    marked[k * size_t(cells) + size_t(c / across)] = 1;
        std::vector<platform::PixelRect> cover;
        for (const platform::PixelRect& r : platform::coverMarked(marked, cells, int(bands), size_t(-1))) {
            // a line that moved a little: where it was and where it is, in one
            if (!cover.empty() && cover.back().y == r.y && cover.back().h == r.h && r.x - cover.back().right() < 4)
                cover.back().w = r.right() - cover.back().x;
            else
                cover.push_back(r);
        }
        if (cover.size() > mostStrips && across < w) continue;
        for (const platform::PixelRect& r : cover) {
            const int left = r.x * across, right = std::min(w, r.right() * across);
            changed.push_back(
                {x + left, y + rows[size_t(r.y)], right - left, rows[size_t(r.bottom())] - rows[size_t(r.y)]});
        }
        break;
    }
    kept = std::move(now_);
    return changed;
}

}  // namespace timeline
