/*
 * Turns colours and logical coordinates into what the framebuffer holds, and draws pixels and
 * lines there. A logical point goes through pixelX or pixelY, then nearest, and only then to
 * plotLine. Colours pass through modeColour on the way. With the window off, coordinates are
 * already pixels and pass unchanged.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "display/plotting.h"

namespace display {

int defaultColour(Mode m) {
    switch (m) {
    case Mode::Text: return 7;
    case Mode::Graphics: return 3;
    case Mode::Wide: return 15;
    case Mode::Mono: return 1;
    }
    return 7;
}

uint8_t modeColour(Mode m, int colour) {
    // Must come before the masking: in the text mode -1 stands for 7, while -1 & 15 would give 15.
    if (colour < 0) colour = defaultColour(m);
    switch (m) {
    case Mode::Graphics: return uint8_t(colour & 3);
    case Mode::Mono: return colour != 0 ? 1 : 0;
    default: return uint8_t(colour & 15);
    }
}

namespace {
double scaled(double v, double from1, double from2, int pixels) {
    // A window without width or height puts everything on pixel 0 instead of dividing by zero.
    if (from2 == from1) return 0;
    // The window's ends fall on the first and last pixel: with 0 to 100 over 320 pixels, 50 gives
    // 159.5. Ends given in reverse mirror the axis.
    return (v - from1) * (pixels - 1) / (from2 - from1);
}
double unscaled(double p, double to1, double to2, int pixels) {
    return pixels > 1 ? to1 + p * (to2 - to1) / (pixels - 1) : to1;
}
}  // namespace

double pixelX(const Display& d, double x) {
    return d.windowOn ? scaled(x, d.windowX1, d.windowX2, d.host->screen().width) : x;
}

double pixelY(const Display& d, double y) {
    return d.windowOn ? scaled(y, d.windowY1, d.windowY2, d.host->screen().height) : y;
}

double logicalX(const Display& d, double x) {
    return d.windowOn ? unscaled(x, d.windowX1, d.windowX2, d.host->screen().width) : x;
}

double logicalY(const Display& d, double y) {
    return d.windowOn ? unscaled(y, d.windowY1, d.windowY2, d.host->screen().height) : y;
}

int nearest(double v) {
    if (!(v == v)) return -1000000;  // not a number: off the screen
    // The clamp comes first, so that infinities also fit an int; halves round away from zero,
    // 159.5 to 160.
    return static_cast<int>(std::lround(std::clamp(v, -1e6, 1e6)));
}

PixelBox screenBox(const Display& d, double x1, double y1, double x2, double y2) {
    const platform::Framebuffer& fb = d.host->screen();
    int ax = nearest(pixelX(d, x1)), bx = nearest(pixelX(d, x2));
    int ay = nearest(pixelY(d, y1)), by = nearest(pixelY(d, y2));
    if (ax > bx) std::swap(ax, bx);
    if (ay > by) std::swap(ay, by);
    // Each corner is cut on one side only, so a box off the screen stays crossed: -9 to -5 becomes
    // 0 to -5, which is empty.
    return {std::max(ax, 0), std::max(ay, 0), std::min(bx, fb.width - 1), std::min(by, fb.height - 1)};
}

void plot(platform::Framebuffer& fb, int x, int y, uint8_t colour) {
    if (fb.mode != Mode::Text && fb.inside(x, y)) fb.setPixel(x, y, colour);
}

namespace {
// Cuts a line to a margin around the screen so that far-off ends cost nothing;
// lines that stay near the screen are drawn exactly as given.
bool clipFar(const platform::Framebuffer& fb, int& x1, int& y1, int& x2, int& y2) {
    constexpr int margin = 4096;
    auto near = [&](int x, int y) { return std::abs(x) < margin && std::abs(y) < margin; };
    if (near(x1, y1) && near(x2, y2)) return true;
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    // The cut lies two pixels outside the screen, so a shortened end stays out of sight.
    const double lo[2] = {-2.0, -2.0}, hi[2] = {fb.width + 1.0, fb.height + 1.0};
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - lo[0], hi[0] - x1, y1 - lo[1], hi[1] - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        // The share of the line at which it crosses this edge. From x -5000 to 5000 on a width of
        // 320, t0 becomes 0.4998 (x -2) and t1 0.5321 (x 321).
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    const int ax = nearest(x1 + t0 * dx), ay = nearest(y1 + t0 * dy);
    const int bx = nearest(x1 + t1 * dx), by = nearest(y1 + t1 * dy);
    x1 = ax, y1 = ay, x2 = bx, y2 = by;
    return true;
}
}  // namespace

void plotLine(platform::Framebuffer& fb, int x1, int y1, int x2, int y2, uint8_t colour) {
    if (fb.mode == Mode::Text || !clipFar(fb, x1, y1, x2, y2)) return;
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(fb, x1, y1, colour);
        if (x1 == x2 && y1 == y2) break;
        // Taken once for both tests, so that one turn can step in x and y together, a diagonal
        // move.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void segment(Display& d, double x1, double y1, double x2, double y2, int colour) {
    platform::Framebuffer& fb = d.fb();
    plotLine(fb, nearest(pixelX(d, x1)), nearest(pixelY(d, y1)), nearest(pixelX(d, x2)), nearest(pixelY(d, y2)),
             modeColour(fb.mode, colour));
}

}  // namespace display
