#include "platform/window/window_input.h"

#include <algorithm>
#include <cmath>

#include "platform/host/host.h"
#include "platform/window/panel_host.h"

namespace platform {

void WindowInput::queueButtons(Host& host, int buttons) {
    if (buttons == lastButtons_) return;
    lastButtons_ = buttons;
    if (pendingButtons_.size() >= maxPendingButtons) pendingButtons_.pop_front();
    pendingButtons_.push_back(buttons);
    deliverButtons(host);
}

// A press that comes with the motion to its place waits until the program
// read the motion (a few reads of the buttons at most, for a screen that
// reads no motion), so that it acts where the mouse pressed.
void WindowInput::deliverButtons(Host& host) {
    if (pendingButtons_.empty() || host.buttonReads() == buttonsReadAt_) return;
    if (motionUnread(host) && host.buttonReads() - sentAtButtonRead_ < 3) return;
    host.setButtons(pendingButtons_.front());
    pendingButtons_.pop_front();
    buttonsReadAt_ = host.buttonReads();
}

// A button pressed over the panel does not make the window hold the mouse.
void WindowInput::press(Host& host, int bit, int x, int y) {
    if (!mouseHeld_ && panel_.over(pointer_.layout(), x, y)) {
        panel_.press(bit, x, y, pointer_.layout());
        return;
    }
    if (following()) follow(host, x, y);
    // Only a program that reads the mouse wants it held; in keys-only
    // control it stays free for the desktop.
    if (capture_ && host.buttonReads() > 0 && !mouseHeld_) {
        holdMouse(true);
        hand_.start(x, y, pointer_.layout().screen);
    }
    if (bit) queueButtons(host, lastButtons_ | bit);
}

void WindowInput::release(Host& host, int bit) {
    if (panel_.release(bit)) return;
    if (bit) queueButtons(host, lastButtons_ & ~bit);
}

void WindowInput::motion(Host& host, int x, int y, int xrel, int yrel) {
    if (panel_.slide(x, pointer_.layout())) return;
    if (mouseHeld_) {
        deliverMotion(host, xrel, yrel);
        const WindowLayout& layout = pointer_.layout();
        if (panel_.shown() && hand_.move(xrel, yrel, layout.screen, layout.panel)) {
            // Pushed on past the screen's edge: the hand goes to the panel.
            holdMouse(false);
            pointer_.warpPointer(int(hand_.x), int(hand_.y));
            showHostArrow(true);
        }
        return;
    }
    const bool panelSide = panel_.over(pointer_.layout(), x, y);
    showHostArrow(panelSide);
    overScreen_ = !panelSide;
    if (following()) {
        // The motion a warp makes (to where it could take the pointer) is
        // no move of the hand: the arrow stays where the screen put it.
        const bool moved = !afterWarp_ && (x != mouseX_ || y != mouseY_);
        afterWarp_ = false;
        mouseX_ = x;
        mouseY_ = y;
        if (moved) follow(host, x, y);
        return;
    }
    // Over the panel the pointer is the panel's; the arrow on the screen
    // moves only with motion over the screen.
    if (!panelSide) deliverMotion(host, xrel, yrel);
}

void WindowInput::leftAt(Host& host, int x, int y) {
    showHostArrow(false);
    overScreen_ = false;
    if (following()) follow(host, x, y);
}

bool WindowInput::following() const { return !capture_ && !mouseHeld_ && arrow_ && *arrow_; }

bool WindowInput::motionUnread(const Host& host) const {
    return host.motionReads() == sentAtMotionRead_ && (sentX_ != 0 || sentY_ != 0);
}

void WindowInput::follow(Host& host, int x, int y) {
    const Framebuffer& fb = host.screen();
    const Viewport view = pointer_.screenView(fb.width);
    if (view.w <= 0 || view.h <= 0) return;
    const int tx = std::clamp(int(std::floor(double(x - view.x) * fb.width / view.w)), 0, fb.width - 1);
    const int ty = std::clamp(int(std::floor(double(y - view.y) * fb.height / view.h)), 0, fb.height - 1);
    if (!motionUnread(host)) sentX_ = sentY_ = 0;
    const auto [ax, ay] = (*arrow_)();
    const int dx = tx - int(std::lround(ax)) - sentX_, dy = ty - int(std::lround(ay)) - sentY_;
    if (dx == 0 && dy == 0) return;
    host.addMotion(dx, dy);
    sentX_ += dx;
    sentY_ += dy;
    sentAtMotionRead_ = host.motionReads();
    sentAtButtonRead_ = host.buttonReads();
    movedSinceSeen_ = true;
}

void WindowInput::followScreen(Host& host) {
    if (!following()) return;
    const auto [ax, ay] = (*arrow_)();
    if (ax == seenX_ && ay == seenY_) {
        // motion read that left the arrow where it was: it stands at a limit
        if (!motionUnread(host)) movedSinceSeen_ = false;
        return;
    }
    const bool moved = movedSinceSeen_;
    const bool first = seenX_ < 0;
    seenX_ = ax;
    seenY_ = ay;
    movedSinceSeen_ = false;
    if (moved || first || !overScreen_) return;
    const Framebuffer& fb = host.screen();
    const Viewport view = pointer_.screenView(fb.width);
    if (view.w <= 0 || view.h <= 0) return;
    // the middle of the arrow's tip pixel: the mouse's place there gives back
    // this very pixel, so the warp moves the arrow no further
    mouseX_ = view.x + int((ax + 0.5) * view.w / fb.width);
    mouseY_ = view.y + int((ay + 0.5) * view.h / fb.height);
    afterWarp_ = true;
    pointer_.warpPointer(mouseX_, mouseY_);
}

void WindowInput::deliverMotion(Host& host, int xrel, int yrel) {
    const Framebuffer& fb = host.screen();
    const Viewport view = pointer_.screenView(fb.width);
    if (view.w <= 0 || view.h <= 0) return;
    int dx, dy;
    motion_.convert(xrel, yrel, fb.width, fb.height, view, dx, dy);
    if (dx || dy) host.addMotion(dx, dy);
}

void WindowInput::wheel(int x, int y, int steps) {
    if (mouseHeld_) return;
    panel_.wheel(x, y, steps, pointer_.layout());
}

void WindowInput::focusLost(Host& host) {
    queueButtons(host, 0);
    holdMouse(false);
    panel_.letGo();
}

void WindowInput::showHostArrow(bool show) {
    if (show == hostArrow_) return;
    hostArrow_ = show;
    pointer_.showHostArrow(show);
}

// The mouse driver's motion counts know no edge, but a free host pointer
// stops at the edge of the screen or leaves the window, and the arrow with
// it, short of the far side. Held, the mouse gives motion whatever the host
// pointer could do, so the arrow reaches the whole screen.
void WindowInput::holdMouse(bool hold) {
    if (hold == mouseHeld_) return;
    if (!pointer_.holdPointer(hold) && hold) return;
    mouseHeld_ = hold;
    if (hold) hostArrow_ = false;
    pointer_.pointerHeldChanged();
}

}  // namespace platform
