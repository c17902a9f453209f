#pragma once
// A display on a host with a virtual clock and no input but the keys a test pushes.

#include <algorithm>
#include <string>
#include <vector>

#include "display/display.h"
#include "platform/host.h"

struct QuietBackend : platform::Backend {
    double t = 0;
    double now() override { return t; }
    double startOfDay() override { return 0; }
    void service(platform::Host&) override {}
    void present(const platform::Framebuffer&) override {}
    void idle(platform::Host&, double until) override { t = std::max(t + 1e-3, until); }
    void startTone(double, double) override {}
    void elapse(platform::Host&, double seconds) override { t += seconds; }
};

struct TestDisplay {
    explicit TestDisplay(display::Mode m = display::Mode::Text) {
        host.setTraceSink([this](const std::string& line) { trace.push_back(line); });
        display::setMode(d, m);
    }
    QuietBackend backend;
    platform::Host host{backend};
    display::Display d{host};
    std::vector<std::string> trace;

    platform::Framebuffer& fb() { return host.screen(); }
    // The characters of a text row from a column on (both from 1).
    std::string text(int row, int col, int length) {
        std::string s;
        for (int c = col; c < col + length; ++c) s += char(fb().cell(row - 1, c - 1).ch);
        return s;
    }
    // How many pixels hold the colour.
    int count(uint8_t colour) { return int(std::count(fb().pixels.begin(), fb().pixels.end(), colour)); }
};
