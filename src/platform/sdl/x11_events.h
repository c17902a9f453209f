#pragma once
// Whether the window system has anything for the window: asked before the
// events are fetched, which costs far more than this look, while a real card
// is read every millisecond. Only what Xlib has already read is looked at:
// the connection itself is read at the frame rate, as a look at it would
// be one more system call in each millisecond's pass.

#include <SDL.h>

namespace platform::sdl {

class EventWatch {
public:
    explicit EventWatch(SDL_Window* window);
    // True when events are waiting in Xlib's queue. Always true on a window
    // system it cannot watch.
    bool mayHaveEvents() const;

private:
    void* display_ = nullptr;  // the X connection, or none
};

// Where the pointer is now, in pixels of the window, asked of the X server
// (SDL's global position is refreshed by a device's motion only, and misses
// a pointer another program warped); false where it cannot ask.
bool pointerInWindow(SDL_Window* window, int& x, int& y);

}  // namespace platform::sdl
