#include <vector>

#include "display/display.h"
#include "display/plotting.h"

namespace display {

// A 4-connected fill from the point over every pixel that is not the border
// colour, with its own stack: an area the size of the screen needs no deep calls.
void paint(Display& d, double x, double y, int fill, int border) {
    platform::Framebuffer& fb = d.fb();
    d.penX = x;
    d.penY = y;
    const int px = nearest(pixelX(d, x)), py = nearest(pixelY(d, y));
    if (fb.mode == Mode::Text || !fb.inside(px, py)) return;
    const uint8_t f = modeColour(fb.mode, fill), b = modeColour(fb.mode, border);
    if (fb.pixel(px, py) == b) return;

    const int w = fb.width, h = fb.height;
    std::vector<bool> seen(size_t(w) * size_t(h));
    std::vector<int> todo{py * w + px};
    seen[size_t(todo.back())] = true;
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        const int cx = at % w, cy = at / w;
        fb.setPixel(cx, cy, f);
        const int next[4][2] = {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}};
        for (const auto& n : next) {
            if (!fb.inside(n[0], n[1])) continue;
            const int i = n[1] * w + n[0];
            if (seen[size_t(i)] || fb.pixel(n[0], n[1]) == b) continue;
            seen[size_t(i)] = true;
            todo.push_back(i);
        }
    }
}

}  // namespace display
