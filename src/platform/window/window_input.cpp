#include "platform/window/window_input.h"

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

void WindowInput::deliverButtons(Host& host) {
    if (pendingButtons_.empty() || host.buttonReads() == buttonsReadAt_) return;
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
    // Only a program that reads the mouse wants it held; in keys-only
    // control it stays free for the desktop.
    if (host.buttonReads() > 0 && !mouseHeld_) {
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
    // Over the panel the pointer is the panel's; the arrow on the screen
    // moves only with motion over the screen.
    if (!panelSide) deliverMotion(host, xrel, yrel);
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
