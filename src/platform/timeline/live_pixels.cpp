// The live picture without cairo, which the web build does not have: the
// same layout, its lanes, labels, time axis and bit signals drawn as whole
// pixels, the text in the program's own 8 x 8 font.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/screen/fonts.h"
#include "platform/timeline/live.h"

namespace timeline {

namespace {

constexpr uint32_t laneColour = 0x292929, gridColour = 0x444444, inputColour = 0x55FF55, outputColour = 0xFF5555,
                   textColour = 0xAAAAAA;

struct Pixels {
    platform::RgbImage& image;
    int x0, y0, w, h;
    void fill(int x, int y, int fw, int fh, uint32_t colour) {
        const int left = std::max(0, x), top = std::max(0, y);
        const int right = std::min(w, x + fw), bottom = std::min(h, y + fh);
        for (int row = top; row < bottom; ++row)
            for (int col = left; col < right; ++col) image.pixels[size_t(y0 + row) * image.width + x0 + col] = colour;
    }
    // Text from (x, y), its top left; what falls outside is left out.
    void text(int x, int y, const std::string& s, uint32_t colour) {
        for (unsigned char ch : s) {
            const uint8_t* g = platform::fonts::glyph8x8(ch);
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c)
                    if (g[r] & (0x80 >> c)) fill(x + c, y + r, 1, 1, colour);
            x += 8;
        }
    }
};

}  // namespace

void drawLive(const LiveTimeline& live, double now, platform::RgbImage& image, int x, int y, int w, int h) {
    w = std::min(w, image.width - x);
    h = std::min(h, image.height - y);
    if (w <= 0 || h <= 0 || x < 0 || y < 0) return;
    double scale = 1;
    const Layout l = liveLayout(live, now, w, h, scale);
    Pixels p{image, x, y, w, h};
    p.fill(0, 0, w, h, 0);
    auto px = [scale](double v) { return int(std::lround(v * scale)); };
    for (double t = std::ceil(l.from / l.grid.major) * l.grid.major; t <= l.to; t += l.grid.major) {
        p.fill(px(l.x(t)), 0, 1, px(l.axisTop), gridColour);
        const std::string label = timeLabel(t, l.grid);
        p.text(px(l.x(t)) - int(label.size()) * 4, px(l.axisTop) + 2, label, textColour);
    }
    for (const Lane& lane : l.lanes) {
        p.fill(px(l.left), px(lane.top), px(l.right - l.left), std::max(1, px(lane.height) - 1), laneColour);
        if (px(lane.height) >= 8) p.text(2, px(lane.top + lane.height / 2) - 4, lane.label, textColour);
        if (lane.kind != Lane::Kind::Bit) continue;
        const auto& levels = lane.input ? live.timeline.digitalIn : live.timeline.digitalOut;
        const uint32_t colour = lane.input ? inputColour : outputColour;
        const int high = px(lane.top + 2), low = px(lane.bottom() - 3);
        int value = 0;
        auto it = levels.begin();
        for (; it != levels.end() && it->time <= l.from; ++it) value = it->value;
        double from = l.from;
        auto stroke = [&](double to) {
            const int a = px(l.x(from)), b = px(l.x(std::min(to, l.until)));
            p.fill(a, (value >> lane.bit & 1) ? high : low, std::max(1, b - a), 1, colour);
        };
        for (; it != levels.end() && it->time < l.until; ++it) {
            stroke(it->time);
            const int before = value >> lane.bit & 1;
            value = it->value;
            from = it->time;
            if ((value >> lane.bit & 1) != before) p.fill(px(l.x(from)), high, 1, low - high + 1, colour);
        }
        stroke(l.until);
    }
}

}  // namespace timeline
