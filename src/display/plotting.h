#pragma once
// What the drawing operations share: the mode's colours, the logical window
// and the rounding of coordinates to pixels.

#include <cstdint>

#include "display/display.h"

namespace display {

// The foreground a mode starts with and that colour -1 stands for.
int defaultColour(Mode m);
// A colour number as the mode can hold it: two bits, one bit, or four.
uint8_t modeColour(Mode m, int colour);
// Logical coordinates (the window, when on) to fractional pixels.
double pixelX(const Display& d, double x);
double pixelY(const Display& d, double y);
// Fractional pixels back to logical coordinates.
double logicalX(const Display& d, double x);
double logicalY(const Display& d, double y);
// The nearest pixel; far-off values are held to a range that cannot overflow.
int nearest(double v);
// The pixels between two logical corners given in any order, cut to the
// screen; empty when the rectangle lies off it.
struct PixelBox {
    int x1, y1, x2, y2;
    bool empty() const { return x1 > x2 || y1 > y2; }
};
PixelBox screenBox(const Display& d, double x1, double y1, double x2, double y2);
// A pixel in the mode's colour, or nothing outside the screen or in the text mode.
void plot(platform::Framebuffer& fb, int x, int y, uint8_t colour);
// A line between two pixels, both ends included.
void plotLine(platform::Framebuffer& fb, int x1, int y1, int x2, int y2, uint8_t colour);
// A line between two logical points in a colour (-1: the mode's foreground);
// the pen does not move.
void segment(Display& d, double x1, double y1, double x2, double y2, int colour);

}  // namespace display
