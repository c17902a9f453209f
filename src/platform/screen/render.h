#pragma once
// The framebuffer as the user sees it: colours from the palette of the mode,
// text cells drawn with the VGA font, blinking colours in their phase.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen/framebuffer.h"
#include "platform/screen/pixel_rect.h"

namespace platform {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row
};

// At the mode's own pixel size (text mode 640 x 400). blinkVisible: the phase
// of the blinking foregrounds 16-31.
RgbImage render(const Framebuffer& fb, bool blinkVisible = true);

// Renders only the part `area` of the framebuffer (mode pixels; in the text
// mode the cells it touches) into `image`, which has the mode's size.
void renderArea(const Framebuffer& fb, bool blinkVisible, RgbImage& image, const PixelRect& area);

// One of the sixteen colours of the colour text and wide modes (0 to 15).
uint32_t egaColour(int index);
// The four colours of the 320 x 200 mode: black, cyan, magenta, white.
uint32_t graphicsColour(int index);

// Writes a PNG of the image; false with a message on failure.
bool writePng(const RgbImage& image, const char* path, std::string* error);
// The bytes of that PNG file.
std::vector<uint8_t> encodePng(const RgbImage& image);

}  // namespace platform
