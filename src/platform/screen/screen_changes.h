#pragma once
// What changed on the screen since the window last showed it, so that only
// those parts are drawn again and sent to the window system: a few changed
// characters cost a few small rectangles, not the whole window.

#include <cstdint>
#include <vector>

#include "platform/screen/framebuffer.h"
#include "platform/screen/pixel_rect.h"
#include "platform/screen/render.h"

namespace platform {

// Rectangles (in units of a grid) that cover the marked cells of a grid of
// `columns` x `rows`, at most `limit` of them: a run of marked cells in a row
// becomes a rectangle, grown down over the rows below with the same run; past
// the limit, one rectangle around them all.
std::vector<PixelRect> coverMarked(const std::vector<uint8_t>& marked, int columns, int rows, size_t limit);

// The blocks of `tile` x `tile` pixels in which two pictures of one size
// differ, as a few rectangles (pixels); all of it when their sizes differ.
std::vector<PixelRect> imageChanges(const RgbImage& before, const RgbImage& after, int tile, size_t limit);
// The same within `area` of `after`, with `before` holding that part alone
// (its size is the area's); the blocks start at the area's corner.
std::vector<PixelRect> imageChanges(const RgbImage& before, const RgbImage& after, const PixelRect& area, int tile,
                                    size_t limit);

class ScreenChanges {
public:
    static constexpr size_t maxRects = 16;

    // The parts of the screen (mode pixels; in the text mode whole cells,
    // in the graphics modes blocks of 8 x 8) that differ from what the last
    // call saw, which is remembered as shown; all of it the first time, after
    // a mode change and after forget(). blinkVisible: the phase the
    // blinking characters are shown in.
    std::vector<PixelRect> take(const Framebuffer& fb, bool blinkVisible);
    void forget() { known_ = false; }

private:
    bool known_ = false;
    Mode mode_ = Mode::Text;
    bool blink_ = true;
    std::vector<uint8_t> pixels_;
    std::vector<Cell> cells_;
};

}  // namespace platform
