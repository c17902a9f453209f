// The card panel as the window hosts it: a frame of the moving arm draws the
// arm's picture again alone and names the blocks of it that changed.

#include <gtest/gtest.h>

#include "platform/panel/panel_layout.h"
#include "platform/panel/panel_render.h"
#include "platform/window/panel_host.h"

using namespace platform;

namespace {

arm::ArmState at(arm::Steps motors, float gripper = 0, bool moving = true) {
    arm::ArmState s;
    s.pose.motors = motors;
    s.pose.gripper = gripper;
    s.moving = moving;
    return s;
}

}  // namespace

// A window that takes only the blocks an arm frame names shows what a whole
// drawing of the panel would, for every kind of move; the blocks lie in the
// arm's room, and a frame that shows nothing new names none.
TEST(PanelHost, AnArmFrameSendsWhatMakesTheWindowAWholeDrawing) {
    const struct {
        const char* what;
        arm::ArmState before, after;
        bool changes;
    } cases[] = {
        {"a counter alone", at({10, 0, 0, 0, 0}), at({11, 0, 0, 0, 0}), true},
        {"the base's pointer", at({0, 0, 0, 0, 0}), at({400, 0, 0, 0, 0}), true},
        {"shoulder and elbow", at({0, 0, 0, 0, 0}), at({0, 300, -250, 0, 0}), true},
        {"the wrist bends and turns", at({0, 0, 0, 0, 0}), at({0, 0, 0, 900, -300}), true},
        {"the gripper opens", at({0, 0, 0, 0, 0}, 0), at({0, 0, 0, 0, 0}, 0.6f), true},
        {"the arm stops", at({5, 5, 5, 5, 5}), at({5, 5, 5, 5, 5}, 0, false), true},
        {"the whole reach", at({-1000, -600, -600, -1800, 1800}, 1), at({1000, 600, 600, 1800, -1800}), true},
        {"the same picture again", at({7, 0, 0, 0, 0}), at({7, 0, 0, 0, 0}), false},
    };
    const PixelRect room = panel::areaOf(panel::Piece::Lower);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CardState card;
        LptState lpt;
        arm::ArmState arm = c.before;
        DeviceView view;
        view.card = &card;
        view.lpt = &lpt;
        view.arm = &arm;
        PanelHost host(true);
        host.show(view);
        RgbImage window = host.render(0);

        arm = c.after;
        arm.version = c.before.version + 1;
        ASSERT_TRUE(host.due(1, true));
        const std::vector<PixelRect> blocks = host.redraw(1);
        for (const PixelRect& b : blocks) {
            EXPECT_EQ(b.meet(room), b);
            for (int y = b.y; y < b.bottom(); ++y)
                for (int x = b.x; x < b.right(); ++x)
                    window.pixels[size_t(y) * window.width + x] = host.image().pixels[size_t(y) * window.width + x];
        }
        const panel::PanelSource source = panel::panelSource(view);
        const RgbImage whole = panel::renderPanel(source.state(), source.pictures);
        EXPECT_EQ(host.image().pixels, whole.pixels);
        EXPECT_EQ(window.pixels, whole.pixels);
        EXPECT_EQ(!blocks.empty(), c.changes);
    }
}
