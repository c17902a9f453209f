#pragma once
// Where the screen's picture goes in the window, and the card panel beside
// it, and how window pixels map back to the mode's pixels. Every mode is
// shown at the 4:3 shape of a monitor: a whole multiple of its width by
// three quarters of it (320 x 240, 640 x 480) when that fits, else the
// largest 4:3 area that does; centred, the rest of the window black. With the
// panel, screen and panel are scaled together, as one picture of a 640 x 480
// monitor with the panel to its right.

#include <cstdint>
#include <vector>

#include "platform/screen/pixel_rect.h"
#include "platform/screen/render.h"

namespace platform {

using Viewport = PixelRect;

// The monitor the screen is shown on, in the pixels the panel is drawn in.
constexpr int monitorWidth = 640, monitorHeight = 480;

Viewport fitFourThree(int windowWidth, int windowHeight, int modeWidth);

struct WindowLayout {
    Viewport screen;
    Viewport panel;  // empty without the panel
    bool operator==(const WindowLayout&) const = default;
};

// panelWidth: the panel's width in monitor pixels, 0 for none.
WindowLayout fitWindow(int windowWidth, int windowHeight, int modeWidth, int panelWidth);

// The window size that shows the screen, and the panel when panelWidth is not
// 0, at the largest whole multiple that fits in the given area (at least once).
void windowSizeFor(int areaWidth, int areaHeight, int panelWidth, int& width, int& height);

// Nearest-neighbour scaling of the image into the viewport of a 32-bit
// 0x00RRGGBB surface (pitch in bytes).
void scaleInto(const RgbImage& image, const Viewport& view, uint32_t* surface, int pitch);

// The same for the part `area` of the image only: the surface pixels whose
// source lies in it, which it returns (in surface pixels).
PixelRect scaleArea(const RgbImage& image, const PixelRect& area, const Viewport& view, uint32_t* surface, int pitch);
// The same into `out`, whose first pixel is the surface pixel (outX, outY):
// a piece of the surface, which need not hold more than the part shown.
PixelRect scaleAreaAt(const RgbImage& image, const PixelRect& area, const Viewport& view, uint32_t* out, int pitch,
                      int outX, int outY);

// The window pixels that show the part `area` of an image shown in `view`.
PixelRect shownArea(const RgbImage& image, const PixelRect& area, const Viewport& view);

// The picture as the user sees it at the size of the monitor: the screen at
// 640 x 480, and the panel's picture beside it when one is given.
RgbImage shownPicture(const RgbImage& screen, const RgbImage* panel = nullptr);

// Turns mouse motion in window pixels into motion in the mode's pixels,
// carrying the fraction over to the next motion so that none is lost.
struct MotionScaler {
    double restX = 0, restY = 0;
    void convert(int windowDx, int windowDy, int modeWidth, int modeHeight, const Viewport& view, int& dx, int& dy);
};

// While the window holds the mouse the host pointer stays put; this follows
// where the hand would have taken it over the window, kept within the
// screen's picture as the arrow is kept within the screen. Pushing on past
// the screen's right edge, towards the panel, means the hand wants the
// panel: move() then says to let go of the mouse at (x, y), in the panel.
struct HeldHand {
    double x = 0, y = 0;  // window pixels
    double push = 0;      // how far past the right edge

    void start(int windowX, int windowY, const Viewport& screen);
    bool move(int dx, int dy, const Viewport& screen, const Viewport& panel);
};

}  // namespace platform
