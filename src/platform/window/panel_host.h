#pragma once
// The card panel as a window hosts it: whether it is shown, when its picture
// is drawn again and which blocks of it changed, and the pupil's hand on its
// controls, in window pixels. It knows nothing of the window system, so that
// every window backend hosts the panel alike.

#include <any>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/panel/device_view.h"
#include "platform/panel/panel_source.h"
#include "platform/screen/presentation.h"

namespace platform {

class PanelHost {
public:
    // The panel is drawn again at most this often.
    static constexpr double framePeriod = 1.0 / 60.0;

    explicit PanelHost(bool shown) : shown_(shown) {}

    // The devices the panel shows from now on (the view must outlive it).
    void show(const DeviceView& view) { source_ = panel::panelSource(view); }
    // There is a panel to show: the window was shown devices.
    bool available() const { return source_.has_value(); }
    bool shown() const { return shown_; }
    // Shows or hides the panel; a hand on its controls lets go.
    void setShown(bool shown);
    // Its width in the monitor's pixels, 0 while it is hidden.
    int width() const { return shown_ ? panel::width : 0; }

    // Whether (x, y), in window pixels, lies on the panel as `layout` shows it.
    bool over(const WindowLayout& layout, int x, int y) const;
    // A button (1 left, 2 right) pressed over the panel is the panel's until
    // it is let go; the left one works the control under it.
    void press(int bit, int x, int y, const WindowLayout& layout);
    // True when the button let go was the panel's.
    bool release(int bit);
    // Motion while the slider is held moves it: true when the motion was the
    // panel's.
    bool slide(int x, const WindowLayout& layout);
    // The wheel over the panel turns the control under the pointer.
    void wheel(int x, int y, int steps, const WindowLayout& layout);
    // Every button and the slider let go (the window lost the focus).
    void letGo();

    // The picture drawn now, whole.
    const RgbImage& render(double now);
    // Whether to draw the picture again now, at `t`: what it shows changed,
    // and the program waits, or a frame went by since the change; never
    // more often than a frame.
    bool due(double t, bool programWaits);
    // Draws it again; the blocks that changed.
    std::vector<PixelRect> redraw(double now);
    const RgbImage& image() const { return image_; }
    // A wait ends in time to draw a change that is waiting.
    double wakeBefore(double wake) const;

private:
    // Window pixels to the panel's own.
    void toPanel(const WindowLayout& layout, int x, int y, int& px, int& py) const;
    void apply(const panel::PanelChange& change);
    bool hasState() const { return source_ && source_->state; }

    static constexpr int tile = 16;

    std::optional<panel::PanelSource> source_;  // from the devices shown
    bool shown_;
    int buttons_ = 0;  // buttons pressed over the panel, not yet let go
    bool sliderHeld_ = false;

    panel::PanelState state_;
    std::vector<uint64_t> versions_;
    std::vector<std::any> kept_;  // what the pictures that draw themselves again keep of their last
    RgbImage image_;
    RgbImage before_;  // the pictures drawn again alone, as they were
    double drawnAt_ = -1;
    double changedAt_ = -1;  // what the panel shows changed then, not yet drawn
    bool waiting_ = false;
};

}  // namespace platform
