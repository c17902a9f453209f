/*
 * Reads the display variables in one function and chooses the driver in another, so the choice
 * depends on nothing but its argument.
 */
#include "platform/sdl/video_driver.h"

#include <cstdlib>

namespace platform::sdl {

namespace {
bool set(const char* value) { return value && *value; }
}  // namespace

DisplayEnvironment displayEnvironment() {
    // These pointers belong to the environment and are not copied.
    return {std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"),
            std::getenv("SDL_VIDEODRIVER")};
}

VideoDriver videoDriverFor(const DisplayEnvironment& env) {
    if (set(env.sdlDriver)) return VideoDriver::UsersChoice;
    if (set(env.display)) return VideoDriver::X11;
    if (set(env.waylandDisplay) && set(env.runtimeDir)) return VideoDriver::Wayland;
    return VideoDriver::None;
}

}  // namespace platform::sdl
