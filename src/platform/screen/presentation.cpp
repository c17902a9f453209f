/*
 * Works out where the screen and panel lie in a window, copies pictures there at that size, and
 * turns mouse motion back the other way. The three scaling entry points end in scaleAreaAt, which
 * asks shownArea for the target pixels first. Those two must round in matching ways, one from
 * source to surface and the other from surface to source, or a redrawn part would not line up with
 * the picture around it. The layout and scaling functions keep nothing between calls. MotionScaler
 * and HeldHand do, so they need the motions in order, and HeldHand needs start() before move().
 */
#include "platform/screen/presentation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

// A window of 1000 x 700 in a mode 320 wide gives a base of 320 x 240 and times = min(3, 2) = 2,
// so 640 x 480 at (180, 110).
Viewport fitFourThree(int windowWidth, int windowHeight, int modeWidth) {
    const int baseW = modeWidth, baseH = modeWidth * 3 / 4;
    const int times = std::min(windowWidth / baseW, windowHeight / baseH);
    int w, h;
    if (times >= 1) {
        w = baseW * times;
        h = baseH * times;
    } else {
        // The smaller of the two limits decides: in 300 x 200 the height is min(200, 225) = 200
        // and the width 266.
        h = std::min(windowHeight, windowWidth * 3 / 4);
        w = h * 4 / 3;
    }
    // A window with no size still gets a view of one pixel, because the view's width and height
    // are divisors in the scaling and in MotionScaler.
    w = std::max(w, 1);
    h = std::max(h, 1);
    return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

WindowLayout fitWindow(int windowWidth, int windowHeight, int modeWidth, int panelWidth) {
    if (panelWidth <= 0) return {fitFourThree(windowWidth, windowHeight, modeWidth), {}};
    // Whole multiples of the monitor keep the panel's pixels as sharp as the
    // screen's: the panel is drawn in monitor pixels.
    const int baseW = monitorWidth + panelWidth;
    // With a panel of 200 the base is 840 wide: 1700 x 1000 gives times = 2, a screen of 1280 x
    // 960 at (10, 20) and a panel of 400 from x = 1290.
    const int times = std::min(windowWidth / baseW, windowHeight / monitorHeight);
    int h, screenW, panelW;
    if (times >= 1) {
        h = monitorHeight * times;
        screenW = monitorWidth * times;
        panelW = panelWidth * times;
    } else {
        // Too small for one whole multiple: 800 x 600 with a panel of 200 gives h = 800 * 480 /
        // 840 = 457, a screen 609 wide and a panel of min(191, 190) = 190. The min keeps rounding
        // from pushing the panel past the window's edge.
        h = std::max(1, std::min(windowHeight, windowWidth * monitorHeight / baseW));
        screenW = std::max(1, h * 4 / 3);
        panelW = std::max(1, std::min(windowWidth - screenW, h * panelWidth / monitorHeight));
    }
    const int x = std::max(0, (windowWidth - screenW - panelW) / 2);
    const int y = (windowHeight - h) / 2;
    return {{x, y, screenW, h}, {x + screenW, y, panelW, h}};
}

void windowSizeFor(int areaWidth, int areaHeight, int panelWidth, int& width, int& height) {
    const int baseW = monitorWidth + std::max(0, panelWidth);
    // An area too small for one multiple still gets one, so the result can be larger than the
    // area.
    const int times = std::max(1, std::min(areaWidth / baseW, areaHeight / monitorHeight));
    width = baseW * times;
    height = monitorHeight * times;
}

namespace {

// The first surface pixel whose source pixel is at `source` or beyond, for
// `sourceSize` pixels shown on `shownSize`.
int firstShown(int source, int sourceSize, int shownSize) {
    // Division rounded up, the inverse of the rounding down in scaleAreaAt. With 320 pixels shown
    // on 800, source 1 gives (800 + 319) / 320 = 3: surface pixel 2 still shows source 0, pixel 3
    // is the first to show source 1.
    return int((int64_t(source) * shownSize + sourceSize - 1) / sourceSize);
}

}  // namespace

PixelRect shownArea(const RgbImage& image, const PixelRect& area, const Viewport& view) {
    const PixelRect a = area.meet({0, 0, image.width, image.height});
    if (a.empty() || view.empty()) return {};
    // Both edges are rounded by the same rule, so areas that touch in the image touch on the
    // surface without gap or overlap. In a shrunk view an area can vanish: with 640 shown on 320,
    // column 1 starts and ends at 1.
    const int x0 = firstShown(a.x, image.width, view.w), x1 = firstShown(a.right(), image.width, view.w);
    const int y0 = firstShown(a.y, image.height, view.h), y1 = firstShown(a.bottom(), image.height, view.h);
    return {view.x + x0, view.y + y0, x1 - x0, y1 - y0};
}

PixelRect scaleArea(const RgbImage& image, const PixelRect& area, const Viewport& view, uint32_t* surface, int pitch) {
    return scaleAreaAt(image, area, view, surface, pitch, 0, 0);
}

PixelRect scaleAreaAt(const RgbImage& image, const PixelRect& area, const Viewport& view, uint32_t* out, int pitch,
                      int outX, int outY) {
    const PixelRect shown = shownArea(image, area, view);
    if (shown.empty()) return {};
    const int x0 = shown.x - view.x, y0 = shown.y - view.y;
    std::vector<int> column(shown.w);
    // Columns are counted from the view's left edge, not the area's, so a part picks the same
    // source pixels as the whole picture would. The table saves a division per pixel and row.
    for (int x = 0; x < shown.w; ++x) column[x] = int(int64_t(x0 + x) * image.width / view.w);
    const uint32_t* previousSource = nullptr;
    const uint32_t* previousRow = nullptr;
    // the source row of surface row y, y * image.height / view.h, counted on
    // from row to row (a tall narrow strip has many rows)
    int64_t sourceRow = int64_t(y0) * image.height / view.h, rest = int64_t(y0) * image.height % view.h;
    for (int y = y0; y < y0 + shown.h; ++y) {
        const uint32_t* source = &image.pixels[std::size_t(sourceRow) * image.width];
        // Moves sourceRow on for the next row, after source was taken for this one; rest stays
        // below view.h. With 200 rows on 480, rest runs 0, 200, 400, then 600 - 480 = 120 and the
        // row becomes 1. A shrunk view can step over several source rows at once.
        for (rest += image.height; rest >= view.h; rest -= view.h) ++sourceRow;
        // Pitch is in bytes, so the row offset is added to a byte pointer and only the column
        // offset to a pixel pointer.
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) +
                                                std::size_t(view.y + y - outY) * pitch) +
                    (shown.x - outX);
        if (source == previousSource && shown.w < 32) {
            // a narrow strip (a line of a diagram that moved): cheaper than a call
            for (int x = 0; x < shown.w; ++x) row[x] = previousRow[x];
        } else if (source == previousSource) {
            std::memcpy(row, previousRow, std::size_t(shown.w) * 4);
        } else if (view.w == image.width) {
            // At equal widths the column table would read x0 + x, so the run can be copied as it
            // is.
            std::memcpy(row, source + x0, std::size_t(shown.w) * 4);
        } else {
            for (int x = 0; x < shown.w; ++x) row[x] = source[column[x]];
        }
        previousSource = source;
        previousRow = row;
    }
    return shown;
}

void scaleInto(const RgbImage& image, const Viewport& view, uint32_t* surface, int pitch) {
    scaleArea(image, {0, 0, image.width, image.height}, view, surface, pitch);
}

RgbImage shownPicture(const RgbImage& screen, const RgbImage* panel) {
    RgbImage out;
    // Keeps the panel's proportions at the monitor's height: a panel of 400 x 960 becomes 200
    // wide. The max avoids a division by zero for an empty picture.
    const int panelW = panel ? panel->width * monitorHeight / std::max(1, panel->height) : 0;
    out.width = monitorWidth + panelW;
    out.height = monitorHeight;
    out.pixels.assign(std::size_t(out.width) * out.height, 0);
    const int pitch = out.width * 4;
    scaleInto(screen, {0, 0, monitorWidth, monitorHeight}, out.pixels.data(), pitch);
    if (panel) scaleInto(*panel, {monitorWidth, 0, panelW, monitorHeight}, out.pixels.data(), pitch);
    return out;
}

void MotionScaler::convert(int windowDx, int windowDy, int modeWidth, int modeHeight, const Viewport& view, int& dx,
                           int& dy) {
    // In a mode 320 wide shown on 960, three motions of one window pixel add a third each and come
    // out as 0, 0 and 1. Truncation goes towards zero, so motion to the left behaves the same way.
    restX += double(windowDx) * modeWidth / view.w;
    restY += double(windowDy) * modeHeight / view.h;
    // A run of thirds must come to whole pixels, not to a hair less.
    auto whole = [](double v) { return int(std::trunc(v + (v < 0 ? -1e-9 : 1e-9))); };
    dx = whole(restX);
    dy = whole(restY);
    restX -= dx;
    restY -= dy;
}

void HeldHand::start(int windowX, int windowY, const Viewport& screen) {
    // The right and bottom edges lie outside the view, so the last place allowed is one pixel
    // before them.
    x = std::clamp(double(windowX), double(screen.x), double(screen.right() - 1));
    y = std::clamp(double(windowY), double(screen.y), double(screen.bottom() - 1));
    push = 0;
}

bool HeldHand::move(int dx, int dy, const Viewport& screen, const Viewport& panel) {
    const double edge = screen.right() - 1;
    y = std::clamp(y + dy, double(screen.y), double(screen.bottom() - 1));
    // Only motion that begins at the edge counts as a push; the move that reaches the edge is just
    // clamped and its excess dropped. A motion left or straight up or down sets the push back to
    // 0.
    if (dx > 0 && x >= edge) {
        push += dx;
    } else {
        push = 0;
        x = std::clamp(x + dx, double(screen.x), edge);
    }
    // A twentieth of the screen's width: more than a slip of the hand at the
    // edge, less than a deliberate move towards the panel.
    if (panel.empty() || push < screen.w / 20.0) return false;
    // The pointer lands as deep in the panel as the hand had pushed, at most on its last column.
    // For a screen 640 wide the push is at least 32 here.
    x = panel.x + std::min(push, double(panel.w - 1));
    push = 0;
    return true;
}

}  // namespace platform
