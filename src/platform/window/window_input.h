#pragma once
// The mouse in a window, as the program's mouse driver gets it. Each button
// state is seen by at least one read of the program before the next one
// replaces it. The program's arrow follows the mouse: the motion counts are
// those that take it from where the program has it to where the mouse is
// over the screen (or to the screen's edge nearest the mouse), so that every
// screen keeps its own limits; where a screen puts the arrow itself, the host
// pointer is taken there. In the capture mode instead, a click on the screen
// of a program that reads the mouse makes the window hold it: the host
// pointer then stays put and the motion counts reach the whole screen.
// A button pressed over the card panel is the panel's. The window backend
// feeds it its events in window pixels and does for it what only the window
// system can (WindowPointer); it knows nothing of the window system itself.

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "platform/screen/presentation.h"

namespace platform {

class Host;
class PanelHost;

// What only the window system can do with the pointer, and where the window
// shows things.
struct WindowPointer {
    virtual ~WindowPointer() = default;
    // The pointer held (relative motion) or free; false when holding it was refused.
    virtual bool holdPointer(bool hold) = 0;
    virtual void warpPointer(int x, int y) = 0;
    virtual void showHostArrow(bool show) = 0;
    // The pointer was held or let go (the title says which).
    virtual void pointerHeldChanged() = 0;
    // Where screen and panel are shown now.
    virtual const WindowLayout& layout() const = 0;
    // Where a mode `modeWidth` wide is shown, also before the window was first drawn.
    virtual Viewport screenView(int modeWidth) const = 0;
};

class WindowInput {
public:
    WindowInput(WindowPointer& pointer, PanelHost& panel, bool capture = false)
        : pointer_(pointer), panel_(panel), capture_(capture) {}

    // Button 1 is the left, 2 the right; 0 one the program does not know.
    void press(Host& host, int bit, int x, int y);
    void release(Host& host, int bit);
    // Motion to (x, y), by (xrel, yrel), in window pixels.
    void motion(Host& host, int x, int y, int xrel, int yrel);
    void wheel(int x, int y, int steps);
    // The window lost the focus: every button up, the mouse let go.
    void focusLost(Host& host);
    // The pointer left the window (at (x, y), in window pixels: the arrow
    // stops at the screen's edge there).
    void leftAt(Host& host, int x, int y);
    // The arrow follows the mouse from now on, asking `arrow` where the
    // program has it (in the mode's pixels; the function must outlive this).
    void followWith(const std::function<std::pair<double, double>()>* arrow) { arrow_ = arrow; }
    // Hands a button state that waits to the program once it read the last,
    // and once the arrow went where the mouse pressed it.
    void deliverButtons(Host& host);
    // At every turn of the window: a screen that put the arrow somewhere
    // itself (or the keys moved it) takes the host pointer there while that
    // is over the screen.
    void followScreen(Host& host);

    void holdMouse(bool hold);
    bool mouseHeld() const { return mouseHeld_; }
    void showHostArrow(bool show);

private:
    static constexpr size_t maxPendingButtons = 16;

    void queueButtons(Host& host, int buttons);
    void deliverMotion(Host& host, int xrel, int yrel);
    bool following() const;
    // Gives the motion that takes the arrow to (x, y) in window pixels, held
    // to the screen.
    void follow(Host& host, int x, int y);
    // Motion given that the program has not read yet.
    bool motionUnread(const Host& host) const;

    WindowPointer& pointer_;
    PanelHost& panel_;
    const bool capture_;
    int lastButtons_ = 0;
    bool mouseHeld_ = false;
    bool hostArrow_ = false;
    HeldHand hand_;
    std::deque<int> pendingButtons_;
    uint64_t buttonsReadAt_ = ~uint64_t(0);
    MotionScaler motion_;

    const std::function<std::pair<double, double>()>* arrow_ = nullptr;
    // Following: the motion given since the program last read it, and the
    // reads when it was given.
    int sentX_ = 0, sentY_ = 0;
    uint64_t sentAtMotionRead_ = ~uint64_t(0), sentAtButtonRead_ = 0;
    // Where the arrow was last seen, and whether motion was given since.
    double seenX_ = -1, seenY_ = -1;
    bool movedSinceSeen_ = false;
    bool overScreen_ = false;        // the host pointer was last over the screen
    int mouseX_ = -1, mouseY_ = -1;  // where the last motion left it, in window pixels
    bool afterWarp_ = false;         // it was just taken to the arrow
};

}  // namespace platform
