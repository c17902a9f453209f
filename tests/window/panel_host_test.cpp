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

}  // namespace
