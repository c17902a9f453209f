#pragma once
// A fresh world over a FakeHost with drives A: and C: in a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "fake_backend.h"
#include "world.h"

namespace world_test {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

struct WorldTest : testing::Test {
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "settingsXXXXXX").string();
        root = mkdtemp(tmpl.data());
        fs::create_directories(root / "a");
        fs::create_directories(root / "c");
        drives.map('A', root / "a");
        drives.map('C', root / "c");
    }
    void TearDown() override { fs::remove_all(root); }

    // The file as a teacher might have edited it: the sixteen lines given.
    static std::string lines(std::initializer_list<const char*> values) {
        std::string text;
        int i = 0;
        for (const char* v : values) text += std::string("Beschrijving ") + std::to_string(++i) + "\r\n" + v + "\r\n";
        return text;
    }

    FakeHost fake;
    platform::Drives drives{fake.host};
    platform::VirtualCard card{fake.host};
    std::unique_ptr<platform::Lpt> lpt = platform::openSpoolLpt(fake.host, "/dev/null");
    World w{fake.host, card, *lpt, drives};
    fs::path root;
};

}  // namespace world_test
