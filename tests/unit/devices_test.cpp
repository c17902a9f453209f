// The device factory: what each set of options opens, in which order, and
// what the window is shown of it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "fake_backend.h"
#include "platform/card/card_backends.h"
#include "platform/panel/device_view.h"
#include "platform/panel/panel_layout.h"
#include "platform/panel/panel_render.h"
#include "platform/panel/panel_source.h"
#include "platform/setup/devices.h"
#include "temp_folder.h"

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
    platform::WindowOpener opener() {
        return [this](const platform::WindowOptions&) {
            ++windowsOpened;
            auto w = std::make_unique<ShownWindow>();
            window = w.get();
            return w;
        };
    }

    TempFolder temp;
    fs::path dir = temp.path;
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
    for (const auto& e : platform::readTrace(slurp(dir / "trace.txt")).events)
        traced.push_back(platform::formatTraceEvent(e));
    EXPECT_EQ(traced, (std::vector<std::string>{"in 768 9", "lpt 20 31 20 53 74 61 70 0D 0A"}));
    // Without a script nothing could come: the first wait ends the run.
    EXPECT_THROW(for (;;) d.host->readKey(), platform::RunEnd);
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

// The timing diagram over the panel hears what the card does, at the
// addresses the program uses, and is drawn into the panel once shown.
TEST_F(DevicesTest, TheLiveTimingDiagramInThePanel) {
    platform::RunOptions o;
    o.lpt = platform::RunOptions::LptKind::Spool;
    o.lptTarget = (dir / "printer.txt").string();
    platform::Devices d(o, dir, trace, opener());
    const platform::DeviceView& view = window->shown;
    ASSERT_TRUE(view.showTimeline);
    ASSERT_EQ(view.pictures.size(), 1u);
    const platform::PanelPicture& picture = view.pictures[0];
    EXPECT_EQ(picture.area, (platform::PixelRect{0, 0, platform::panel::width, platform::panel::height}));
    EXPECT_FALSE(picture.shown());
    EXPECT_FALSE(view.timelineShown());

    // The settings' ports are elsewhere: 816 is the digital one.
    d.card->useAddresses([] { return std::pair(816, 817); });
    window->time = 1;
    const uint64_t before = picture.version();
    window->time = 2.5;
    d.card->write(platform::CardPort::Digital, 816, 2);
    EXPECT_NE(picture.version(), before);
    window->time = 4;
    view.showTimeline(true);
    EXPECT_TRUE(picture.shown());

    const platform::panel::PanelSource source = platform::panel::panelSource(view);
    const platform::RgbImage panel = platform::panel::renderPanel(source.state(), source.pictures);
    double scale = 0;
    const timeline::Layout l = timeline::liveLayout(d.timeline->live, 4, panel.width, panel.height, scale);
    const timeline::Lane* out1 = l.find(timeline::Lane::Kind::Bit, false, 1);
    ASSERT_TRUE(out1);
    // The reddest pixel of output 1's lane in the column of a moment.
    auto highRow = [&](double t) {
        const int x = int(std::lround(l.x(t) * scale));
        int best = -1, redness = -1;
        for (int y = int(out1->top * scale); y < int(out1->bottom() * scale); ++y) {
            const uint32_t p = panel.pixels[size_t(y) * panel.width + size_t(x)];
            const int r = int(p >> 16) - int((p >> 8) & 0xFF);
            if (r > redness) redness = r, best = y;
        }
        return best;
    };
    EXPECT_LT(highRow(3.5), highRow(1.5) - 3) << "output 1 is high after 2.5 s";
}

// A board that cannot be used leaves a window run on the virtual card: the
// panel is shown, its inputs settable, and the notice says why.
TEST_F(DevicesTest, ABoardThatCannotBeUsedOpensTheWindowOnThePanel) {
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    platform::RunOptions o;
    o.card = platform::RunOptions::CardKind::Firmata;
    o.firmata.device = (dir / "ttyACM-none").string();
    o.lpt = platform::RunOptions::LptKind::Spool;
    o.lptTarget = (dir / "printer.txt").string();
    bool panelShown = false;
    platform::Devices d(o, dir, trace, [&](const platform::WindowOptions& w) {
        panelShown = w.panelShown;
        return std::make_unique<ShownWindow>();
    });
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(panelShown);
    EXPECT_TRUE(d.view.setCardInputs);
    EXPECT_TRUE(d.cardNotice.shown());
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

namespace {

// Who takes a run's printouts, from its options, its window and the
// system's default print queue.
TEST(PrinterChoice, ADefaultQueueTakesAWindowsPrintoutsWhenNoPortIsChosen) {
    using K = platform::RunOptions::LptKind;
    struct Case {
        std::vector<std::string> args;
        bool window;
        std::string queue;  // the system's default, "" none
        K kind;
        std::string target;
        bool arm;
    };
    const Case cases[] = {
        // No --lpt: the virtual card's arm before the default queue, in a window only.
        {{}, true, "KLAS", K::Queue, "KLAS", true},
        {{}, true, "", K::Spool, "", true},
        {{}, false, "KLAS", K::Spool, "", true},
        {{"--card", "devport"}, true, "KLAS", K::Queue, "KLAS", false},
        {{"--card", "devport"}, true, "", K::Spool, "", false},
        // A port chosen is the one used.
        {{"--lpt", "arm"}, true, "KLAS", K::Spool, "", true},
        {{"--lpt", "arm:/tmp/a.prn"}, true, "KLAS", K::Spool, "/tmp/a.prn", true},
        {{"--lpt", "spool"}, true, "KLAS", K::Spool, "", false},
        {{"--lpt", "lp"}, false, "KLAS", K::Queue, "KLAS", false},
        {{"--lpt", "lp:LOKAAL12"}, true, "KLAS", K::Queue, "LOKAAL12", false},
        {{"--lpt", "pdf"}, true, "KLAS", K::Pdf, "", false},
        {{"--lpt", "pdf:/tmp/x.pdf"}, false, "", K::Pdf, "/tmp/x.pdf", false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto o = platform::parseRunOptions(c.args, error);
        ASSERT_TRUE(o) << error;
        int asked = 0;
        const auto p = platform::choosePrinter(*o, c.window, [&] {
            ++asked;
            return c.queue;
        });
        const std::string what = (c.args.empty() ? "(none)" : c.args.back()) + (c.window ? " window" : " headless");
        EXPECT_EQ(p.kind, c.kind) << what;
        EXPECT_EQ(p.target, c.target) << what;
        EXPECT_EQ(p.arm, c.arm) << what;
        // CUPS is asked only when its answer counts.
        EXPECT_LE(asked, 1) << what;
        if (!c.window && c.args.empty()) {
            EXPECT_EQ(asked, 0) << what;
        }
    }
}

}  // namespace
