#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "platform/panel/panel_layout.h"
#include "platform/panel/panel_render.h"
#include "platform/panel/panel_source.h"
#include "platform/window/panel_host.h"

namespace {

using namespace platform;

// A picture that draws itself again over what it drew (as the timing diagram
// does) starts from what it kept of its last drawing in the host's panel; the
// window, given only the parts the host says changed, shows the panel as it
// is drawn now. After the panel was drawn whole (a lamp changed under the
// picture), what the picture kept before no longer holds.
TEST(PanelHost, APictureDrawnAgainStartsFromThePanelAsTheHostDrewIt) {
    CardState card;
    LptState lpt;
    DeviceView view;
    view.card = &card;
    view.lpt = &lpt;
    // The picture: one lit column, at `lit`; drawn again, it puts out the
    // one it kept and lights the new one.
    int lit = 10;
    auto column = [](RgbImage& image, const PixelRect& a, int x, uint32_t colour) {
        for (int y = a.y; y < a.bottom(); ++y) image.pixels[size_t(y) * image.width + size_t(a.x + x)] = colour;
    };
    view.pictures.push_back({{0, 0, panel::width, panel::height},
                             {},
                             [&] { return uint64_t(lit); },
                             [&](RgbImage& image, const PixelRect& a) { column(image, a, lit, 0xFFFFFF); },
                             [&](RgbImage& image, const PixelRect& a, std::any& kept) -> std::vector<PixelRect> {
                                 if (!kept.has_value()) {
                                     for (int x = 0; x < a.w; ++x) column(image, a, x, 0);
                                     column(image, a, lit, 0xFFFFFF);
                                     kept = lit;
                                     return {a};
                                 }
                                 const int was = std::any_cast<int>(kept);
                                 column(image, a, was, 0);
                                 column(image, a, lit, 0xFFFFFF);
                                 kept = lit;
                                 return {{a.x + was, a.y, 1, a.h}, {a.x + lit, a.y, 1, a.h}};
                             }});
    PanelHost host(true);
    host.show(view);
    RgbImage window = host.render(0);
    double t = 0;
    for (int step = 1; step <= 6; ++step) {
        lit = 10 + 10 * step;
        if (step == 3) ++card.digitalOut, ++card.version;
        t += 1;
        ASSERT_TRUE(host.due(t, true)) << step;
        for (const PixelRect& r : host.redraw(t))
            for (int y = r.y; y < r.bottom(); ++y)
                for (int x = r.x; x < r.right(); ++x)
                    window.pixels[size_t(y) * window.width + size_t(x)] =
                        host.image().pixels[size_t(y) * window.width + size_t(x)];
        const panel::PanelSource source = panel::panelSource(view);
        ASSERT_EQ(window.pixels, panel::renderPanel(source.state(), source.pictures).pixels) << "step " << step;
    }
}

arm::ArmState at(arm::Steps motors, float gripper = 0, bool moving = true) {
    arm::ArmState s;
    s.pose.motors = motors;
    s.pose.gripper = gripper;
    s.moving = moving;
    return s;
}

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

}  // namespace
