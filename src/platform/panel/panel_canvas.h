#pragma once
// Drawing on the panel's picture with the program's own glyphs and colours.
// Everything is clipped to the picture; colours are 0x00RRGGBB.

#include <cstdint>
#include <string_view>

#include "platform/screen/pixel_rect.h"
#include "platform/screen/render.h"

namespace platform::panel {

void fillRect(RgbImage& image, const PixelRect& r, uint32_t colour);
// A one-pixel outline just inside r.
void frameRect(RgbImage& image, const PixelRect& r, uint32_t colour);
void fillDisc(RgbImage& image, int cx, int cy, int radius, uint32_t colour);
// Code page 437 text with the VGA glyphs of the given height (8, 14 or 16),
// the glyphs' pixels only: the background stays as it is.
void drawText(RgbImage& image, int x, int y, std::string_view text, uint32_t colour, int glyphHeight = 16);
// The same, its last character ending at `right`.
void drawTextRight(RgbImage& image, int right, int y, std::string_view text, uint32_t colour, int glyphHeight = 16);

}  // namespace platform::panel
