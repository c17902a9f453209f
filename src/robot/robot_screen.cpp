/*
 * Sets up the robot screens and moves their hand pointer. The wide mode is selected first, then
 * the images are cut from a drawing made on that screen, and after that the hand can be shown. It
 * is drawn with xor, so pointer.prevX and prevY must always tell where it now stands.
 */
#include "robot/robot_screen.h"

#include <algorithm>

#include "ui/world.h"

namespace {
// The hand image is 24 by 26 pixels, so at 610, 320 it still fits within 640 x 350.
constexpr float handMaxX = 610, handMaxY = 320;
}  // namespace

void selectRobotScreen(World& w) {
    // The window always gives the wide colour mode, so the two-colour
    // fallback of the PC's lesser displays is never needed.
    display::setMode(w.display, display::Mode::Wide);
    display::clearScreen(w.display);
    display::color(w.display, robot_colour::title);
}

void makeRobotImages(World& w) {
    display::Display& d = w.display;
    RobotImages& im = w.robotImages;
    display::color(d, robot_colour::title);
    // The outline's C14 and the border colour of the two paints must be the same, or the fill
    // would not stop at the outline.
    display::draw(d, "C14BM10,10M+6,+20M+15,-7M10,10bm20,27m+7,+7m+6,-3m-7,-7");
    display::paint(d, 12, 14, robot_colour::highlight, robot_colour::title);
    display::paint(d, 22, 28, robot_colour::highlight, robot_colour::title);
    display::fillBox(d, 100, 100, 184, 122, robot_colour::highlight);
    // The three blocks are cut from one filled rectangle and differ only in size.
    im.jointHighlight = display::getImage(d, 100, 100, 126, 122);
    im.choiceMark = display::getImage(d, 100, 100, 170, 110);
    im.teachHighlight = display::getImage(d, 100, 100, 184, 122);
    im.handPointer = display::getImage(d, 10, 10, 33, 35);
    display::clearScreen(d);
}

void xorHand(World& w, float x, float y) {
    display::putImage(w.display, x, y, w.robotImages.handPointer, display::Put::Xor);
}

bool moveHand(World& w) {
    PointerState& p = w.pointer;
    p.x = std::clamp(p.x + p.dx, 0.0f, handMaxX);
    p.y = std::clamp(p.y + p.dy, 0.0f, handMaxY);
    // Without motion nothing is drawn, which spares the hand a needless flicker.
    if (p.x == p.prevX && p.y == p.prevY) return false;
    xorHand(w, p.prevX, p.prevY);
    xorHand(w, p.x, p.y);
    p.prevX = p.x;
    p.prevY = p.y;
    return true;
}
