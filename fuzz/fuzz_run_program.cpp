// A step program from a file, run on the virtual card: whatever numbers the
// file holds, the run neither crashes nor misbehaves. The first four bytes
// drive the run (the card's inputs, and which key comes when); the rest is
// the program file.
#include <algorithm>
#include <cstdlib>

#include "disk/program_files.h"
#include "platform/card/card_backends.h"
#include "platform/devices/lpt.h"
#include "platform/files/drives.h"
#include "platform/host/host.h"
#include "run/runner.h"
#include "ui/world.h"

namespace {

// A clock that moves a millisecond at every look for input; the run is cut
// off after a while of virtual time, or after many looks that let no time pass.
struct Clock : platform::Backend {
    double now() override { return time; }
    double startOfDay() override { return 36000; }
    void service(platform::Host& host) override {
        if (time > 120 || ++services > 200000) throw platform::RunEnd{0};
        if (++ticks % period == 0) {
            host.pushKey(keys[size_t(ticks / period) % keys.size()]);
            host.setButtons(int(ticks / period) % 3 == 0 ? 1 : 0);
        }
    }
    void present(const platform::Framebuffer&) override {}
    void idle(platform::Host&, double until) override { time = std::max(std::min(until, time + 0.001), time + 1e-6); }
    void startTone(double, double) override {}
    void elapse(platform::Host&, double seconds) override { time += std::min(seconds, 1.0); }

    double time = 0;
    long services = 0, ticks = 0, period = 1000;
    std::vector<std::string> keys = {" ", "\r", "\x1b", "a", std::string("\0H", 2)};
};

struct QuietLpt : platform::LptDevice {
    int status() override { return platform::Lpt::ready; }
    size_t send(std::string_view bytes) override { return bytes.size(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    StepProgram program;
    platform::FileError error;
    if (!parseStepProgram(std::string_view(reinterpret_cast<const char*>(data + 4), size - 4), "F.PRG", program, error))
        return 0;
    Clock clock;
    clock.period = 50 + long(data[2]) * 40;
    clock.keys.resize(size_t(1 + data[3] % clock.keys.size()));
    platform::Host host(clock);
    platform::VirtualCard cardDevice;
    platform::Card card(host, cardDevice);
    card.setInputs(data[0], data[1]);
    QuietLpt printer;
    platform::Lpt lpt(host, printer);
    platform::Drives drives(host);
    World w(host, card, lpt, drives);
    w.settings.digitalPort = 768;
    w.settings.analogPort = 769;
    w.settings.driveChoice = 3;
    w.drive.startPath = "C:\\";
    w.program = program;
    try {
        runProgram(w);
    } catch (const platform::RunEnd&) {
    }
    return 0;
}
