/*
 * Checks which video driver is picked from four environment variables, using a table of settings
 * and expected answers. A non-empty SDL_VIDEODRIVER wins over the rest, then a display for X11,
 * then Wayland, which needs both its display name and the runtime folder. An empty variable counts
 * the same as an unset one.
 */
#include <gtest/gtest.h>

#include "platform/sdl/video_driver.h"

namespace {

using platform::sdl::DisplayEnvironment;
using platform::sdl::VideoDriver;
using platform::sdl::videoDriverFor;

TEST(VideoDriver, ChosenFromTheEnvironmentBeforeSdlTriesAny) {
    struct Case {
        DisplayEnvironment env;  // DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR, SDL_VIDEODRIVER
        VideoDriver want;
    };
    const Case cases[] = {
        {{":0", nullptr, nullptr, nullptr}, VideoDriver::X11},
        {{":0", "wayland-0", "/run/user/1000", nullptr}, VideoDriver::X11},  // XWayland too: X11 first
        {{nullptr, "wayland-0", "/run/user/1000", nullptr}, VideoDriver::Wayland},
        {{nullptr, "wayland-0", nullptr, nullptr}, VideoDriver::None},  // its socket cannot be found
        {{nullptr, "wayland-0", "", nullptr}, VideoDriver::None},
        {{"", "", nullptr, nullptr}, VideoDriver::None},
        {{nullptr, nullptr, "/run/user/1000", nullptr}, VideoDriver::None},
        {{nullptr, nullptr, nullptr, "dummy"}, VideoDriver::UsersChoice},
        {{":0", nullptr, nullptr, "wayland"}, VideoDriver::UsersChoice},
        {{":0", nullptr, nullptr, ""}, VideoDriver::X11},
    };
    for (const Case& c : cases) {
        // The trace names the failing row by its settings. A dash stands for an unset variable,
        // which keeps it apart from an empty one and avoids streaming a null pointer.
        SCOPED_TRACE(testing::Message() << (c.env.display ? c.env.display : "-") << " "
                                        << (c.env.waylandDisplay ? c.env.waylandDisplay : "-") << " "
                                        << (c.env.runtimeDir ? c.env.runtimeDir : "-") << " "
                                        << (c.env.sdlDriver ? c.env.sdlDriver : "-"));
        EXPECT_EQ(videoDriverFor(c.env), c.want);
    }
}

}  // namespace
