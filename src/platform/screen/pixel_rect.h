#pragma once
// A rectangle of pixels: x and y of its top left pixel, width and height.
// It holds the pixels from x to x + w - 1 and from y to y + h - 1: the right
// and bottom edges are outside.

#include <algorithm>

namespace platform {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;

    bool operator==(const PixelRect&) const = default;
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }

    // The pixels both hold; empty when none.
    PixelRect meet(const PixelRect& o) const {
        const int l = std::max(x, o.x), t = std::max(y, o.y);
        const int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    // The smallest rectangle that holds both (an empty one adds nothing).
    PixelRect join(const PixelRect& o) const {
        if (o.empty()) return *this;
        if (empty()) return o;
        const int l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    PixelRect moved(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
};

}  // namespace platform
