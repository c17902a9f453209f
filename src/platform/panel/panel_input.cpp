/*
 * Turns a press, a drag, a wheel step or a scripted click into a PanelChange; the state is only
 * read, and carrying out the change is left to the caller. Mouse presses and scripted clicks both
 * go through pressOn, so they obey the same rules. New inputs hold both bytes, so each change
 * starts from the present pair and alters one of them.
 */
#include "platform/panel/panel_input.h"

#include <algorithm>

#include "platform/panel/panel_layout.h"

namespace platform::panel {

namespace {

CardInputs inputsOf(const CardPanel& card) { return {card.digitalIn, card.analogIn}; }

bool covered(const PanelState& state, int x, int y) {
    for (const PixelRect& r : state.covered)
        if (r.contains(x, y)) return true;
    return false;
}

PanelChange pressOn(const PanelState& state, const PieceArea& control, int x, int y) {
    PanelChange change;
    if (covered(state, x, y)) return change;
    switch (control.piece) {
    case Piece::Switch:
        if (!state.card.inputsEditable) break;
        change.inputs = inputsOf(state.card);
        // Flips this bit alone: for bit 3, 0x05 becomes 0x0D, and a second press brings 0x05 back.
        change.inputs->digital ^= uint8_t(1u << control.bit);
        break;
    case Piece::Slider:
        if (!state.card.inputsEditable) break;
        change.inputs = inputsOf(state.card);
        change.inputs->analog = uint8_t(sliderValueAt(x));
        change.holdSlider = true;
        break;
    case Piece::LptButton: change.toggleLptBusy = true; break;
    default: break;
    }
    return change;
}

}  // namespace

PanelChange pressAt(const PanelState& state, int x, int y) {
    const auto control = controlAt(x, y);
    return control ? pressOn(state, *control, x, y) : PanelChange{};
}

PanelChange slideTo(const PanelState& state, int x) {
    // There is no y during a drag, so the track's top left corner stands for the whole slider. An
    // x beyond the track is fine, as sliderValueAt clamps it.
    if (!state.card.inputsEditable || covered(state, sliderTrack.x, sliderTrack.y)) return {};
    PanelChange change;
    change.inputs = inputsOf(state.card);
    change.inputs->analog = uint8_t(sliderValueAt(x));
    change.holdSlider = true;
    return change;
}

PanelChange wheelAt(const PanelState& state, int x, int y, int steps) {
    const PixelRect row = areaOf(Piece::AnalogInLabel).join(areaOf(Piece::AnalogInValue)).join(sliderTrack);
    if (!state.card.inputsEditable || steps == 0 || !PixelRect{0, row.y, width, row.h}.contains(x, y) ||
        covered(state, x, y))
        return {};
    PanelChange change;
    change.inputs = inputsOf(state.card);
    // Added as int and clamped before narrowing: 250 plus 10 ends at 255 instead of wrapping to 4.
    change.inputs->analog = uint8_t(std::clamp(int(state.card.analogIn) + steps, 0, 255));
    return change;
}

std::optional<PanelChange> clickNamed(const PanelState& state, std::string_view name) {
    const auto control = controlNamed(name);
    if (!control) return std::nullopt;
    // For "analog" the middle is x = 128, which sets the value 128. A covered or read-only control
    // gives an empty change, not nullopt.
    PanelChange change = pressOn(state, *control, control->area.x + control->area.w / 2,
                                 control->area.y + control->area.h / 2);
    change.holdSlider = false;
    return change;
}

}  // namespace platform::panel
