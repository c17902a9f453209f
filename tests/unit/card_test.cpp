#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "fake_backend.h"
#include "platform/card/card_backends.h"
#include "platform/card/card_ports.h"
#include "platform/host/host.h"

namespace {

using platform::CardPort;

// A backend of the card that does raw I/O and nothing else, as every backend
// now does: it never polls the host and never traces.
struct RawCard : platform::CardDevice {
    uint8_t read(CardPort port, int) override {
        ++reads;
        return port == CardPort::Digital ? digital : analog;
    }
    void write(CardPort, int address, uint8_t value) override { written.push_back({address, value}); }
    void service(double now) override {
        ++services;
        lastService = now;
    }
    double pollWithin() const override { return within; }

    uint8_t digital = 0, analog = 0;
    int reads = 0, services = 0;
    double lastService = -1, within = platform::CardDevice::noPolling;
    std::vector<std::pair<int, int>> written;
};

// A window whose close button is pressed after a number of its turns.
struct ClosedAfter : FakeBackend {
    explicit ClosedAfter(int turns) : turns(turns) {}
    void service(platform::Host&) override {
        if (++services == turns) throw platform::RunEnd{0};
    }
    int turns, services = 0;
};

TEST(Card, WritesAreTracedInDecimalKeptForAPanelAndPassedOnRaw) {
    FakeHost fake;
    RawCard device;
    platform::Card card(fake.host, device);
    const uint64_t before = card.state().version;
    card.write(CardPort::Digital, 768, 10);
    card.write(CardPort::Analog, 769, 255);
    EXPECT_EQ(fake.trace, (std::vector<std::string>{"out 768 10", "out 769 255"}));
    EXPECT_EQ(device.written, (std::vector<std::pair<int, int>>{{768, 10}, {769, 255}}));
    EXPECT_EQ(card.state().digitalOut, 10);
    EXPECT_EQ(card.state().analogOut, 255);
    EXPECT_EQ(card.state().digitalAddress, 768);
    EXPECT_EQ(card.state().analogAddress, 769);
    EXPECT_TRUE(card.state().written);
    EXPECT_GT(card.state().version, before);
}

// An input the program sees change is traced once, when the read that sees
// it happens; the first read of a port compares with 0.
TEST(Card, InputChangesThatTheProgramReadsAreTraced) {
    struct Read {
        CardPort port;
        uint8_t digital, analog;
        const char* traced;  // "" for none
    };
    const Read reads[] = {
        {CardPort::Digital, 0, 0, ""},           {CardPort::Digital, 5, 0, "in 768 5"},
        {CardPort::Digital, 5, 0, ""},           {CardPort::Analog, 5, 200, "in 769 200"},
        {CardPort::Digital, 5, 201, ""},         {CardPort::Analog, 5, 201, "in 769 201"},
        {CardPort::Digital, 0, 201, "in 768 0"}, {CardPort::Analog, 0, 201, ""},
    };
    FakeHost fake;
    RawCard device;
    platform::Card card(fake.host, device);
    for (const Read& r : reads) {
        device.digital = r.digital;
        device.analog = r.analog;
        fake.trace.clear();
        const int address = r.port == CardPort::Digital ? 768 : 769;
        EXPECT_EQ(card.read(r.port, address), r.port == CardPort::Digital ? r.digital : r.analog);
        EXPECT_EQ(fake.trace, r.traced[0] ? std::vector<std::string>{r.traced} : std::vector<std::string>{})
            << int(r.digital) << " " << int(r.analog);
    }
    EXPECT_EQ(card.state().digitalSeen, 0);
    EXPECT_EQ(card.state().analogSeen, 201);
}

// A screen that waits only for the card keeps the window alive: every read
// services the host, a run of unchanged reads yields the processor, and a
// closed window ends the loop, though the backend never polls.
TEST(Card, EveryReadServicesTheHostWhateverTheBackendDoes) {
    TracedHost<ClosedAfter> closing(200);
    RawCard device;
    platform::Card card(closing.host, device);
    int reads = 0;
    EXPECT_THROW(
        for (;;) {
            card.read(CardPort::Digital, 768);
            ++reads;
        },
        platform::RunEnd);
    EXPECT_EQ(reads, 199);
    EXPECT_EQ(closing.backend.services, 200);
    EXPECT_GT(closing.backend.idles, 50);  // about one in three unchanged reads

    // A read that finds a change does not wait.
    FakeHost fake;
    platform::Card other(fake.host, device);
    device.digital = 1;
    other.read(CardPort::Digital, 768);
    device.digital = 2;
    other.read(CardPort::Digital, 768);
    device.digital = 3;
    other.read(CardPort::Digital, 768);
    EXPECT_EQ(fake.backend.idles, 0);
}

// The device is serviced at every poll, whatever the program reads, and only
// while its wrapper lives; its bound on idle waits holds while it is there.
TEST(Card, TheDeviceIsServicedAtEveryPollAndBoundsTheIdleWaits) {
    FakeHost fake;
    RawCard device;
    device.within = 0.001;
    {
        platform::Card card(fake.host, device);
        for (int i = 0; i < 30; ++i) fake.host.readKey();
        EXPECT_EQ(device.services, 30);
        EXPECT_GT(device.lastService, 0);  // it is given the host's clock
        EXPECT_LE(device.lastService, fake.backend.time);
        EXPECT_GT(fake.backend.idles, 5);
        EXPECT_LE(fake.backend.time, 0.001 * fake.backend.idles + 1e-9);
    }
    for (int i = 0; i < 30; ++i) fake.host.readKey();
    EXPECT_EQ(device.services, 30);
    // Without the bound, an idle wait lasts to the next clock tick.
    EXPECT_GT(fake.backend.time, 0.03);
}

TEST(Card, OnlyAVirtualCardTakesInputsFromTheHostSide) {
    FakeHost fake;
    RawCard real;
    platform::Card realCard(fake.host, real);
    EXPECT_FALSE(realCard.state().inputsSettable);
    EXPECT_FALSE(realCard.setInputs(3, 4));
    EXPECT_EQ(realCard.state().digitalIn, 0);

    platform::VirtualCard virtualDevice;
    platform::Card card(fake.host, virtualDevice);
    EXPECT_TRUE(card.state().inputsSettable);
    const uint64_t before = card.state().version;
    EXPECT_TRUE(card.setInputs(3, 4));
    EXPECT_EQ(card.state().digitalIn, 3);
    EXPECT_EQ(card.state().analogIn, 4);
    const uint64_t after = card.state().version;
    EXPECT_GT(after, before);
    EXPECT_TRUE(card.setInputs(3, 4));
    EXPECT_EQ(card.state().version, after);  // nothing changed, nothing to redraw
    // The program sees them at its next read; unchanged reads change nothing.
    EXPECT_EQ(card.read(CardPort::Digital, 768), 3);
    EXPECT_EQ(card.state().digitalSeen, 3);
    const uint64_t seen = card.state().version;
    card.read(CardPort::Digital, 768);
    EXPECT_EQ(card.state().version, seen);
}

// The way out: digital 0, then analog 0, at the addresses in use, without
// the program's help.
TEST(Card, SwitchingOffNowWritesBothPortsAtTheAddressesInUse) {
    struct Case {
        const char* what;
        bool write;                                   // the program wrote 1 to 768 and 2 to 769 first
        std::optional<std::pair<int, int>> settings;  // what useAddresses reports
        std::vector<std::string> traced;
    };
    const Case cases[] = {
        {"never written, no addresses yet", false, std::pair(0, 0), {}},
        {"never written, no settings function", false, std::nullopt, {}},
        {"never written, settings read", false, std::pair(768, 769), {"out 768 0", "out 769 0"}},
        {"written, the settings moved the ports", true, std::pair(770, 771), {"out 770 0", "out 771 0"}},
        {"written, no settings function", true, std::nullopt, {"out 768 0", "out 769 0"}},
    };
    for (const Case& c : cases) {
        FakeHost fake;
        platform::VirtualCard device;
        platform::Card card(fake.host, device);
        if (c.settings) card.useAddresses([&c] { return *c.settings; });
        if (c.write) {
            card.write(CardPort::Digital, 768, 1);
            card.write(CardPort::Analog, 769, 2);
        }
        fake.trace.clear();
        card.switchOffNow();
        EXPECT_EQ(fake.trace, c.traced) << c.what;
        if (!c.traced.empty()) {
            EXPECT_EQ(device.digitalOut, 0) << c.what;
            EXPECT_EQ(device.analogOut, 0) << c.what;
            EXPECT_EQ(card.state().digitalOut, 0) << c.what;
        }
    }

    // A settings function that fails still lets the card go off.
    FakeHost fake;
    platform::VirtualCard device;
    platform::Card card(fake.host, device);
    card.write(CardPort::Digital, 768, 1);
    card.useAddresses([]() -> std::pair<int, int> { throw std::runtime_error("gone"); });
    fake.trace.clear();
    card.switchOffNow();
    EXPECT_EQ(fake.trace, (std::vector<std::string>{"out 768 0", "out 0 0"}));
}

TEST(DevPortCard, AFileThatCannotBeOpenedIsAFatalErrorNamingIt) {
    try {
        platform::openDevPortCard("/nonexistent/port");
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
        auto device = platform::openDevPortCard(path);
        EXPECT_EQ(device->pollWithin(), 0.001);  // its inputs change without an event
        platform::Card card(fake.host, *device);
        card.write(CardPort::Digital, 768, 10);
        card.write(CardPort::Analog, 769, 77);
        EXPECT_EQ(card.read(CardPort::Digital, 768), 10);
        EXPECT_EQ(card.read(CardPort::Analog, 769), 77);
        EXPECT_EQ(fake.trace, (std::vector<std::string>{"out 768 10", "out 769 77", "in 768 10", "in 769 77"}));
        card.write(CardPort::Digital, 70000, 1);  // outside the port space: never touched
        EXPECT_EQ(card.read(CardPort::Digital, 70000), 0xFF);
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
        {768, ""},
        {769, ""},
        {0x100, ""},
        {0x220, ""},
        {0x3E0, ""},
        {0x1EF, ""},
        {0x3AF, ""},
        {100, "outside 256 to 1023"},  // the keyboard controller
        {0x20, "outside"},             // the interrupt controller
        {0x70, "outside"},             // the CMOS clock
        {0xFF, "outside"},
        {0x400, "outside"},
        {0xCF8, "outside"},
        {-1, "outside"},
        {999999, "outside"},
        {0x378, "the first printer port"},
        {0x37F, "the first printer port"},
        {0x3F8, "the first serial port"},
        {0x3FF, "the first serial port"},
        {0x2F8, "the second serial port"},
        {0x1F0, "hard-disk"},
        {0x3F6, "floppy-disk and hard-disk"},
        {0x3B0, "video"},
        {0x3DF, "video"},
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
        auto device = platform::openDevPortCard(name);
        platform::Card card(fake.host, *device);
        EXPECT_EQ(card.refusedPort(768), "");
        EXPECT_NE(card.refusedPort(100), "");
        card.write(CardPort::Digital, 100, 0xFE);  // would reset the PC
        card.write(CardPort::Digital, 0x378, 1);
        card.write(CardPort::Digital, 768, 10);
        EXPECT_EQ(card.read(CardPort::Analog, 0x64), 0xFF);
        EXPECT_EQ(card.read(CardPort::Digital, 768), 10);
        // Only the write that went out is traced; the reads are what the program saw.
        EXPECT_EQ(fake.trace, (std::vector<std::string>{"out 768 10", "in 100 255", "in 768 10"}));
        // Switched off at a refused address: nothing is touched.
        card.useAddresses([] { return std::pair(100, 769); });
        fake.trace.clear();
        card.switchOffNow();
        EXPECT_EQ(fake.trace, (std::vector<std::string>{"out 769 0"}));
    }
    std::ifstream in(name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unlink(name.c_str());
    ASSERT_EQ(bytes.size(), 0x10000u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\0'), 0x10000 - 1);
    EXPECT_EQ(bytes[768], 10);
}

// Another program has the port file too: what it writes is read at once,
// and when it cuts the file short under a card that is reading it, the cut
// bytes read as a floating bus, without a fault; a byte written again
// lengthens the file and reads back.
TEST(DevPortCard, AFileCutShortUnderTheCardReadsAsAFloatingBus) {
    for (const off_t cutTo : {off_t(0), off_t(700), off_t(769)}) {
        std::string name = testing::TempDir() + "portsXXXXXX";
        const int other = mkstemp(name.data());
        ASSERT_GE(other, 0);
        ASSERT_EQ(ftruncate(other, 1024), 0);
        auto device = platform::openDevPortCard(name);
        const uint8_t in = 5, analog = 9;
        ASSERT_EQ(pwrite(other, &in, 1, 768), 1);
        ASSERT_EQ(pwrite(other, &analog, 1, 769), 1);
        EXPECT_EQ(device->read(CardPort::Digital, 768), 5) << cutTo;
        EXPECT_EQ(device->read(CardPort::Analog, 769), 9) << cutTo;
        ASSERT_EQ(ftruncate(other, cutTo), 0);
        // A cut within the mapped page is seen at the next look at the size.
        int reads = 0;
        while (device->read(CardPort::Analog, 769) != 0xFF && reads < 2000) ++reads;
        EXPECT_LT(reads, 2000) << cutTo;
        EXPECT_EQ(device->read(CardPort::Digital, 768), cutTo > 768 ? 5 : 0xFF) << cutTo;
        device->write(CardPort::Analog, 769, 42);
        EXPECT_EQ(device->read(CardPort::Analog, 769), 42) << cutTo;
        EXPECT_EQ(device->read(CardPort::Digital, 768), cutTo > 768 ? 5 : 0) << cutTo;
        close(other);
        unlink(name.c_str());
    }
}

// The virtual card takes any number the settings file can hold.
TEST(VirtualCard, RefusesNoPort) {
    platform::VirtualCard card;
    for (int port : {0, 100, 0x378, 768, 65535}) EXPECT_EQ(card.refusedPort(port), "");
}

}  // namespace
