#pragma once
// The panel's hold on the devices: what it shows, what its controls change,
// and the pictures other parts of the host put into it. The window and the
// script player both take it from the devices' read-only view, so neither
// learns which card or printer port is behind it.

#include <functional>
#include <vector>

#include "platform/panel/device_view.h"
#include "platform/panel/panel_input.h"
#include "platform/panel/panel_render.h"
#include "platform/panel/panel_state.h"

namespace platform::panel {

struct PanelSource {
    // What the panel shows now; cheap enough to ask at every turn of the window.
    std::function<PanelState()> state;
    // Carries out a change made on the panel.
    std::function<void(const PanelChange&)> apply;
    std::vector<PanelPicture> pictures;
};

// The panel over the devices' view (which must outlive it). The port
// addresses are the ones the settings give, before the program first uses
// them too; the printer's status is the one the program last read.
PanelSource panelSource(const DeviceView& view);

}  // namespace platform::panel
