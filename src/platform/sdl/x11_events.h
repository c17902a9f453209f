#pragma once
// What the window asks of the X server itself, past SDL.

#include <SDL.h>

namespace platform::sdl {

// Where the pointer is now, in pixels of the window, asked of the X server
// (SDL's global position is refreshed by a device's motion only, and misses
// a pointer another program warped); false where it cannot ask.
bool pointerInWindow(SDL_Window* window, int& x, int& y);

}  // namespace platform::sdl
