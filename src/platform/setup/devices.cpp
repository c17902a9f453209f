#include "platform/setup/devices.h"

#include "platform/card/card_backends.h"
#include "platform/card/firmata_card.h"
#include "platform/files/host_config.h"
#include "platform/lpt/lpt_backends.h"
#include "platform/panel/panel_layout.h"
#include "platform/text/visible_text.h"

namespace platform {

namespace {

// The card and the printer port the options name, not yet behind their
// wrappers: one case a kind. Throws FatalError.
std::unique_ptr<CardDevice> openCard(const RunOptions& o) {
    switch (o.card) {
    case RunOptions::CardKind::DevPort: return openDevPortCard(o.cardPath);
    case RunOptions::CardKind::Firmata: return openFirmataCard(o.firmata);
    case RunOptions::CardKind::Virtual: break;
    }
    return std::make_unique<VirtualCard>();
}

// In a window a board that cannot be used is said in a notice and the run
// goes on with the virtual card, so that the lesson can; a headless run (a
// class being graded) ends, never to run on the wrong card.
// Several boards that answer are a question, in a window and to a script.
std::unique_ptr<CardDevice> openCardOrTell(const RunOptions& o, Overlay& notice, std::vector<std::string>& choice) {
    if (o.card != RunOptions::CardKind::Firmata || (o.headless && o.script.empty())) return openCard(o);
    try {
        return openCard(o);
    } catch (const SeveralBoards& e) {
        sayOnStderr(e.what());
        choice = e.boards;
        notice = {boardQuestion(e.boards), {}, 0};
        for (size_t i = 0; i < e.boards.size(); ++i) notice.choices.push_back(std::string(1, char('A' + i)));
        notice.choices.push_back("Geen");
        return std::make_unique<BoardChooser>(o.firmata);
    } catch (const FatalError& e) {
        if (o.headless) throw;
        sayOnStderr(e.what());
        notice = {boardNotice(e.what()), {"Verder"}, 0};
        return std::make_unique<VirtualCard>();
    }
}

std::unique_ptr<LptDevice> openLpt(const RunOptions& o, const std::filesystem::path& startDir) {
    const PrinterChoice c = choosePrinter(o, !o.headless, defaultPrintQueue);
    auto file = [&](const char* name) { return c.target.empty() ? (startDir / name).string() : c.target; };
    std::unique_ptr<LptDevice> printer;
    switch (c.kind) {
    case RunOptions::LptKind::Device: printer = openDeviceLpt(c.target); break;
    case RunOptions::LptKind::Queue: printer = openQueueLpt(c.target); break;
    case RunOptions::LptKind::Pdf: printer = openPdfLpt(file("LPT1.PDF")); break;
    case RunOptions::LptKind::Arm:
    case RunOptions::LptKind::Spool: printer = openSpoolLpt(file("LPT1.PRN")); break;
    }
    if (c.arm) return openArmLpt(std::move(printer));
    return printer;
}

// The live diagram hears every event of the run, drawn with the card's
// ports as the settings give them.
void addTimeline(Devices& d) {
    d.timeline = std::make_unique<timeline::LivePanel>();
    d.host->addTraceListener([&d](const TraceEvent& e) {
        const auto [digital, analog] = d.card->addressesInUse();
        if (digital != 0 || analog != 0) d.timeline->live.timeline.ports = {digital, analog};
        timeline::addLive(d.timeline->live, e);
    });
    // The inputs as they are, also those the program has not read yet.
    d.inputsHook = d.host->addPollHook([&d](double now) {
        const CardState& c = d.card->state();
        timeline::seeInputs(d.timeline->live, now, c.digitalIn, c.analogIn);
    });
    d.view.pictures.push_back(
        timeline::livePicture(*d.timeline, panel::width, panel::height, [b = d.backend.get()] { return b->now(); }));
    d.view.showTimeline = [t = d.timeline.get()](bool shown) { t->shown = shown; };
    d.view.timelineShown = [t = d.timeline.get()] { return t->shown; };
}

}  // namespace

PrinterChoice choosePrinter(const RunOptions& o, bool window, const std::function<std::string()>& defaultQueue) {
    using K = RunOptions::LptKind;
    if (!o.lptDefault) {
        if (o.lpt == K::Arm) return {K::Spool, o.lptTarget, true};
        if (o.lpt == K::Queue && o.lptTarget.empty()) return {K::Queue, defaultQueue(), false};
        return {o.lpt, o.lptTarget, false};
    }
    // The virtual card brings the virtual arm, which passes printouts on.
    const bool arm = o.card == RunOptions::CardKind::Virtual;
    // A run in a window prints on paper when the system has a printer; a
    // headless run (a test, a class being graded) never does.
    if (window)
        if (std::string queue = defaultQueue(); !queue.empty()) return {K::Queue, std::move(queue), arm};
    return {K::Spool, "", arm};
}

Devices::Devices(const RunOptions& o, const std::filesystem::path& startDir, TraceFile& trace,
                 const WindowOpener& openWindow)
    : cardDevice(openCardOrTell(o, cardNotice, boardChoice)), lptDevice(openLpt(o, startDir)) {
    if (o.headless) {
        auto headless = std::make_unique<HeadlessBackend>(HeadlessOptions{.realtime = o.realtime});
        // Without a script nothing could ever come: the first wait ends the run.
        headless->setEndWhenWaiting(o.script.empty());
        backend = std::move(headless);
    } else {
        WindowOptions window;
        window.configFile = hostConfigPath();
        window.captureMouse = o.captureMouse;
        // The panel shows at first with the virtual card, which is only there
        // to see on it (also when it stands in for a board that could not be
        // used); a real card stands on the desk.
        window.panelShown = o.panel.value_or(
            readHostConfig(window.configFile).panel.value_or(dynamic_cast<VirtualCard*>(cardDevice.get()) != nullptr));
        backend = openWindow(window);
    }
    host = std::make_unique<Host>(*backend);
    if (trace.isOpen()) host->setTraceSink([&trace](const std::string& line) { trace.write(line); });
    card = std::make_unique<Card>(*host, *cardDevice);
    lpt = std::make_unique<Lpt>(*host, *lptDevice);
    view = viewOf(*card, *lpt);
    if (auto* arm = dynamic_cast<ArmDevice*>(lptDevice.get())) {
        arm->traceTo([h = host.get()](TraceEvent e) { h->trace(std::move(e)); });
        view.arm = &arm->armState();
    }
    addTimeline(*this);
    backend->show(view);
    if (!boardChoice.empty()) {
        host->setOverlay(cardNotice, [this](int chosen) {
            auto* chooser = static_cast<BoardChooser*>(cardDevice.get());
            if (chosen >= int(boardChoice.size())) return chooser->chooseNone();
            if (const std::string error = chooser->choose(boardChoice[size_t(chosen)]); !error.empty()) {
                sayOnStderr(error);
                host->setOverlay({boardNotice(error), {"Verder"}, 0});
            }
        });
    } else if (cardNotice.shown()) {
        host->setOverlay(cardNotice);
    }
}

bool Devices::noBoardChosen() const {
    return !boardChoice.empty() && !static_cast<const BoardChooser*>(cardDevice.get())->settled();
}

Devices::~Devices() { host->removePollHook(inputsHook); }

}  // namespace platform
