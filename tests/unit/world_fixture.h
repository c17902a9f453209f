#pragma once
// A fresh world over a traced fake host, and the fixture that gives it drives
// A: and C: in a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fake_backend.h"
#include "platform/card/card_backends.h"
#include "temp_folder.h"
#include "ui/world.h"

// A printer that is always ready and takes everything.
struct NullLpt : platform::LptDevice {
    int status() override { return platform::Lpt::ready; }
    size_t send(std::string_view bytes) override { return bytes.size(); }
};

// The World over backend B (built from the arguments), a virtual card, the
// printer L and drives that map nothing.
template <class B = FakeBackend, class L = NullLpt>
struct FakeWorld : TracedHost<B> {
    using TracedHost<B>::TracedHost;

    platform::VirtualCard cardDevice;
    platform::Card card{this->host, cardDevice};
    L printer;
    platform::Lpt lpt{this->host, printer};
    platform::Drives drives{this->host};
    World w{this->host, card, lpt, drives};
};

namespace world_test {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

struct WorldTest : testing::Test, FakeWorld<> {
    void SetUp() override {
        fs::create_directories(root / "a");
        fs::create_directories(root / "c");
        drives.map('A', root / "a");
        drives.mapStart(root / "c");
        drives.map('C', root / "c");
    }

    // The file as a teacher might have edited it: the sixteen lines given.
    static std::string lines(std::initializer_list<const char*> values) {
        std::string text;
        int i = 0;
        for (const char* v : values) text += std::string("Beschrijving ") + std::to_string(++i) + "\r\n" + v + "\r\n";
        return text;
    }

    TempFolder temp;
    fs::path root = temp.path;
};

}  // namespace world_test
