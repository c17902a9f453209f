#pragma once
// A backend that does nothing but count: a fixed clock, no input. The other
// test backends extend it with what they script.

#include <string>
#include <utility>
#include <vector>

#include "platform/host/host.h"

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

// A host on a backend B whose trace lines, without their times ("out 768 10"),
// land in `trace`. The arguments go to the backend.
template <class B>
struct TracedHost {
    template <class... Args>
    explicit TracedHost(Args&&... args) : backend(std::forward<Args>(args)...) {
        host.addTraceListener(
            [this](const platform::TraceEvent& e) { trace.push_back(platform::formatTraceEvent(e)); });
    }
    TracedHost(const TracedHost&) = delete;
    TracedHost& operator=(const TracedHost&) = delete;

    B backend;
    platform::Host host{backend};
    std::vector<std::string> trace;
};

using FakeHost = TracedHost<FakeBackend>;

// The characters of a text-mode row from a column on, both counted from 1;
// the row ends at the last column.
inline std::string textAt(const platform::Framebuffer& fb, int row, int col, size_t length) {
    std::string s;
    for (int c = col; c < col + int(length) && c <= fb.columns; ++c) s += char(fb.cell(row - 1, c - 1).ch);
    return s;
}
