#pragma once
// How the process keeps its memory: the window's large pictures come and go
// with the screens and the panel, and what they freed goes back to the
// system at once instead of staying with the process.

namespace platform {

// Called once at the start, before anything large is allocated.
void returnFreedMemory();

}  // namespace platform
