#include "platform/panel/arm_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "numbers/numbers.h"
#include "platform/panel/panel_canvas.h"

namespace platform::arm {

namespace {

constexpr double pi = 3.14159265358979323846;
double radians(double degrees) { return degrees * pi / 180; }

// Colours of the robot screens.
constexpr int black = 0, darkCyan = 3, brown = 6, frame = 7, darkGrey = 8, lightCyan = 11, red = 12, yellow = 14;

// Geometry: lengths in pixels, the side view's box, the shoulder's pivot.
constexpr double upperArm = 32, forearm = 29, hand = 8, jaw = 7;
constexpr int viewRight = 159, viewTop = 11, viewBottom = 102;
constexpr double pivotX = 60, pivotY = 80;
constexpr int floorY = 99;
constexpr double dialX = 202, baseDialY = 26, turnDialY = 72, dialRadius = 16;

struct Point {
    double x, y;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    Point operator*(double k) const { return {x * k, y * k}; }
};
// A direction at `degrees` from the horizontal, counter-clockwise (y grows downwards).
Point direction(double degrees) { return {std::cos(radians(degrees)), -std::sin(radians(degrees))}; }
Point normal(Point d) { return {-d.y, d.x}; }

// Drawing in picture coordinates: rectangles and text with the panel's own
// helpers, the limbs and dials here, clipped to a part of the picture.
struct Pen {
    Pen(RgbImage& image, int left, int top) : image(image), left(left), top(top) {
        for (int c = 0; c < 16; ++c) palette[c] = egaColour(c);
        clipTo(0, 0, pictureWidth - 1, pictureHeight - 1);
    }
    // Limbs and dials go to this part of the picture only (and the image).
    void clipTo(int x0, int y0, int x1, int y1) {
        clipX0 = std::max(x0, -left), clipY0 = std::max(y0, -top);
        clipX1 = std::min(x1, image.width - 1 - left), clipY1 = std::min(y1, image.height - 1 - top);
    }

    void plot(int x, int y, int colour) {
        if (x < clipX0 || x > clipX1 || y < clipY0 || y > clipY1) return;
        image.pixels[size_t(top + y) * size_t(image.width) + size_t(left + x)] = palette[colour];
    }
    // From (x0, y0) to (x1, y1), both included.
    void fill(int x0, int y0, int x1, int y1, int colour) {
        panel::fillRect(image, {left + x0, top + y0, x1 - x0 + 1, y1 - y0 + 1}, palette[colour]);
    }
    void box(int x0, int y0, int x1, int y1, int colour) {
        panel::frameRect(image, {left + x0, top + y0, x1 - x0 + 1, y1 - y0 + 1}, palette[colour]);
    }
    // Text in the 8 x 8 font; control characters as a dot.
    void text(int x, int y, std::string s, int colour) {
        for (char& ch : s)
            if (uint8_t(ch) < 32) ch = '.';
        panel::drawText(image, left + x, top + y, s, palette[colour], 8);
    }
    // The same, its last character ending just before `right`.
    void textRight(int right, int y, const std::string& s, int colour) {
        text(right - 8 * int(s.size()), y, s, colour);
    }
    // Every pixel whose centre lies within r of the segment a-b: a limb with round ends.
    void limb(Point a, Point b, double r, int colour) {
        const Point d = b - a;
        const double length2 = d.x * d.x + d.y * d.y;
        const int x0 = int(std::floor(std::min(a.x, b.x) - r)), x1 = int(std::ceil(std::max(a.x, b.x) + r));
        const int y0 = int(std::floor(std::min(a.y, b.y) - r)), y1 = int(std::ceil(std::max(a.y, b.y) + r));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Point p = Point{x + 0.5, y + 0.5} - a;
                const double t = length2 > 0 ? std::clamp((p.x * d.x + p.y * d.y) / length2, 0.0, 1.0) : 0;
                const Point q = p - d * t;
                if (q.x * q.x + q.y * q.y <= r * r) plot(x, y, colour);
            }
        }
    }
    void disc(Point c, double r, int colour) { limb(c, c, r, colour); }
    // The pixels whose centre lies within half a pixel of the circle.
    void ring(Point c, double r, int colour) {
        const double inner = (r - 0.5) * (r - 0.5), outer = (r + 0.5) * (r + 0.5);
        for (int y = int(c.y - r - 1); y <= int(c.y + r + 1); ++y) {
            for (int x = int(c.x - r - 1); x <= int(c.x + r + 1); ++x) {
                const double dx = x + 0.5 - c.x, dy = y + 0.5 - c.y, d2 = dx * dx + dy * dy;
                if (d2 > inner && d2 < outer) plot(x, y, colour);
            }
        }
    }

    RgbImage& image;
    int left, top;
    int clipX0, clipY0, clipX1, clipY1;
    uint32_t palette[16];
};

std::string cut(std::string s, size_t width) { return s.size() > width ? s.substr(0, width) : s; }

void drawSideView(Pen& pen, const Angles& a, float gripper) {
    pen.box(0, viewTop, viewRight, viewBottom, frame);
    pen.clipTo(1, viewTop + 1, viewRight - 1, viewBottom - 1);
    pen.fill(1, floorY, viewRight - 1, floorY, brown);
    pen.fill(int(pivotX) - 10, int(pivotY), int(pivotX) + 10, floorY - 1, darkGrey);
    pen.fill(int(pivotX) - 18, floorY - 4, int(pivotX) + 18, floorY - 1, frame);

    const Point shoulder{pivotX, pivotY};
    const Point elbow = shoulder + direction(a.shoulder) * upperArm;
    const Point wrist = elbow + direction(a.forearm) * forearm;
    const Point along = direction(a.hand);
    const Point grip = wrist + along * hand;
    pen.limb(shoulder, elbow, 4.5, yellow);
    pen.limb(elbow, wrist, 3.5, yellow);
    pen.limb(wrist, grip, 2.5, yellow);

    // The jaws open across the hand; turned about the forearm they are seen
    // nearer together, edge on at a quarter turn.
    const Point across = normal(along);
    const double spread = (2 + 6 * gripper) * std::fabs(std::cos(radians(a.wristTurn))) + 1;
    pen.limb(grip - across * (spread + 1), grip + across * (spread + 1), 1.5, lightCyan);
    for (double side : {-1.0, 1.0}) {
        const Point root = grip + across * (side * spread);
        const Point tip = root + along * jaw;
        pen.limb(root, tip, 1.2, lightCyan);
        pen.limb(tip, tip - across * (side * 2), 1.2, lightCyan);
    }

    for (Point joint : {shoulder, elbow}) {
        pen.disc(joint, 4, frame);
        pen.disc(joint, 1.5, darkGrey);
    }
    pen.disc(wrist, 3, frame);
    pen.clipTo(0, 0, pictureWidth - 1, pictureHeight - 1);
}

// Seen from above, straight ahead at the top; the marks are the stops.
void drawBaseDial(Pen& pen, double base) {
    const Point c{dialX, baseDialY};
    pen.ring(c, dialRadius, frame);
    pen.limb(c + Point{0, -dialRadius}, c + Point{0, -dialRadius + 3}, 0.6, frame);
    pen.limb(c + Point{-dialRadius, 0}, c + Point{-dialRadius + 3, 0}, 0.6, darkGrey);
    pen.limb(c + Point{dialRadius, 0}, c + Point{dialRadius - 3, 0}, 0.6, darkGrey);
    pen.limb(c, c + Point{std::sin(radians(base)), -std::cos(radians(base))} * (dialRadius - 3), 2.5, yellow);
    pen.disc(c, 3.5, darkGrey);
    pen.text(int(dialX) - 20, int(baseDialY) + 20, "BASIS", lightCyan);
}

// Seen along the forearm: the two jaws, open up and down when not turned.
void drawTurnDial(Pen& pen, double turn, float gripper) {
    const Point c{dialX, turnDialY};
    pen.ring(c, dialRadius, frame);
    const Point axis{std::sin(radians(turn)), -std::cos(radians(turn))};
    const Point across = normal(axis);
    for (double side : {-1.0, 1.0}) {
        const Point centre = c + axis * (side * (4 + 7 * gripper));
        pen.limb(centre - across * 4, centre + across * 4, 1.5, lightCyan);
    }
    pen.disc(c, 3, yellow);
    pen.text(int(dialX) - 32, int(turnDialY) + 20, "GEWRICHT", lightCyan);
}

// Two columns of four rows with room between them: the five counters as the
// teach screen shows them, the gripper and the speed, the values flush right
// so that a long count stays clear of the names. The last line the arm could
// not read shows over the top of the side view.
void drawNumbers(Pen& pen, const ArmState& s) {
    static constexpr const char* names[motorCount] = {"BASIS", "SCHOUDER", "ELLEBOOG", "POLS", "GEWRICHT"};
    constexpr int top = viewBottom + 5, rowHeight = 11, column = 124, valueEnd = 116;
    for (int i = 0; i < motorCount + 2; ++i) {
        const int x = i < 4 ? 0 : column, y = top + rowHeight * (i % 4);
        std::string value;
        if (i < motorCount) {
            pen.text(x, y, names[i], lightCyan);
            value = counterText(s.pose.motors[size_t(i)]);
        } else if (i == motorCount) {
            pen.text(x, y, "GRIJPER", lightCyan);
            value = s.pose.gripper >= 0.5f ? " OPEN" : "DICHT";
        } else {
            pen.text(x, y, "SNELHEID", lightCyan);
            value = numbers::formatNumber("####", s.speed);
        }
        pen.textRight(x + valueEnd, y, cut(value, 6), darkCyan);
    }
    if (s.unreadCount > 0) {
        constexpr size_t columns = (viewRight - 3) / 8;
        pen.fill(1, viewTop + 1, viewRight - 1, viewTop + 30, black);
        pen.text(3, viewTop + 3, "ONLEESBAAR:", red);
        pen.text(3, viewTop + 12, cut(s.unread, columns), red);
        pen.text(3, viewTop + 21, cut(s.unreadReason, columns), red);
    }
}

}  // namespace

std::string counterText(float steps) {
    const std::string text = numbers::formatNumber("+####", steps);
    if (text.front() != '%') return text;
    const char sign = steps < 0 ? '-' : '+';
    const double size = std::fabs(double(steps));
    if (std::round(size) <= 99999) return sign + std::to_string(std::llround(size));
    auto written = [&](int decimals) {
        int power = int(std::floor(std::log10(size)));
        const double unit = std::pow(10.0, decimals);
        double leading = std::round(size / std::pow(10.0, power) * unit) / unit;
        if (leading >= 10) {
            leading /= 10;
            ++power;
        }
        char out[16];
        std::snprintf(out, sizeof out, "%c%.*fE%d", sign, decimals, leading, power);
        return std::string(out);
    };
    // One decimal while the power has one digit, none after that.
    const std::string tenths = written(1);
    return tenths.size() <= 6 ? tenths : written(0);
}

Angles anglesOf(const Pose& pose) {
    const auto& m = pose.motors;
    const double bend = std::clamp(double(m[3] - m[4]) / 2, -1800.0, 1800.0);
    const double turn = std::clamp(double(m[3] + m[4]) / 2, -1800.0, 1800.0);
    Angles a{};
    a.base = 0.09 * std::clamp(double(m[0]), -1000.0, 1000.0);
    a.shoulder = 60 + 0.1 * std::clamp(double(m[1]), -600.0, 600.0);
    a.forearm = a.shoulder - 90 + 0.12 * std::clamp(double(m[2]), -600.0, 600.0);
    a.hand = a.forearm + 0.05 * bend;
    a.wristTurn = 0.1 * turn;
    return a;
}

void drawArm(RgbImage& image, int left, int top, const ArmState& state) {
    Pen pen(image, left, top);
    pen.fill(0, 0, pictureWidth - 1, pictureHeight - 1, black);
    pen.text(0, 0, "ROBOTARM", yellow);
    const std::string status = state.moving ? "BEWEEGT" : "STIL";
    pen.textRight(pictureWidth, 0, status, state.moving ? red : frame);
    const Angles a = anglesOf(state.pose);
    drawSideView(pen, a, state.pose.gripper);
    drawBaseDial(pen, a.base);
    drawTurnDial(pen, a.wristTurn, state.pose.gripper);
    drawNumbers(pen, state);
}

}  // namespace platform::arm
