#pragma once
// The card panel as a picture: a pure function of its state (and of the
// pictures other parts of the host put into it), drawn the same in the
// window and in a headless run.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/panel/panel_layout.h"
#include "platform/panel/panel_state.h"
#include "platform/render.h"

namespace platform::panel {

// A picture that another part of the host draws into the panel (the robot
// arm into the Lower piece, say). It is drawn after the card's pieces, over
// them, into its area cleared to black.
struct PanelPicture {
    PixelRect area;
    // False while it is not shown (an empty function: always shown).
    std::function<bool()> shown;
    // Goes up whenever the picture would come out otherwise; the window
    // draws the panel again only then.
    std::function<uint64_t()> version;
    // Draws into `image` (the whole panel) within `area`.
    std::function<void(RgbImage& image, const PixelRect& area)> draw;
};

// The panel at its own size (width x height).
RgbImage renderPanel(const PanelState& state, const std::vector<PanelPicture>& pictures = {});

// The versions of the pictures and whether they show: when this changes, the
// panel is drawn again.
std::vector<uint64_t> pictureVersions(const std::vector<PanelPicture>& pictures);

}  // namespace platform::panel
