#include <cctype>
#include <cmath>
#include <numbers>

#include "display/display.h"
#include "display/plotting.h"

namespace display {

namespace {

struct Reader {
    std::string_view s;
    size_t i = 0;

    void skipBlanks() {
        while (i < s.size() && (s[i] == ' ' || s[i] == ';')) ++i;
    }
    bool atEnd() {
        skipBlanks();
        return i >= s.size();
    }
    char letter() { return static_cast<char>(std::toupper(static_cast<unsigned char>(s[i++]))); }
    bool take(char c) {
        skipBlanks();
        if (i < s.size() && std::toupper(static_cast<unsigned char>(s[i])) == c) {
            ++i;
            return true;
        }
        return false;
    }
    // A number with an optional sign and fraction; `found` false when none.
    double number(bool& found, bool& signed_) {
        skipBlanks();
        size_t j = i;
        signed_ = j < s.size() && (s[j] == '+' || s[j] == '-');
        const bool negative = signed_ && s[j] == '-';
        if (signed_) ++j;
        while (j < s.size() && s[j] == ' ') ++j;
        double v = 0, place = 0;
        found = false;
        for (; j < s.size(); ++j) {
            const char c = s[j];
            if (c >= '0' && c <= '9') {
                found = true;
                if (place > 0) {
                    v += (c - '0') * place;
                    place /= 10;
                } else {
                    v = v * 10 + (c - '0');
                }
            } else if (c == '.' && place == 0) {
                place = 0.1;
            } else {
                break;
            }
        }
        if (found || signed_) i = j;
        return negative ? -v : v;
    }
    double number(double missing) {
        bool found, signed_;
        const double v = number(found, signed_);
        return found ? v : missing;
    }
};

struct Pen {
    Display& d;
    bool noDraw = false, andBack = false;

    // A step of the pen in units: scaled and turned.
    void moveBy(double dx, double dy) {
        const double s = d.drawScale / 4;
        const double t = d.drawAngle * std::numbers::pi / 180;
        const double c = std::cos(t), n = std::sin(t);
        // Counter-clockwise on a screen whose y runs downwards.
        moveTo(d.penX + s * (dx * c + dy * n), d.penY + s * (dy * c - dx * n));
    }
    void moveTo(double x, double y) {
        if (!noDraw) segment(d, d.penX, d.penY, x, y, d.drawColour);
        if (!andBack) {
            d.penX = x;
            d.penY = y;
        }
        noDraw = andBack = false;
    }
};

struct Direction {
    char letter;
    int dx, dy;
};
constexpr Direction directions[] = {
    {'U', 0, -1}, {'D', 0, 1}, {'L', -1, 0}, {'R', 1, 0}, {'E', 1, -1}, {'F', 1, 1}, {'G', -1, 1}, {'H', -1, -1},
};

}  // namespace

namespace {
void interpret(Display& d, std::string_view commands) {
    Reader r{commands};
    Pen pen{d};
    while (!r.atEnd()) {
        const char c = r.letter();
        bool handled = false;
        for (const Direction& dir : directions) {
            if (dir.letter != c) continue;
            const double n = r.number(1);
            pen.moveBy(dir.dx * n, dir.dy * n);
            handled = true;
        }
        if (handled) continue;
        switch (c) {
        case 'B': pen.noDraw = true; break;
        case 'N': pen.andBack = true; break;
        case 'M': {
            bool found, relative;
            const double x = r.number(found, relative);
            r.take(',');
            const double y = r.number(0);
            if (relative)
                pen.moveBy(x, y);
            else
                pen.moveTo(x, y);
            break;
        }
        case 'C': d.drawColour = static_cast<int>(r.number(d.drawColour)); break;
        case 'S': d.drawScale = r.number(4); break;
        case 'A': d.drawAngle = 90 * r.number(0); break;
        case 'T':
            if (r.take('A')) d.drawAngle = r.number(0);
            break;
        case 'P': {
            const int fill = static_cast<int>(r.number(d.drawColour));
            r.take(',');
            const int border = static_cast<int>(r.number(fill));
            const double x = d.penX, y = d.penY;
            paint(d, x, y, fill, border);
            break;
        }
        default: break;  // not a command: skipped
        }
    }
}
}  // namespace

// A logical window does not reach into draw strings: their moves are the
// screen's own pixels (the hand pointer of the mono robot screens is drawn
// that size and painted at a logical point inside it). The pen is still the
// current point of the other operations, so it is carried across.
void draw(Display& d, std::string_view commands) {
    if (!d.windowOn) {
        interpret(d, commands);
        return;
    }
    d.penX = pixelX(d, d.penX);
    d.penY = pixelY(d, d.penY);
    d.windowOn = false;
    interpret(d, commands);
    d.windowOn = true;
    d.penX = logicalX(d, d.penX);
    d.penY = logicalY(d, d.penY);
}

}  // namespace display
