#pragma once
// Whether the window system has anything for the window: asked before the
// events are fetched, which costs far more than this look at the
// connection, while a real card is read every millisecond.

#include <SDL.h>

namespace platform::sdl {

class EventWatch {
public:
    explicit EventWatch(SDL_Window* window);
    // True when events may be waiting: Xlib holds some, or the connection
    // has bytes to read. Always true on a window system it cannot watch.
    bool mayHaveEvents() const;

private:
    void* display_ = nullptr;  // the X connection, or none
    int fd_ = -1;
};

// Where the pointer is now, in pixels of the window, asked of the X server
// (SDL's global position is refreshed by a device's motion only, and misses
// a pointer another program warped); false where it cannot ask.
bool pointerInWindow(SDL_Window* window, int& x, int& y);

}  // namespace platform::sdl
