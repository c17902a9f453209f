#pragma once
// A world for the shell's tests: a host whose mouse follows a script of
// button states, a virtual card, a printer that takes everything, drives that
// map nothing. The screen starts in the graphics mode, the arrow a small
// white block.

#include <functional>
#include <string>
#include <vector>

#include "world_fixture.h"

struct ScriptedMouseBackend : FakeBackend {
    // Button states for the successive button reads; the last one stays.
    std::vector<int> buttons;
    // Motion counts delivered before the successive motion reads.
    std::vector<std::pair<int, int>> motions;
    // Keys typed later: each arrives at the key read of its number.
    std::vector<std::pair<uint64_t, std::string>> keysAt;
    std::function<void(platform::Host&)> onService;
    void service(platform::Host& h) override {
        if (onService) onService(h);
        while (typed < keysAt.size() && h.keyReads() >= keysAt[typed].first) h.pushKey(keysAt[typed++].second);
        const uint64_t b = h.buttonReads();
        if (!buttons.empty()) h.setButtons(buttons[std::min<size_t>(b ? b - 1 : 0, buttons.size() - 1)]);
        const uint64_t m = h.motionReads();
        if (m > deliveredMotions && m <= motions.size()) {
            deliveredMotions = m;
            h.addMotion(motions[m - 1].first, motions[m - 1].second);
        }
    }
    uint64_t deliveredMotions = 0;
    size_t typed = 0;
};

struct ShellWorld : FakeWorld<ScriptedMouseBackend> {
    ShellWorld() {
        display::setMode(w.display, display::Mode::Graphics);
        display::Image arrow{2, 2, std::vector<uint8_t>(4, 3)};
        w.images[ImageSlot::Pijl] = arrow;
    }
    void keys(std::initializer_list<std::string> ks) {
        for (const std::string& k : ks) host.pushKey(k);
    }
    // Keys typed one after another, with empty keyboard reads between them.
    void typeSlowly(std::initializer_list<std::string> ks, uint64_t after = 0) {
        uint64_t at = host.keyReads() + 1 + after;
        for (const std::string& k : ks) {
            backend.keysAt.emplace_back(at, k);
            at += 5;
        }
    }
    int pixel(int x, int y) { return host.screen().pixel(x, y); }
};

inline const std::string keyUp{'\0', 'H'}, keyDown{'\0', 'P'}, keyLeft{'\0', 'K'}, keyRight{'\0', 'M'},
    keyPgDn{'\0', 'Q'}, keyPgUp{'\0', 'I'};
