#include "platform/window/panel_host.h"

#include <algorithm>

#include "platform/panel/panel_layout.h"
#include "platform/screen/screen_changes.h"

namespace platform {

void PanelHost::setShown(bool shown) {
    shown_ = shown;
    letGo();
}

bool PanelHost::over(const WindowLayout& layout, int x, int y) const {
    return shown_ && !layout.panel.empty() && layout.panel.contains(x, y);
}

void PanelHost::toPanel(const WindowLayout& layout, int x, int y, int& px, int& py) const {
    px = int(int64_t(x - layout.panel.x) * panel::width / std::max(1, layout.panel.w));
    py = int(int64_t(y - layout.panel.y) * panel::height / std::max(1, layout.panel.h));
}

void PanelHost::apply(const panel::PanelChange& change) {
    if (change.holdSlider) sliderHeld_ = true;
    if (source_ && source_->apply && (change.inputs || change.toggleLptBusy)) source_->apply(change);
}

void PanelHost::press(int bit, int x, int y, const WindowLayout& layout) {
    buttons_ |= bit;
    if (bit != 1 || !hasState()) return;
    int px, py;
    toPanel(layout, x, y, px, py);
    apply(panel::pressAt(source_->state(), px, py));
}

bool PanelHost::release(int bit) {
    if (!(buttons_ & bit)) return false;
    buttons_ &= ~bit;
    if (bit == 1) sliderHeld_ = false;
    return true;
}

bool PanelHost::slide(int x, const WindowLayout& layout) {
    if (!sliderHeld_) return false;
    int px, py;
    toPanel(layout, x, 0, px, py);
    if (hasState()) apply(panel::slideTo(source_->state(), px));
    return true;
}

void PanelHost::wheel(int x, int y, int steps, const WindowLayout& layout) {
    if (!shown_ || !hasState() || !over(layout, x, y)) return;
    int px, py;
    toPanel(layout, x, y, px, py);
    apply(panel::wheelAt(source_->state(), px, py, steps));
}

void PanelHost::letGo() {
    buttons_ = 0;
    sliderHeld_ = false;
}

const RgbImage& PanelHost::render(double now) {
    state_ = source_->state ? source_->state() : panel::PanelState{};
    versions_ = panel::pictureVersions(source_->pictures);
    image_ = panel::renderPanel(state_, source_->pictures);
    drawnAt_ = now;
    waiting_ = false;
    changedAt_ = -1;
    return image_;
}

bool PanelHost::due(double t, bool programWaits) {
    if (!shown_ || !hasState()) return false;
    const panel::PanelState state = source_->state();
    if (state == state_ && panel::pictureVersions(source_->pictures) == versions_) {
        waiting_ = false;
        changedAt_ = -1;
        return false;
    }
    if (changedAt_ < 0) changedAt_ = t;
    const bool due = programWaits || t - changedAt_ >= framePeriod;
    if (!due || t - drawnAt_ < framePeriod) {
        waiting_ = true;
        return false;
    }
    return true;
}

std::vector<PixelRect> PanelHost::redraw(double now) {
    const RgbImage before = std::move(image_);
    render(now);
    return imageChanges(before, image_, tile, ScreenChanges::maxRects);
}

double PanelHost::wakeBefore(double wake) const { return waiting_ ? std::min(wake, drawnAt_ + framePeriod) : wake; }

}  // namespace platform
