#pragma once
// A picture another part of the host puts into the card panel beside the
// screen (the robot arm into the room below the card, a timing diagram over
// it), drawn by the panel after the card's own pieces.

#include <any>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/screen/pixel_rect.h"
#include "platform/screen/render.h"

namespace platform {

struct PanelPicture {
    // Where it goes, in the panel's pixels; drawn over the card's pieces
    // there, into its area cleared to black.
    PixelRect area;
    // False while it is not shown (an empty function: always shown).
    std::function<bool()> shown;
    // Goes up whenever the picture would come out otherwise; the window
    // draws the panel again only then.
    std::function<uint64_t()> version;
    // Draws into `image` (the whole panel) within `area`.
    std::function<void(RgbImage& image, const PixelRect& area)> draw;
    // Draws it again over the picture it drew into `image` before, as `kept`
    // (its own, empty at first) tells of that one, so that it comes out as
    // `draw` would draw it now; the parts of the area that changed. An empty
    // function: `draw` into the cleared area each time.
    std::function<std::vector<PixelRect>(RgbImage& image, const PixelRect& area, std::any& kept)> drawAgain = {};
};

}  // namespace platform
