/*
 * Ties the panel to the devices with closures: `state` builds a fresh PanelState at each call, and
 * `apply` hands a change to the view's setters. Both hold the view by reference and so read its
 * card and printer pointers anew each time, while the picture list and the arm pointer are taken
 * once, when panelSource runs.
 */
#include "platform/panel/panel_source.h"

#include <memory>

#include "platform/panel/arm_picture.h"
#include "platform/panel/panel_layout.h"

namespace platform::panel {

PanelSource panelSource(const DeviceView& view) {
    // The printer's lines are copied only when they changed.
    struct Lines {
        // Starts at the largest value rather than 0, so that a log still at version 0 counts as
        // changed and is fetched at the first call.
        uint64_t version = ~uint64_t(0);
        std::vector<std::string> lines;
    };
    // Shared, because copying a std::function copies its lambda: the copies then go on using one
    // cache.
    auto lines = std::make_shared<Lines>();
    PanelSource source;
    source.pictures = view.pictures;
    // Goes in first, so that the view's own pictures are drawn over the arm.
    if (const arm::ArmState* arm = view.arm) {
        // The virtual arm in the room below the card.
        source.pictures.insert(source.pictures.begin(),
                               PanelPicture{areaOf(Piece::Lower),
                                            {},
                                            [arm] { return arm->version; },
                                            [arm](RgbImage& image, const PixelRect& area) {
                                                arm::drawArm(image, area.x + (area.w - arm::pictureWidth) / 2, area.y,
                                                             *arm);
                                            }});
    }
    // `pictures` is copied after the arm went in, so the arm's area is in `covered` too.
    source.state = [&view, lines, pictures = source.pictures] {
        PanelState s;
        for (const PanelPicture& p : pictures)
            if (!p.shown || p.shown()) s.covered.push_back(p.area);
        if (const CardState* card = view.card) {
            s.card.inputsEditable = card->inputsSettable;
            s.card.digitalIn = card->digitalIn;
            s.card.analogIn = card->analogIn;
            s.card.digitalOut = card->digitalOut;
            s.card.analogOut = card->analogOut;
            s.card.digitalPort = card->digitalAddress;
            s.card.analogPort = card->analogAddress;
            if (!card->connected || !card->fault.empty())
                s.card.fault = card->fault.empty() ? "GEEN VERBINDING" : card->fault;
        }
        // Replaces the addresses copied from the card above.
        if (view.cardAddresses) std::tie(s.card.digitalPort, s.card.analogPort) = view.cardAddresses();
        if (const LptState* lpt = view.lpt) {
            s.lpt.forcedBusy = lpt->forcedBusy;
            s.lpt.ready = !lpt->forcedBusy && lpt->status == Lpt::ready;
            if (lpt->log.version() != lines->version) {
                lines->lines = lpt->log.last(lptLinesShown);
                lines->version = lpt->log.version();
            }
            s.lpt.lines = lines->lines;
        }
        return s;
    };
    source.apply = [&view](const PanelChange& change) {
        if (change.inputs && view.setCardInputs) view.setCardInputs(change.inputs->digital, change.inputs->analog);
        if (change.toggleLptBusy && view.setPrinterBusy && view.lpt) view.setPrinterBusy(!view.lpt->forcedBusy);
    };
    return source;
}

}  // namespace platform::panel
