#pragma once
// A backend that hands the program one key at a time: the next key goes in
// after the last one was read and a read found the buffer empty, as between
// two key presses; the screen is kept just before, so a test sees what each
// key left. A run that wants more keys than given ends.

#include <string>
#include <vector>

#include "fake_backend.h"

struct ScriptedKeys : FakeBackend {
    explicit ScriptedKeys(std::vector<std::string> keys) : keys(std::move(keys)) {}

    void service(platform::Host& host) override {
        if (host.keysWaiting() > 0 || host.keyReads() < pushedAt + 2) return;
        if (next == keys.size()) throw platform::RunEnd{9};
        screens.push_back(host.screen());
        host.pushKey(keys[next++]);
        pushedAt = host.keyReads();
    }

    std::vector<std::string> keys;
    size_t next = 0;
    uint64_t pushedAt = 0;
    std::vector<platform::Framebuffer> screens;  // screens[i]: the screen before key i
};

// Extended keys: character 0 and the scan character.
inline std::string scanKey(char scan) { return std::string(1, '\0') + scan; }
