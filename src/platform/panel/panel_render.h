#pragma once
// The card panel as a picture: a pure function of its state (and of the
// pictures other parts of the host put into it), drawn the same in the
// window and in a headless run.

#include <any>
#include <cstdint>
#include <optional>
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

// When only the versions of some pictures changed (the panel's state, and
// which pictures show, are as `image` was drawn with), draws those pictures
// again in `image`, so that it comes out as renderPanel would draw it now,
// and returns the areas drawn; a picture a later one covers whole is not
// drawn. Empty when the panel must be drawn whole: which pictures show
// changed, or a changed picture lies partly under another one. With `kept`
// (one for each picture, from the last time), a picture that can draws
// itself again over what it drew there (PanelPicture::drawAgain) and gives
// the parts that changed in place of its area.
std::optional<std::vector<PixelRect>> redrawPictures(RgbImage& image, const std::vector<PanelPicture>& pictures,
                                                     const std::vector<uint64_t>& versionsBefore,
                                                     std::vector<std::any>* kept = nullptr);

}  // namespace platform::panel
