/*
 * Places a mode's picture in the window, copies it there and converts mouse motion back to mode
 * pixels. scaleInto and MotionScaler::convert should get the same Viewport from fitFourThree,
 * whose sides of at least 1 keep their divisions valid.
 */
#include "platform/sdl/presentation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform::sdl {

Viewport fitFourThree(int windowWidth, int windowHeight, int modeWidth) {
    const int baseW = modeWidth, baseH = modeWidth * 3 / 4;
    // Mode width 640 in a window of 1300 x 1000 gives 2, so 1280 x 960 at (10, 20).
    const int times = std::min(windowWidth / baseW, windowHeight / baseH);
    int w, h;
    if (times >= 1) {
        w = baseW * times;
        h = baseH * times;
    } else {
        h = std::min(windowHeight, windowWidth * 3 / 4);
        w = h * 4 / 3;
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

void scaleInto(const RgbImage& image, const Viewport& view, uint32_t* surface, int pitch) {
    std::vector<int> column(view.w);
    for (int x = 0; x < view.w; ++x) column[x] = int(int64_t(x) * image.width / view.w);
    const uint32_t* previousSource = nullptr;
    const uint32_t* previousRow = nullptr;
    for (int y = 0; y < view.h; ++y) {
        // With 400 rows shown on 480, view rows 0 to 5 take source rows 0, 0, 1, 2, 3, 4.
        const uint32_t* source = &image.pixels[std::size_t(int64_t(y) * image.height / view.h) * image.width];
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(surface) + std::size_t(view.y + y) * pitch) +
                    view.x;
        // A repeated source row is copied from the row just drawn, already scaled.
        if (source == previousSource) {
            std::memcpy(row, previousRow, std::size_t(view.w) * 4);
        } else if (view.w == image.width) {
            std::memcpy(row, source, std::size_t(view.w) * 4);
        } else {
            for (int x = 0; x < view.w; ++x) row[x] = source[column[x]];
        }
        previousSource = source;
        previousRow = row;
    }
}

void MotionScaler::convert(int windowDx, int windowDy, int modeWidth, int modeHeight, const Viewport& view,
                           int& dx, int& dy) {
    // At a third of a mode pixel per window pixel, three motions of 1 give 0, 0 and 1.
    restX += double(windowDx) * modeWidth / view.w;
    restY += double(windowDy) * modeHeight / view.h;
    // A run of thirds must come to whole pixels, not to a hair less.
    auto whole = [](double v) { return int(std::trunc(v + (v < 0 ? -1e-9 : 1e-9))); };
    dx = whole(restX);
    dy = whole(restY);
    restX -= dx;
    restY -= dy;
}

}  // namespace platform::sdl
