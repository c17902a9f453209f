/*
 * Gets the X11 display and window behind an SDL window and asks the server for the pointer;
 * XQueryPointer also answers False when the pointer is on another screen.
 */
#include "platform/sdl/x11_events.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform::sdl {

bool pointerInWindow(SDL_Window* window, int& x, int& y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Window root, child;
    int rootX, rootY;
    unsigned buttons;
    return XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &x, &y,
                         &buttons) == True;
}

}  // namespace platform::sdl
