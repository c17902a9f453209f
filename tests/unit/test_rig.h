#pragma once
// A fresh headless world for a test, in one object: the headless backend on
// its virtual clock, the host, the virtual card and a spool printer port (each
// behind the wrapper the program sees) and the
// drive C: in a fresh temporary folder, and the World over them.
//
//   TestRig rig;
//   rig.copyStartFiles();                       // settings and pictures, if wanted
//   int status = rig.run("key Enter\nwait 2\n", startUp);
//   EXPECT_EQ(rig.textAt(5, 10, 28), "BESTURING INTERFACE VARMOLT.");
//
// Outside run(), a screen that waits for input that can never come ends with
// platform::RunEnd{0} instead of hanging the test.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/card/card_backends.h"
#include "platform/headless/headless_backend.h"
#include "platform/lpt/lpt_backends.h"
#include "platform/panel/device_view.h"
#include "platform/script/screen_text.h"
#include "platform/script/script_player.h"
#include "temp_folder.h"
#include "ui/world.h"

struct TestRig {
    // The printer port: a spool file, or the virtual arm in front of one.
    enum class Port { Spool, Arm };
    explicit TestRig(Port port = Port::Spool) : lptDevice(openPort(port, folder / "LPT1.PRN")) {
        if (auto* a = dynamic_cast<platform::ArmDevice*>(lptDevice.get())) {
            arm = a;
            arm->traceTo([this](platform::TraceEvent e) { host.trace(std::move(e)); });
        }
        std::filesystem::create_directories(folder / "c");
        drives.mapStart(folder / "c");
        drives.map('C', folder / "c");
        backend.setEndWhenWaiting(true);
        host.setTraceSink([this](const std::string& line) { trace.push_back(line); });
    }
    TestRig(const TestRig&) = delete;
    TestRig& operator=(const TestRig&) = delete;

    // --- input at once ----------------------------------------------------------
    void key(std::string text) { host.pushKey(std::move(text)); }
    void type(std::string_view text) {
        for (char c : text) host.pushKey(std::string(1, c));
    }
    void press(int buttons) { host.setButtons(buttons); }  // 1 left, 2 right, 3 both
    void release() { host.setButtons(0); }
    void motion(int dx, int dy) { host.addMotion(dx, dy); }
    void setCard(int digital, int analog = 0) { card.setInputs(uint8_t(digital), uint8_t(analog)); }
    void setPrinterBusy(bool busy) { lpt.setForcedBusy(busy); }

    // Runs `screen` with a script (the text of a script file) played into it.
    // Returns the status the run ended with (once the script is done and the
    // program reads again: 0), or -1 when the screen returned first.
    int run(std::string_view script, const std::function<void(World&)>& screen,
            double timeout = platform::defaultScriptTimeout, bool mouse = true) {
        std::string error;
        auto parsed = platform::parseScript(script, "script", error);
        if (!parsed) throw std::invalid_argument(error);
        platform::ScriptDevices devices{
            &card, &lpt, [this] { return std::pair<double, double>(w.pointer.x, w.pointer.y); }, mouse, &view};
        const std::string problem = platform::checkScript(*parsed, devices);
        if (!problem.empty()) throw std::invalid_argument(problem);
        platform::ScriptPlayer player(std::move(*parsed), devices, true, timeout);
        backend.play(&player);
        int status = -1;
        try {
            screen(w);
        } catch (const platform::RunEnd& end) {
            status = end.status;
        } catch (...) {
            backend.play(nullptr);
            throw;
        }
        backend.play(nullptr);
        return status;
    }

    // --- what came out ----------------------------------------------------------
    // Text from (row, col), counted from 1 as locate counts them, in any mode.
    std::string textAt(int row, int col, int count) {
        return platform::screenText(host.screen(), row - 1, col - 1, count);
    }
    std::string screenDump() { return platform::screenDump(host.screen()); }
    // The trace's events, read back from its lines, of the kinds named
    // ("out tone"), or all of them.
    std::vector<platform::TraceEvent> traced(std::string_view kinds = "") const {
        std::vector<platform::TraceEvent> out;
        for (const std::string& line : trace) {
            auto e = platform::parseTraceLine(line);
            if (!e) throw std::runtime_error("not a trace line: " + line);
            const std::string event = platform::formatTraceEvent(*e);
            const std::string kind = event.substr(0, event.find(' '));
            if (kinds.empty() || (" " + std::string(kinds) + " ").find(" " + kind + " ") != std::string::npos)
                out.push_back(std::move(*e));
        }
        return out;
    }
    // The same without their times ("out 768 10").
    std::vector<std::string> events(std::string_view kinds = "") const {
        std::vector<std::string> out;
        for (const platform::TraceEvent& e : traced(kinds)) out.push_back(platform::formatTraceEvent(e));
        return out;
    }
    // Everything sent to the printer port.
    std::string printed() const {
        std::ifstream in(folder / "LPT1.PRN", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    double now() { return backend.now(); }

    // --- files --------------------------------------------------------------------
    // The host folder of drive C:.
    std::filesystem::path driveC() const { return folder / "c"; }
    // The built start directory (settings file and pictures) copied onto C:.
    void copyStartFiles() {
        std::filesystem::copy(
            VARMOLT_START_DIR, driveC(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    void putFile(const std::string& name, std::string_view bytes) const {
        std::ofstream(driveC() / name, std::ios::binary) << bytes;
    }
    std::string file(const std::string& name) const {
        std::ifstream in(driveC() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    TempFolder temp;
    std::filesystem::path folder = temp.path;
    platform::HeadlessBackend backend;
    platform::Host host{backend};
    platform::VirtualCard cardDevice;
    platform::Card card{host, cardDevice};
    static std::unique_ptr<platform::LptDevice> openPort(Port port, const std::filesystem::path& spool) {
        if (port == Port::Arm) return platform::openArmLpt(spool.string());
        return platform::openSpoolLpt(spool.string());
    }
    std::unique_ptr<platform::LptDevice> lptDevice;
    platform::ArmDevice* arm = nullptr;  // with Port::Arm
    platform::Lpt lpt{host, *lptDevice};
    platform::Drives drives{host};
    World w{host, card, lpt, drives};
    platform::DeviceView view = platform::viewOf(card, lpt);  // what a panel sees
    std::vector<std::string> trace;                           // whole lines: "2.530 out 768 10"
};
