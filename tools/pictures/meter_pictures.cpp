// The two dial meters of the direct-control screen and the bar meter of the
// simulation. The dial scales are laid out with the same turned draw strings
// the needles are drawn with, so a needle points at the value it stands for.

#include <cmath>
#include <string>

#include "canvas.h"
#include "pictures.h"

namespace pictures {

namespace {

struct Dial {
    int cx, cy;                             // the needle's pivot
    double arcRadius;                       // scale line; ticks run outwards from it
    double minorTick, halfTick, wholeTick;  // tick lengths
    double labelRadius;
    double (*angle)(double volts);  // needle angle in degrees
};

// The analog values are shown as volts: value / 100.
double inputAngle(double volts) { return (126.0 - volts * 100.0) / 2.4; }
double outputAngle(double volts) { return 125.0 - volts * 100.0; }

// Scale from 0 volts to `endVolts`: a tick every 0.1 volt, longer ones at the
// half and whole volts, and the whole volts numbered.
void scale(display::Display& d, const Dial& dial, double endVolts) {
    Point last{};
    const int steps = int(std::lround(endVolts * 50));  // arc points every 0.02 volt
    for (int i = 0; i <= steps; ++i) {
        const Point p = needlePoint(d, dial.cx, dial.cy, dial.angle(i / 50.0), dial.arcRadius);
        if (i > 0) display::line(d, last.x, last.y, p.x, p.y, 1);
        last = p;
    }
    for (int tenths = 0; tenths <= int(std::lround(endVolts * 10)); ++tenths) {
        const double a = dial.angle(tenths / 10.0);
        const bool whole = tenths % 10 == 0, half = tenths % 5 == 0;
        const double length = whole ? dial.wholeTick : half ? dial.halfTick : dial.minorTick;
        const Point from = needlePoint(d, dial.cx, dial.cy, a, dial.arcRadius);
        const Point to = needlePoint(d, dial.cx, dial.cy, a, dial.arcRadius + length);
        display::line(d, from.x, from.y, to.x, to.y, half ? 3 : 1);
        if (tenths % 10 == 0) {
            const Point at = needlePoint(d, dial.cx, dial.cy, a, dial.labelRadius);
            lettersCentred(d, int(std::lround(at.x)), int(std::lround(at.y)) - 4, std::to_string(tenths / 10), 3);
        }
    }
}

void housing(display::Display& d, int x1, int y1, int x2, int y2) {
    display::box(d, x1, y1, x2, y2, 3);
    display::box(d, x1 + 2, y1 + 2, x2 - 2, y2 - 2, 1);
}

void hub(display::Display& d, int cx, int cy, int r) {
    display::circle(d, cx, cy, r, 3);
    display::paint(d, cx, cy, 3, 3);
}

}  // namespace

display::Image analogInMeter(display::Display& d) {
    freshScreen(d);
    housing(d, 0, 0, 131, 103);
    // Needle from 15 to 50 pixels out: the face inside radius 51 stays clear,
    // since the needle is wiped by drawing it again in black.
    const Dial dial{65, 75, 52, 3, 5, 9, 68, inputAngle};
    scale(d, dial, 2.55);
    hub(d, 65, 75, 6);
    lettersCentred(d, 66, 84, "VOLT", 3);
    lettersCentred(d, 66, 93, "ANALOOG IN", 2);
    return display::getImage(d, 0, 0, 131, 104);
}

display::Image analogOutMeter(display::Display& d) {
    freshScreen(d);
    housing(d, 0, 105, 131, 199);
    // A short needle, 3 pixels back and 18 out, over 250 degrees.
    const Dial dial{65, 150, 22, 2, 3, 6, 37, outputAngle};
    scale(d, dial, 2.5);
    lettersCentred(d, 66, 176, "VOLT", 3);
    lettersCentred(d, 66, 187, "ANALOOG UIT", 2);
    return display::getImage(d, 0, 105, 131, 199);
}

display::Image barMeter(display::Display& d) {
    // Put at (248,0) and with xor at (248,60) over a white frame two pixels
    // wide with black inside; the white outer ring and black inner ring show
    // as a white ring in both places.
    constexpr int x0 = 248;
    freshScreen(d);
    display::box(d, x0, 0, x0 + 70, 45, 3);
    lettersCentred(d, x0 + 35, 5, "VOLT", 3);
    // The bar runs from x 258 over y 23-28: value / 5 pixels, 0 to 2.55 volts.
    for (int tenths = 0; tenths <= 25; ++tenths) {
        const int x = 258 + tenths * 2;
        const bool major = tenths % 5 == 0;
        display::line(d, x, major ? 16 : 19, x, 20, major ? 3 : 1);
    }
    display::box(d, 257, 22, 311, 29, 1);  // clear of the column the shrinking input bar wipes
    for (int volts = 0; volts <= 2; ++volts) lettersCentred(d, 258 + 20 * volts, 33, std::to_string(volts), 3);
    return display::getImage(d, x0, 0, x0 + 70, 45);
}

}  // namespace pictures
