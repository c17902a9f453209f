#pragma once
// The card panel as a picture: a pure function of its state (and of the
// pictures other parts of the host put into it), drawn the same in the
// window and in a headless run.

#include <cstdint>
#include <vector>

#include "platform/panel/panel_layout.h"
#include "platform/panel/panel_picture.h"
#include "platform/panel/panel_state.h"
#include "platform/screen/render.h"

namespace platform::panel {

// The panel at its own size (width x height).
RgbImage renderPanel(const PanelState& state, const std::vector<PanelPicture>& pictures = {});

// The versions of the pictures and whether they show: when this changes, the
// panel is drawn again.
std::vector<uint64_t> pictureVersions(const std::vector<PanelPicture>& pictures);

}  // namespace platform::panel
