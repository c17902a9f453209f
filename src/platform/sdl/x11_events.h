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

}  // namespace platform::sdl
