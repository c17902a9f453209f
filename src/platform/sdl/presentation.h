#pragma once
// Where a mode's picture goes in the window and how window pixels map back
// to the mode's pixels. Every mode is shown at the 4:3 shape of a monitor:
// a whole multiple of its width by three quarters of it (320 x 240, 640 x
// 480) when that fits, else the largest 4:3 area that does; centred, the
// rest of the window black.

#include <cstdint>

#include "platform/render.h"

namespace platform::sdl {

struct Viewport {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Viewport&) const = default;
};

Viewport fitFourThree(int windowWidth, int windowHeight, int modeWidth);

// Nearest-neighbour scaling of the image into the viewport of a 32-bit
// 0x00RRGGBB surface (pitch in bytes).
void scaleInto(const RgbImage& image, const Viewport& view, uint32_t* surface, int pitch);

// Turns mouse motion in window pixels into motion in the mode's pixels,
// carrying the fraction over to the next motion so that none is lost.
struct MotionScaler {
    double restX = 0, restY = 0;
    void convert(int windowDx, int windowDy, int modeWidth, int modeHeight, const Viewport& view, int& dx,
                 int& dy);
};

}  // namespace platform::sdl
