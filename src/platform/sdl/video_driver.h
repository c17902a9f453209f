#pragma once
// Which of SDL's video drivers the window asks for, decided from the
// environment before SDL tries any: a driver that cannot reach its display
// complains on stderr before ours could say what to do.

namespace platform::sdl {

// The variables the choice reads; null for one that is not set.
struct DisplayEnvironment {
    const char* display = nullptr;         // DISPLAY
    const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
    const char* runtimeDir = nullptr;      // XDG_RUNTIME_DIR, where a Wayland socket lives
    const char* sdlDriver = nullptr;       // SDL_VIDEODRIVER, the user's own choice
};

DisplayEnvironment displayEnvironment();

enum class VideoDriver {
    UsersChoice,  // SDL_VIDEODRIVER names one: SDL takes it, whatever it shows
    X11,
    Wayland,
    None,  // no display to reach
};

// X11 where DISPLAY names a display; else Wayland where WAYLAND_DISPLAY does
// and XDG_RUNTIME_DIR is set; else none. An empty variable counts as unset.
VideoDriver videoDriverFor(const DisplayEnvironment& env);

}  // namespace platform::sdl
