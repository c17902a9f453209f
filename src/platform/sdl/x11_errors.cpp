/*
 * Chains a filter into Xlib's process-wide error handling, dropping BadWindow from SendEvent and
 * forwarding other errors to the handler it replaced.
 */
#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform::sdl {

namespace {

int (*xlibHandler)(Display*, XErrorEvent*) = nullptr;
bool installed = false;

int handle(Display* display, XErrorEvent* error) {
    if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
    return xlibHandler ? xlibHandler(display, error) : 0;
}

}  // namespace

void letLateWakeupsPass() {
    // Installing twice would save handle itself as xlibHandler, and forwarding would recurse
    // without end.
    if (installed) return;
    installed = true;
    xlibHandler = XSetErrorHandler(handle);
}

}  // namespace platform::sdl
