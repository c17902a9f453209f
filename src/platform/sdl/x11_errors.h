#pragma once
// On X11, SDL wakes its own event wait by sending an event to the window
// over a second connection to the server; it does so when the close button
// is pressed, say. When the server takes that event only after the window is
// gone, its answer (no such window) comes in as SDL closes that connection at
// the end, and Xlib's default error handler would then end the program with
// status 1, after a run that ended well. That one answer is let pass; every
// other error goes to Xlib's handler as before. Installed before SDL starts,
// so that SDL, which puts back at its end the handler it found, puts back
// this one.

namespace platform::sdl {

void letLateWakeupsPass();

}  // namespace platform::sdl
