// The blink of text screens as a window shows it: both window backends
// redraw only when the phase changes something the user sees.
#pragma once

#include <cmath>

#include "platform/screen/framebuffer.h"

namespace platform {

constexpr double blinkHalfPeriod = 0.27;  // seconds

// A text screen with a blinking character that shows: only then does the
// blink phase change what the user sees.
bool blinkShows(const Framebuffer& fb);

// Whether blinking characters show at `t` seconds.
inline bool blinkVisible(double t) { return (long(std::floor(t / blinkHalfPeriod)) & 1) == 0; }
// The first time after `t` at which that changes.
inline double nextBlinkChange(double t) { return (std::floor(t / blinkHalfPeriod) + 1) * blinkHalfPeriod; }

}  // namespace platform
