#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "fake_backend.h"
#include "platform/card.h"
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

}  // namespace
