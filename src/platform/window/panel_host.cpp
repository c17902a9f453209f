/*
 * Turns the mouse in window pixels into changes for the panel's source, and decides when the
 * panel's picture is drawn again. due() compares the source's state and picture versions with
 * those of the last drawing; redraw() then draws and returns the changed blocks. state_, versions_
 * and kept_ belong to the picture in image_, so they must change together with it. A source must
 * have been given with show() before render() or redraw() is called, since both read it unchecked.
 */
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

// The product is taken in 64 bits before the division, and a panel of size 0 divides by 1. The
// result is not clamped: while the slider is dragged outside the panel, px can be negative or
// beyond panel::width.
void PanelHost::toPanel(const WindowLayout& layout, int x, int y, int& px, int& py) const {
    px = int(int64_t(x - layout.panel.x) * panel::width / std::max(1, layout.panel.w));
    py = int(int64_t(y - layout.panel.y) * panel::height / std::max(1, layout.panel.h));
}

// Holding the slider is remembered here, even when the change has nothing for the source.
void PanelHost::apply(const panel::PanelChange& change) {
    if (change.holdSlider) sliderHeld_ = true;
    if (source_ && source_->apply && (change.inputs || change.toggleLptBusy)) source_->apply(change);
}

// The button is noted before any check, so its release is the panel's too, even when it worked no
// control.
void PanelHost::press(int bit, int x, int y, const WindowLayout& layout) {
    buttons_ |= bit;
    if (bit != 1 || !hasState()) return;
    int px, py;
    toPanel(layout, x, y, px, py);
    apply(panel::pressAt(source_->state(), px, py));
}

// False for a button that was not pressed over the panel; WindowInput then hands the release to
// the program.
bool PanelHost::release(int bit) {
    if (!(buttons_ & bit)) return false;
    buttons_ &= ~bit;
    if (bit == 1) sliderHeld_ = false;
    return true;
}

bool PanelHost::slide(int x, const WindowLayout& layout) {
    if (!sliderHeld_) return false;
    int px, py;
    // Only px is used, so any y will do: the slider follows the hand even above or below the
    // panel.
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
    image_ = {};  // the old picture goes before the new one comes
    image_ = panel::renderPanel(state_, source_->pictures);
    // What the pictures kept goes with the old image; the next partial redraw starts afresh from
    // this one.
    kept_.clear();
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
    // Only the first sight of a change sets the time, so a state that keeps changing cannot put
    // off its own drawing.
    if (changedAt_ < 0) changedAt_ = t;
    // Drawn at 1.000 s with a change seen at 1.005: a waiting program gets the new picture from
    // about 1.017, a busy one from about 1.022, a full frame after the change.
    const bool due = programWaits || t - changedAt_ >= framePeriod;
    if (!due || t - drawnAt_ < framePeriod) {
        waiting_ = true;
        return false;
    }
    return true;
}

namespace {

// Copies `area` of `image` into `part`, whose room stays for the next time.
void cut(const RgbImage& image, const PixelRect& area, RgbImage& part) {
    // The area must lie inside the image, as the rows are copied without a check; redraw() meets
    // each picture's area with the image's bounds first.
    part.width = area.w;
    part.height = area.h;
    part.pixels.resize(size_t(area.w) * area.h);
    for (int row = 0; row < area.h; ++row) {
        const auto from = image.pixels.begin() + ptrdiff_t(area.y + row) * image.width + area.x;
        std::copy(from, from + area.w, part.pixels.begin() + ptrdiff_t(row) * area.w);
    }
}

}  // namespace

std::vector<PixelRect> PanelHost::redraw(double now) {
    const panel::PanelState state = source_->state ? source_->state() : panel::PanelState{};
    if (state == state_ && !image_.pixels.empty()) {
        // Only pictures changed (an arm frame, the diagram moving on): they
        // alone are drawn again, and their blocks that changed are sent:
        // found by comparing, or told by the pictures that draw themselves
        // again.
        const std::vector<uint64_t> versions = panel::pictureVersions(source_->pictures);
        PixelRect area;
        for (size_t i = 0; i < source_->pictures.size() && 2 * i + 1 < versions.size(); ++i)
            if (i * 2 + 1 < versions_.size() && versions[2 * i + 1] != versions_[2 * i + 1] &&
                !source_->pictures[i].drawAgain)
                area = area.join(source_->pictures[i].area.meet({0, 0, image_.width, image_.height}));
        // The old pixels must be saved before redrawPictures() draws over them in image_, or the
        // comparison below would find no change.
        cut(image_, area, before_);
        // Without a result here, the whole panel is rendered below instead.
        if (const auto drawn = panel::redrawPictures(image_, source_->pictures, versions_, &kept_)) {
            versions_ = versions;
            drawnAt_ = now;
            waiting_ = false;
            changedAt_ = -1;
            std::vector<PixelRect> changes;
            if (!area.empty()) changes = imageChanges(before_, image_, area, tile, ScreenChanges::maxRects);
            for (const PixelRect& r : *drawn)
                if (area.meet(r) != r) changes.push_back(r);
            return changes;
        }
    }
    // The old picture takes the room of the parts kept before: two pictures
    // at most.
    before_ = std::move(image_);
    render(now);
    return imageChanges(before_, image_, tile, ScreenChanges::maxRects);
}

// With a change waiting since a drawing at 1.000 s, a wake at 1.500 is brought forward to about
// 1.017.
double PanelHost::wakeBefore(double wake) const { return waiting_ ? std::min(wake, drawnAt_ + framePeriod) : wake; }

}  // namespace platform
