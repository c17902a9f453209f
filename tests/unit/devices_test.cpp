// The device factory: what each set of options opens, in which order, and
// what the window is shown of it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fake_backend.h"
#include "platform/device_view.h"
#include "platform/setup/devices.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A window that remembers what it was shown.
struct ShownWindow : FakeBackend {
    void show(const platform::DeviceView& view) override {
        shown = view;
        ++shows;
    }
    platform::DeviceView shown;
    int shows = 0;
};

struct DevicesTest : testing::Test {
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "devicesXXXXXX").string();
        dir = mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir); }

    platform::WindowOpener opener() {
        return [this](const platform::WindowOptions&) {
            ++windowsOpened;
            auto w = std::make_unique<ShownWindow>();
            window = w.get();
            return w;
        };
    }

    fs::path dir;
    platform::TraceFile trace;
    int windowsOpened = 0;
    ShownWindow* window = nullptr;
};

TEST_F(DevicesTest, HeadlessRunsOnTheVirtualCardAndSpoolsIntoTheStartFolder) {
    platform::RunOptions o;
    o.headless = true;
    std::string error;
    ASSERT_TRUE(trace.open((dir / "trace.txt").string(), error)) << error;
    platform::Devices d(o, dir, trace, opener());
    EXPECT_EQ(windowsOpened, 0);
    EXPECT_TRUE(d.card->state().inputsSettable);
    EXPECT_EQ(d.view.card, &d.card->state());
    EXPECT_EQ(d.view.lpt, &d.lpt->state());
    ASSERT_TRUE(d.view.setCardInputs);
    d.view.setCardInputs(9, 99);
    EXPECT_EQ(d.card->read(platform::CardPort::Digital, 768), 9);
    d.view.setPrinterBusy(true);
    EXPECT_NE(d.lpt->status(), platform::Lpt::ready);
    d.view.setPrinterBusy(false);
    d.lpt->write(" 1 Stap\r\n");  // a printout line, whatever else shares the port
    EXPECT_EQ(slurp(dir / "LPT1.PRN"), " 1 Stap\r\n");
    // Every line is in the trace file as it happens.
    std::vector<std::string> traced;
    for (const auto& e : platform::readTrace(slurp(dir / "trace.txt")).events) traced.push_back(platform::formatTraceEvent(e));
    EXPECT_EQ(traced, (std::vector<std::string>{"in 768 9", "lpt 20 31 20 53 74 61 70 0D 0A"}));
    // Without a script nothing could come: the first wait ends the run.
    EXPECT_THROW(
        for (;;) d.host->readKey(), platform::RunEnd);
}

TEST_F(DevicesTest, TheWindowIsShownTheDevicesAndARealCardsInputsStayReadOnly) {
    const fs::path port = dir / "port";
    std::ofstream(port, std::ios::binary) << std::string(1024, '\0');
    platform::RunOptions o;
    o.card = platform::RunOptions::CardKind::DevPort;
    o.cardPath = port.string();
    o.lpt = platform::RunOptions::LptKind::Spool;
    o.lptTarget = (dir / "printer.txt").string();
    platform::Devices d(o, dir, trace, opener());
    ASSERT_EQ(windowsOpened, 1);
    EXPECT_EQ(window->shows, 1);
    EXPECT_EQ(window->shown.card, &d.card->state());
    EXPECT_EQ(window->shown.lpt, &d.lpt->state());
    EXPECT_FALSE(window->shown.setCardInputs);  // a real card's inputs are read only
    EXPECT_FALSE(d.card->state().inputsSettable);
    d.card->write(platform::CardPort::Digital, 768, 5);
    EXPECT_EQ(slurp(port)[768], 5);
    d.lpt->write("X");
    EXPECT_EQ(slurp(dir / "printer.txt"), "X");
}

// A card or printer that cannot be opened ends the start before a window
// opens.
TEST_F(DevicesTest, ACardThatCannotBeOpenedNeverOpensAWindow) {
    platform::RunOptions o;
    o.card = platform::RunOptions::CardKind::DevPort;
    o.cardPath = (dir / "none" / "port").string();
    EXPECT_THROW(platform::Devices(o, dir, trace, opener()), platform::FatalError);
    EXPECT_EQ(windowsOpened, 0);
}

}  // namespace
