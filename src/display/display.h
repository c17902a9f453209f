#pragma once
// The display and sound services every screen draws with: modes, text at rows
// and columns, numbers and patterns, points, lines, boxes, circles, paint,
// draw strings, images, tones, the clock, a pause, the once-a-second event
// and the keyboard read. Text positions count from 1; pixel positions from 0.

#include <functional>
#include <string>
#include <string_view>

#include "display/image.h"
#include "platform/host/host.h"
#include "platform/screen/framebuffer.h"

namespace display {

using platform::Mode;

// How a write ends: a line end, the cursor right after the text (";"), or the
// start of the next 14-column zone (",").
enum class End { Line, Stay, Zone };

enum class Put { Replace, Xor };

struct Display {
    explicit Display(platform::Host& host) : host(&host) {}
    platform::Host* host;

    // Text cursor and colours.
    int row = 1, col = 1;
    int fg = 7, bg = 0;
    // The graphics pen: the current point, and the draw-string colour, scale
    // (in quarters) and turn angle (degrees, counter-clockwise).
    double penX = 0, penY = 0;
    int drawColour = 3;
    double drawScale = 4;
    double drawAngle = 0;
    // A logical window over the screen (the 640 x 350 coordinates of the wide
    // mono mode): graphics coordinates are scaled into the screen's pixels.
    bool windowOn = false;
    double windowX1 = 0, windowY1 = 0, windowX2 = 0, windowY2 = 0;

    platform::Framebuffer& fb() { return host->screen(); }
};

// --- modes and text ----------------------------------------------------------
// Switching clears the screen; the text area is the whole screen, the
// function-key line is off. In the graphics modes text is drawn opaque, its
// cell background colour 0; colours take their mode's defaults.
void setMode(Display& d, Mode m);
// Clearing also sets the draw-string scale back to 4 and the turn angle to 0.
void clearScreen(Display& d);
void color(Display& d, int fg);
void color(Display& d, int fg, int bg);
// Logical coordinates (x1,y1)-(x2,y2) for the whole screen (draw strings keep
// to pixels); setMode ends it.
void window(Display& d, double x1, double y1, double x2, double y2);
void locate(Display& d, int row, int col);
void locateRow(Display& d, int row);
void locateCol(Display& d, int col);
// Writes wrap at the last column and scroll at the last row.
void print(Display& d, std::string_view text, End end = End::Line);
void printNumber(Display& d, float v, End end = End::Line);
void printUsing(Display& d, std::string_view pattern, float v, End end = End::Line);
void printUsing(Display& d, std::string_view pattern, std::string_view s, End end = End::Line);
// LOCATE then PRINT or PRINT USING: the screens write most texts at fixed places.
void printAt(Display& d, int row, int col, std::string_view text, End end = End::Line);
void printUsingAt(Display& d, int row, int col, std::string_view pattern, float v, End end = End::Line);
void printUsingAt(Display& d, int row, int col, std::string_view pattern, std::string_view s, End end = End::Line);

// --- graphics ------------------------------------------------------------------
// Coordinates may be fractions: they are rounded to the nearest pixel. A
// colour of -1 is the mode's foreground (3 in the 320 x 200 mode).
void pset(Display& d, double x, double y, int colour = -1);
int point(Display& d, int x, int y);  // colour number, -1 outside the screen
void line(Display& d, double x1, double y1, double x2, double y2, int colour = -1);
void box(Display& d, double x1, double y1, double x2, double y2, int colour = -1);
void fillBox(Display& d, double x1, double y1, double x2, double y2, int colour = -1);
// The vertical radius is the horizontal one times the aspect of the mode
// (5/6 at 320 x 200); arcs run counter-clockwise from start to end (radians).
void circle(Display& d, double cx, double cy, double r, int colour = -1);
void arc(Display& d, double cx, double cy, double r, int colour, double start, double end);
void paint(Display& d, double x, double y, int fill, int border);
void draw(Display& d, std::string_view commands);
Image getImage(Display& d, double x1, double y1, double x2, double y2);
void putImage(Display& d, double x, double y, const Image& image, Put mode = Put::Replace);

// --- sound, time and keys ------------------------------------------------------
void tone(Display& d, double hz, double ticks);
void beep(Display& d);
double clock(Display& d);  // seconds since midnight, in clock ticks
// Waits the seconds, ended early by a key press; that key is taken.
void pause(Display& d, double seconds);
// The once-a-second event runs `handler` while the guard lives; however the
// screen that set it is left (a return, the end of the run, a fatal error),
// the event is off after it, so it never runs against a screen that is gone.
class OnceASecond {
public:
    OnceASecond(Display& d, std::function<void()> handler);
    ~OnceASecond();
    OnceASecond(const OnceASecond&) = delete;
    OnceASecond& operator=(const OnceASecond&) = delete;

private:
    Display& d_;
};
// One key from the buffer without waiting: "" none, one character, or
// character 0 and the scan character for extended keys.
std::string inkey(Display& d);
// What inkey gives for Esc, Enter and Backspace.
inline constexpr const char* escKey = "\x1b";
inline constexpr const char* enterKey = "\r";
inline constexpr const char* backspaceKey = "\b";

}  // namespace display
