#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "fake_backend.h"
#include "platform/card.h"
#include "platform/card/card_ports.h"
#include "platform/host.h"

namespace {

using platform::CardPort;

TEST(VirtualCard, WritesAreKeptAndTracedInDecimal) {
    FakeHost fake;
    platform::VirtualCard card(fake.host);
    card.write(CardPort::Digital, 768, 10);
    card.write(CardPort::Analog, 769, 255);
    EXPECT_EQ(card.digitalOut, 10);
    EXPECT_EQ(card.analogOut, 255);
    EXPECT_EQ(fake.trace, (std::vector<std::string>{"out 768 10", "out 769 255"}));
}

TEST(VirtualCard, ReadsGiveTheInputsAndOnlyUnchangedReadsLetTheHostIdle) {
    FakeHost fake;
    platform::VirtualCard card(fake.host);
    card.setInputs(5, 200);
    // Alternating ports that each changed: nothing to wait for.
    EXPECT_EQ(card.read(CardPort::Digital, 768), 5);
    EXPECT_EQ(card.read(CardPort::Analog, 769), 200);
    EXPECT_EQ(fake.backend.idles, 0);
    // A polling loop that finds the same inputs gives the processor away.
    for (int i = 0; i < 30; ++i) card.read(CardPort::Digital, 768);
    EXPECT_GT(fake.backend.idles, 0);
    const int idles = fake.backend.idles;
    card.setInputs(6, 200);
    EXPECT_EQ(card.read(CardPort::Digital, 768), 6);
    EXPECT_EQ(fake.backend.idles, idles);
}

TEST(DevPortCard, AFileThatCannotBeOpenedIsAFatalErrorNamingIt) {
    FakeHost fake;
    try {
        platform::openDevPortCard(fake.host, "/nonexistent/port");
        FAIL() << "no error";
    } catch (const platform::FatalError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("/nonexistent/port"), std::string::npos) << what;
        EXPECT_NE(what.find("--card virtual"), std::string::npos) << what;
    }
}

TEST(DevPortCard, BytesGoToTheOffsetOfTheirAddress) {
    std::string path = testing::TempDir() + "portXXXXXX";
    close(mkstemp(path.data()));
    {
        FakeHost fake;
        auto card = platform::openDevPortCard(fake.host, path);
        card->write(CardPort::Digital, 768, 10);
        card->write(CardPort::Analog, 769, 77);
        EXPECT_EQ(card->read(CardPort::Digital, 768), 10);
        EXPECT_EQ(card->read(CardPort::Analog, 769), 77);
        EXPECT_EQ(fake.trace, (std::vector<std::string>{"out 768 10", "out 769 77"}));
        card->write(CardPort::Digital, 70000, 1);  // outside the port space: never touched
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    unlink(path.c_str());
    ASSERT_EQ(bytes.size(), 770u);
    EXPECT_EQ(bytes[768], 10);
    EXPECT_EQ(bytes[769], 77);
}

TEST(CardPorts, OnlyAddOnCardPortsOutsideThePcsOwnDevices) {
    const std::pair<int, const char*> cases[] = {
        {768, ""}, {769, ""}, {0x100, ""}, {0x220, ""}, {0x3E0, ""}, {0x1EF, ""}, {0x3AF, ""},
        {100, "outside 256 to 1023"},   // the keyboard controller
        {0x20, "outside"},              // the interrupt controller
        {0x70, "outside"},              // the CMOS clock
        {0xFF, "outside"}, {0x400, "outside"}, {0xCF8, "outside"}, {-1, "outside"}, {999999, "outside"},
        {0x378, "the first printer port"}, {0x37F, "the first printer port"},
        {0x3F8, "the first serial port"}, {0x3FF, "the first serial port"}, {0x2F8, "the second serial port"},
        {0x1F0, "hard-disk"}, {0x3F6, "floppy-disk and hard-disk"}, {0x3B0, "video"}, {0x3DF, "video"},
        {0x201, "game port"},
    };
    for (const auto& [port, why] : cases) {
        const std::string refused = platform::refusedCardPort(port);
        if (*why == '\0')
            EXPECT_EQ(refused, "") << port;
        else
            EXPECT_NE(refused.find(why), std::string::npos) << port << ": " << refused;
    }
}

// The port file stands in for /dev/port: a refused address is never read
// or written, an allowed one is.
TEST(DevPortCard, TouchesOnlyCardPorts) {
    std::string name = testing::TempDir() + "portsXXXXXX";
    const int fd = mkstemp(name.data());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 0x10000), 0);
    close(fd);
    {
        FakeHost fake;
        auto card = platform::openDevPortCard(fake.host, name);
        EXPECT_EQ(card->refusedPort(768), "");
        EXPECT_NE(card->refusedPort(100), "");
        card->write(CardPort::Digital, 100, 0xFE);  // would reset the PC
        card->write(CardPort::Digital, 0x378, 1);
        card->write(CardPort::Digital, 768, 10);
        EXPECT_EQ(card->read(CardPort::Analog, 0x64), 0xFF);
        EXPECT_EQ(card->read(CardPort::Digital, 768), 10);
        EXPECT_EQ(fake.trace, (std::vector<std::string>{"out 768 10"}));
    }
    std::ifstream in(name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unlink(name.c_str());
    ASSERT_EQ(bytes.size(), 0x10000u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\0'), 0x10000 - 1);
    EXPECT_EQ(bytes[768], 10);
}

// The virtual card takes any number the settings file can hold.
TEST(VirtualCard, RefusesNoPort) {
    FakeHost fake;
    platform::VirtualCard card(fake.host);
    for (int port : {0, 100, 0x378, 768, 65535}) EXPECT_EQ(card.refusedPort(port), "");
}

}  // namespace
