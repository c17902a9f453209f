#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/display.h"
#include "display/plotting.h"

namespace display {

void pset(Display& d, double x, double y, int colour) {
    platform::Framebuffer& fb = d.fb();
    plot(fb, nearest(pixelX(d, x)), nearest(pixelY(d, y)), modeColour(fb.mode, colour));
    d.penX = x;
    d.penY = y;
}

int point(Display& d, int x, int y) {
    const platform::Framebuffer& fb = d.fb();
    const int px = nearest(pixelX(d, x)), py = nearest(pixelY(d, y));
    if (fb.mode == Mode::Text || !fb.inside(px, py)) return -1;
    return fb.pixel(px, py);
}

void line(Display& d, double x1, double y1, double x2, double y2, int colour) {
    segment(d, x1, y1, x2, y2, colour);
    d.penX = x2;
    d.penY = y2;
}

void box(Display& d, double x1, double y1, double x2, double y2, int colour) {
    segment(d, x1, y1, x2, y1, colour);
    segment(d, x2, y1, x2, y2, colour);
    segment(d, x2, y2, x1, y2, colour);
    segment(d, x1, y2, x1, y1, colour);
    d.penX = x2;
    d.penY = y2;
}

void fillBox(Display& d, double x1, double y1, double x2, double y2, int colour) {
    platform::Framebuffer& fb = d.fb();
    d.penX = x2;
    d.penY = y2;
    if (fb.mode == Mode::Text) return;
    const PixelBox b = screenBox(d, x1, y1, x2, y2);
    const uint8_t c = modeColour(fb.mode, colour);
    for (int y = b.y1; y <= b.y2; ++y)
        for (int x = b.x1; x <= b.x2; ++x) fb.setPixel(x, y, c);
}

namespace {

// Height over width of a round shape in logical units, on a 4:3 display: the
// window's units when it is on, otherwise the mode's pixels.
double aspect(const Display& d) {
    const platform::Framebuffer& fb = d.host->screen();
    if (d.windowOn) {
        const double w = std::fabs(d.windowX2 - d.windowX1) + 1, h = std::fabs(d.windowY2 - d.windowY1) + 1;
        return 4.0 / 3.0 * h / w;
    }
    return 4.0 / 3.0 * fb.height / fb.width;
}

// The ellipse from angle a to b (b >= a), counter-clockwise, positive angles
// upwards; consecutive points are joined so the outline has no gaps.
void ellipse(Display& d, double cx, double cy, double r, int colour, double a, double b) {
    platform::Framebuffer& fb = d.fb();
    if (fb.mode == Mode::Text || r < 0 || !std::isfinite(r) || !std::isfinite(a) || !std::isfinite(b)) return;
    const double sx = d.windowOn ? std::fabs(pixelX(d, 1) - pixelX(d, 0)) : 1.0;
    const double sy = d.windowOn ? std::fabs(pixelY(d, 1) - pixelY(d, 0)) : 1.0;
    const double rx = r * sx, ry = r * aspect(d) * sy;
    const double px = pixelX(d, cx), py = pixelY(d, cy);
    const uint8_t c = modeColour(fb.mode, colour);
    const double span = std::clamp(b - a, 0.0, 4 * std::numbers::pi);
    // About two points a pixel of the longer radius, a multiple of four for the whole round.
    int steps = std::max(4, static_cast<int>(std::ceil(span * std::min(std::max(rx, ry), 4000.0) * 2)));
    steps = (steps + 3) / 4 * 4;
    int lastX = 0, lastY = 0;
    for (int i = 0; i <= steps; ++i) {
        const double t = a + span * i / steps;
        const int x = nearest(px + rx * std::cos(t)), y = nearest(py - ry * std::sin(t));
        if (i == 0)
            plot(fb, x, y, c);
        else
            plotLine(fb, lastX, lastY, x, y, c);
        lastX = x, lastY = y;
    }
}

}  // namespace

void circle(Display& d, double cx, double cy, double r, int colour) {
    ellipse(d, cx, cy, r, colour, 0, 2 * std::numbers::pi);
    d.penX = cx;
    d.penY = cy;
}

void arc(Display& d, double cx, double cy, double r, int colour, double start, double end) {
    if (end < start) end += 2 * std::numbers::pi;
    ellipse(d, cx, cy, r, colour, start, end);
    d.penX = cx;
    d.penY = cy;
}

}  // namespace display
