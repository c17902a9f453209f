#pragma once
// A backend that does nothing but count: a fixed clock, no input, and every
// trace line collected. Enough for tests of the devices below the screens.

#include <string>
#include <vector>

#include "platform/host.h"

struct FakeBackend : platform::Backend {
    double now() override { return time; }
    double startOfDay() override { return 0; }
    void service(platform::Host&) override {}
    void present(const platform::Framebuffer&) override {}
    void idle(platform::Host&, double until) override {
        ++idles;
        time = until;
    }
    void startTone(double, double) override {}
    void elapse(platform::Host&, double seconds) override { time += seconds; }

    double time = 0;
    int idles = 0;
};

// A host on a FakeBackend whose trace lines (without the time) land in `trace`.
struct FakeHost {
    FakeHost() {
        host.setTraceSink([this](const std::string& line) { trace.push_back(line.substr(line.find(' ') + 1)); });
    }
    FakeBackend backend;
    platform::Host host{backend};
    std::vector<std::string> trace;
};
