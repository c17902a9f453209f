#pragma once
// The window's pictures put on an X11 window piece by piece, scaled a band
// at a time (a part larger than a band goes through a picture of the X
// server's, and onto the window at once): the window keeps no picture of its
// whole size on this side.
// (SDL's window surface is one, as large as the window: 6.6 MiB at
// 1792 x 960, where the screen's and the panel's own pictures are 1.5 MiB.)

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/screen/pixel_rect.h"
#include "platform/screen/presentation.h"
#include "platform/screen/render.h"

namespace platform::sdl {

class X11Picture {
public:
    // Nothing when the window is not on X11, or the server's pixels for it
    // are not 32 bits of 0x00RRGGBB (SDL's surface converts those).
    static std::unique_ptr<X11Picture> open(SDL_Window* window);
    ~X11Picture();

    // Scales the part `area` of an image shown in `view` onto the window;
    // the window pixels it covered.
    PixelRect put(const RgbImage& image, const PixelRect& area, const Viewport& view);
    // Black over the window outside `kept` (the parts about to be drawn).
    void blackAround(int windowWidth, int windowHeight, const PixelRect& kept);
    // Sends what was put.
    void flush();

private:
    X11Picture() = default;

    void* display_ = nullptr;
    unsigned long window_ = 0;
    void* visual_ = nullptr;
    void* gc_ = nullptr;
    std::vector<uint32_t> band_;  // the pixels of one band, scaled
};

}  // namespace platform::sdl
