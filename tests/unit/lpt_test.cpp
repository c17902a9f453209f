#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fake_backend.h"
#include "platform/lpt.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct LptTest : testing::Test {
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "lptXXXXXX").string();
        dir = mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir); }
    FakeHost fake;
    fs::path dir;
};

TEST_F(LptTest, SpoolAppendsEveryByteAndTracesEachWriteInHex) {
    const fs::path file = dir / "lpt.txt";
    std::ofstream(file) << "before\n";
    auto lpt = platform::openSpoolLpt(fake.host, file.string());
    EXPECT_EQ(lpt->status(), 223);
    lpt->write("S3\r\n");
    lpt->write(std::string("\xC9\xCD\x00", 3));
    lpt->flush();
    EXPECT_EQ(slurp(file), std::string("before\nS3\r\n\xC9\xCD\x00", 14));
    EXPECT_EQ(fake.trace, (std::vector<std::string>{"lpt 53 33 0D 0A", "lpt C9 CD 00"}));

    lpt->forcedBusy = true;
    EXPECT_NE(lpt->status(), 223);
    lpt->forcedBusy = false;
    EXPECT_EQ(lpt->status(), 223);
}

TEST_F(LptTest, DeviceThatCannotBeOpenedOrQueriedIsNotReady) {
    auto missing = platform::openDeviceLpt(fake.host, (dir / "lp0").string());
    EXPECT_NE(missing->status(), 223);
    missing->write("C\r\n");  // traced even though nothing is there
    EXPECT_EQ(fake.trace, (std::vector<std::string>{"lpt 43 0D 0A"}));

    std::ofstream(dir / "notaprinter");
    auto plain = platform::openDeviceLpt(fake.host, (dir / "notaprinter").string());
    EXPECT_NE(plain->status(), 223);  // the status ioctl fails on a plain file
}

TEST_F(LptTest, QueueSendsOnePrintoutAsUtf8ToLp) {
    const fs::path bin = dir / "bin";
    fs::create_directory(bin);
    std::ofstream(bin / "lp") << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " << (dir / "args").string()
                              << "\ncat >> " << (dir / "job").string() << "\n";
    chmod((bin / "lp").c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    setenv("PATH", (dir / "nothing").c_str(), 1);
    auto lpt = platform::openQueueLpt(fake.host, "kantoor");
    EXPECT_NE(lpt->status(), 223);  // no lp to be found

    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    EXPECT_EQ(lpt->status(), 223);
    lpt->write("\xC9\xCD\xBB\r\n");
    lpt->write("\xBA Stap\x82\r\n");
    EXPECT_FALSE(fs::exists(dir / "job"));  // nothing goes out before the end of the printout
    lpt->flush();
    lpt->flush();  // a second end sends no empty job
    setenv("PATH", oldPath.c_str(), 1);

    EXPECT_EQ(slurp(dir / "job"), "╔═╗\r\n║ Stapé\r\n");
    EXPECT_EQ(slurp(dir / "args"), "-d\nkantoor\n");
    EXPECT_EQ(fake.trace, (std::vector<std::string>{"lpt C9 CD BB 0D 0A", "lpt BA 20 53 74 61 70 82 0D 0A"}));
}

}  // namespace
