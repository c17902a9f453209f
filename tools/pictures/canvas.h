#pragma once
// The off-screen 320 x 200 screen the pictures are drawn on, and the small
// drawing aids they share: letters at any pixel, labelled buttons, and points
// on a meter scale found with the same turned draw strings the needles use.

#include <string>
#include <string_view>

#include "display/display.h"

namespace pictures {

// A host without a window: a virtual clock that only moves when asked, no
// input, nothing shown. Drawing on it is deterministic.
struct QuietBackend : platform::Backend {
    double t = 0;
    double now() override { return t; }
    double startOfDay() override { return 0; }
    void service(platform::Host&) override {}
    void present(const platform::Framebuffer&) override {}
    void idle(platform::Host&, double until) override { t = until > t ? until : t; }
    void startTone(double, double) override {}
    void elapse(platform::Host&, double seconds) override { t += seconds; }
};

struct Canvas {
    QuietBackend backend;
    platform::Host host{backend};
    display::Display d{host};
    Canvas();
};

// Clears the graphics screen for the next picture.
void freshScreen(display::Display& d);

// Text in the 8 x 8 font with its top-left cell corner at (x, y); only the
// glyph's own pixels are set, so the background shows through.
void letters(display::Display& d, int x, int y, std::string_view text, int colour);
// Text centred on x (the glyphs' inked width is 8 n - 1 pixels).
void lettersCentred(display::Display& d, int cx, int y, std::string_view text, int colour);
// Text at a text cell of the 40 x 25 grid (row, column from 1), still
// transparent: the picture's text lines up with what the screens write.
void lettersAt(display::Display& d, int row, int col, std::string_view text, int colour);

struct Rect {
    int x1, y1, x2, y2;  // inclusive corners
};

// A push button: a filled face in colour 1 with its label in colour 0,
// centred; the face covers the rectangle exactly.
void button(display::Display& d, Rect r, std::string_view label);

// The point at `radius` pixels from (cx, cy) along a needle turned `degrees`
// counter-clockwise from straight up, as a turned draw string puts it.
struct Point {
    double x, y;
};
Point needlePoint(display::Display& d, int cx, int cy, double degrees, double radius);

}  // namespace pictures
