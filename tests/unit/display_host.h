#pragma once
// A display on a host with a virtual clock and no input but the keys a test pushes.

#include <algorithm>
#include <string>

#include "display/display.h"
#include "fake_backend.h"

// Every wait moves the clock on, so a loop that polls until a time passes ends.
struct QuietBackend : FakeBackend {
    void idle(platform::Host&, double until) override { time = std::max(time + 1e-3, until); }
};

struct TestDisplay : TracedHost<QuietBackend> {
    explicit TestDisplay(display::Mode m = display::Mode::Text) { display::setMode(d, m); }
    display::Display d{host};

    platform::Framebuffer& fb() { return host.screen(); }
    // The characters of a text row from a column on (both from 1).
    std::string text(int row, int col, int length) { return textAt(fb(), row, col, size_t(length)); }
    // How many pixels hold the colour.
    int count(uint8_t colour) { return int(std::count(fb().pixels.begin(), fb().pixels.end(), colour)); }
};
