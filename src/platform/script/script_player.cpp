#include "platform/script/script_player.h"

#include <cmath>
#include <cstdio>

#include "platform/devices/card.h"
#include "platform/devices/lpt.h"
#include "platform/host/host.h"
#include "platform/host/output_file.h"
#include "platform/panel/panel_source.h"
#include "platform/screen/presentation.h"
#include "platform/screen/render.h"
#include "platform/script/screen_text.h"
#include "platform/text/visible_text.h"

namespace platform {

using Kind = ScriptItem::Kind;

namespace {

// Reads of the program after which an item that waits for the program to
// react is applied anyway: a couple of seconds of a loop that never waits.
constexpr uint64_t busyReads = 2000;
// Waits without a button read, with keyboard reads, after which a click's
// release is dropped: the program went on to read only the keyboard.
constexpr int releaseDropWaits = 3;
// A key waits this long for a once-a-second event that is about to run.
constexpr double onceASecondMargin = 0.005;

const char* kindName(Kind k) {
    switch (k) {
    case Kind::Key: return "key";
    case Kind::Move: return "move";
    case Kind::Point: return "point";
    case Kind::Press: return "press";
    case Kind::Release: return "release";
    case Kind::Click: return "click";
    case Kind::Wait: return "wait";
    case Kind::Card: return "card";
    case Kind::Lpt: return "lpt";
    case Kind::PanelClick: return "panel click";
    case Kind::PanelTimeline: return "panel timeline";
    case Kind::Screenshot: return "screenshot";
    case Kind::Dump: return "dump";
    case Kind::Expect: return "expect";
    case Kind::ExpectOut: return "expect out";
    case Kind::Quit: return "quit";
    }
    return "?";
}

bool isMouseItem(Kind k) {
    return k == Kind::Move || k == Kind::Point || k == Kind::Press || k == Kind::Release || k == Kind::Click;
}

std::string readsText(bool key, bool button, bool motion) {
    if (!key && !button && !motion) return "the program reads neither the keyboard nor the mouse here";
    if (key && !button && !motion) return "the program reads only the keyboard here";
    if (!key && button && !motion) return "the program reads only the mouse buttons here";
    if (!key && !button && motion) return "the program reads only the mouse motion here";
    if (!key) return "the program reads only the mouse here";
    if (!button) return "the program reads the keyboard and the mouse motion, not the buttons, here";
    if (!motion) return "the program reads the keyboard and the mouse buttons, not the motion, here";
    return "the program reads the keyboard and the mouse here but does not take the item";
}

}  // namespace

std::string checkScript(const Script& script, const ScriptDevices& devices) {
    for (const ScriptItem& item : script.items) {
        const std::string line = script.name + " line " + std::to_string(item.line);
        const std::string at = line + ": ";
        if (isMouseItem(item.kind) && !devices.mouse)
            return line + " (" + kindName(item.kind) +
                   "): the program reads only the keyboard here (it was started with /C)";
        if (item.kind == Kind::Card && !(devices.card && devices.card->state().inputsSettable))
            return at + "card needs the virtual card (--card virtual)";
        if (item.kind == Kind::Lpt && !devices.lpt) return at + "lpt needs a printer port";
        if (item.kind == Kind::Point && !devices.pointer) return at + "point cannot find the pointer";
        const bool panelShot = item.kind == Kind::Screenshot && item.a == int(ShotForm::Panel);
        if ((item.kind == Kind::PanelClick || panelShot) && !devices.view) return at + "the run has no card panel";
        if (item.kind == Kind::PanelTimeline && !(devices.view && devices.view->showTimeline))
            return at + "the run has no timing diagram in its card panel";
        if (item.kind == Kind::PanelClick && item.text != "lpt" &&
            !(devices.card && devices.card->state().inputsSettable))
            return at + "panel click " + item.text + " needs the virtual card (--card virtual)";
    }
    return "";
}

ScriptPlayer::ScriptPlayer(Script script, ScriptDevices devices, bool endWhenDone, double timeout)
    : script_(std::move(script)), devices_(std::move(devices)), endWhenDone_(endWhenDone), timeout_(timeout) {}

const panel::PanelSource& ScriptPlayer::panel() {
    if (!panel_) panel_ = std::make_unique<panel::PanelSource>(panel::panelSource(*devices_.view));
    return *panel_;
}

std::string ScriptPlayer::where(const ScriptItem& item) const {
    return script_.name + " line " + std::to_string(item.line);
}

// A screenshot or dump: a stop signal while its reader is slow ends the
// run with the signal's own status, any failure with status 2.
void ScriptPlayer::writeItemFile(Host& host, const ScriptItem& item, std::string_view bytes) {
    std::string error;
    writing_ = true;
    struct Written {
        bool& writing;
        ~Written() { writing = false; }
    } written{writing_};
    if (writeOutputFile(
            item.text, bytes, timeout_, [&host] { host.keepAlive(); }, error))
        return;
    host.keepAlive();
    sayOnStderr(where(item) + ": " + kindName(item.kind) + " " + item.text + ": " + error);
    throw RunEnd{2};
}

void ScriptPlayer::reportOutFailures() {
    for (; reported_ < outFailures_.size(); ++reported_) {
        const OutFailure& f = outFailures_[reported_];
        sayOnStderr(where(script_.items[f.item]) + ": " + failureMessage(outputs_, f.expect));
    }
}

int ScriptPlayer::finish(int status) {
    reportOutFailures();
    // A run that ended before an expectation of its script was judged (the
    // script itself left the program, or its window was closed) has not met it.
    size_t unjudged = 0;
    const size_t first = active_ && script_.items[next_ - 1].kind == Kind::ExpectOut ? next_ - 1 : next_;
    for (size_t i = first; i < script_.items.size(); ++i) {
        const ScriptItem& item = script_.items[i];
        if (item.kind != Kind::Expect && item.kind != Kind::ExpectOut) continue;
        ++unjudged;
        if (status == 0) sayOnStderr(where(item) + ": the run ended before this expectation was judged");
    }
    return status == 0 && (!outFailures_.empty() || unjudged > 0) ? 3 : status;
}

void ScriptPlayer::traced(const TraceEvent& e) {
    if (e.kind == TraceKind::Out) outputs_.write(e.time, int(e.numbers[0]), int(e.numbers[1]));
}

std::optional<double> ScriptPlayer::nextDeadline() const {
    if (!active_) return std::nullopt;
    const ScriptItem& item = script_.items[next_ - 1];
    if (item.kind == Kind::Wait) return deadline_;
    // judged in the first millisecond after its last moment
    if (item.kind == Kind::ExpectOut) return (item.hasB ? item.until : item.seconds) + 0.001;
    return std::nullopt;
}

// Every read counts itself just before it services the host, so the counter
// that moved since the last service tells which read this is.
ScriptPlayer::Read ScriptPlayer::readKind(const Host& host) {
    Read read = Read::Other;
    if (host.keyReads() != keyReads_)
        read = Read::Key;
    else if (host.buttonReads() != buttonReads_)
        read = Read::Button;
    else if (host.motionReads() != motionReads_)
        read = Read::Motion;
    keyReads_ = host.keyReads();
    buttonReads_ = host.buttonReads();
    motionReads_ = host.motionReads();
    return read;
}

// Reads of `kind` that have seen the applied state and are over: those after
// the one applying it, and that one itself when it was of the kind, but not
// the read now in progress.
static uint64_t seenReads(uint64_t now, uint64_t atApply, bool appliedInRead, bool inReadNow) {
    return now - atApply + (appliedInRead ? 1 : 0) - (inReadNow ? 1 : 0);
}

bool ScriptPlayer::taken(Host& host, Read read) {
    const ScriptItem& item = script_.items[next_ - 1];
    switch (item.kind) {
    case Kind::Key:
        // Taken when the program has read it; the next key still waits for
        // a keyboard read that finds none (keyBetweenPresses).
        if (host.keysWaiting() != 0) return false;
        keyPending_ = true;
        keyEmptySeen_ = false;
        keyTakenAt_ = host.backend().now();
        return true;
    case Kind::Move:
    case Kind::Point: return seenReads(host.motionReads(), appliedReads_, appliedInRead_, read == Read::Motion) > 0;
    case Kind::Press:
    case Kind::Release: return seenReads(host.buttonReads(), appliedReads_, appliedInRead_, read == Read::Button) > 0;
    case Kind::Click:
        // A release that no button read comes for is dropped once the
        // program has gone on to read only the keyboard.
        if (phase_ == Phase::Releasing && releaseWaits_ >= releaseDropWaits) return true;
        if (seenReads(host.buttonReads(), appliedReads_, appliedInRead_, read == Read::Button) == 0) return false;
        if (phase_ == Phase::Releasing) return true;
        // The press was seen: the release is for the next button read.
        host.setButtons(0);
        phase_ = Phase::Releasing;
        appliedReads_ = host.buttonReads();
        appliedInRead_ = read == Read::Button;
        releaseWaits_ = 0;
        keyReadsAtPress_ = host.keyReads();
        buttonReadsAtPress_ = host.buttonReads();
        return false;
    case Kind::Wait: return host.backend().now() >= deadline_;
    case Kind::ExpectOut: {
        // Taken once its time has passed, met or not: a run that fails one
        // goes on, so that its trace shows what the program did after.
        const OutputExpectation expect{item.a, item.b, item.seconds, item.until, item.hasB};
        const auto met = judge(outputs_, expect, host.backend().now());
        if (!met) return false;
        if (!*met) outFailures_.push_back({next_ - 1, expect});
        return true;
    }
    default: return true;
    }
}

void ScriptPlayer::apply(Host& host, Read read, const ScriptItem& item) {
    switch (item.kind) {
    case Kind::Key: host.pushKey(item.text); break;
    case Kind::Move: host.addMotion(item.a, item.b); break;
    case Kind::Point: {
        const auto [x, y] = devices_.pointer();
        host.addMotion(int(std::lround(item.a - x)), int(std::lround(item.b - y)));
        break;
    }
    case Kind::Press:
    case Kind::Click:
        host.setButtons(item.a);
        phase_ = Phase::Pressing;
        break;
    case Kind::Release: host.setButtons(0); break;
    case Kind::Wait: deadline_ = host.backend().now() + item.seconds; break;
    case Kind::Card:
        devices_.card->setInputs(uint8_t(item.a), item.hasB ? uint8_t(item.b) : devices_.card->state().analogIn);
        break;
    case Kind::Lpt: devices_.lpt->setForcedBusy(item.a != 0); break;
    case Kind::PanelClick: {
        const panel::PanelSource& p = panel();
        if (auto change = panel::clickNamed(p.state(), item.text)) p.apply(*change);
        break;
    }
    case Kind::PanelTimeline: devices_.view->showTimeline(item.a != 0); break;
    case Kind::Screenshot: screenshot(host, item); break;
    case Kind::Dump: dump(host, item); break;
    case Kind::Expect: expectOnScreen(host, item); break;
    case Kind::ExpectOut: break;  // judged as it is taken
    case Kind::Quit: throw RunEnd{0};
    }
    const bool buttons = item.kind == Kind::Press || item.kind == Kind::Release || item.kind == Kind::Click;
    const bool motion = item.kind == Kind::Move || item.kind == Kind::Point;
    appliedReads_ = buttons ? host.buttonReads() : motion ? host.motionReads() : 0;
    appliedInRead_ = (buttons && read == Read::Button) || (motion && read == Read::Motion);
}

void ScriptPlayer::screenshot(Host& host, const ScriptItem& item) {
    RgbImage screen = render(host.screen());
    drawOverlay(screen, host.screen(), host.overlay());
    RgbImage picture;
    switch (ShotForm(item.a)) {
    case ShotForm::Raw: picture = screen; break;
    case ShotForm::Window: picture = shownPicture(screen); break;
    case ShotForm::Panel: {
        const RgbImage panelPicture = panel::renderPanel(panel().state(), panel().pictures);
        picture = shownPicture(screen, &panelPicture);
        break;
    }
    }
    const std::vector<uint8_t> png = encodePng(picture);
    writeItemFile(host, item, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

void ScriptPlayer::dump(Host& host, const ScriptItem& item) { writeItemFile(host, item, screenDump(host.screen())); }

void ScriptPlayer::expectOnScreen(Host& host, const ScriptItem& item) {
    // Count the expected characters, not its bytes.
    int count = 0;
    for (size_t i = 0; i < item.text.size();) {
        decodeUtf8(item.text, i);
        ++count;
    }
    const std::string found = screenText(host.screen(), item.a - 1, item.b - 1, count);
    if (found != item.text) {
        reportOutFailures();
        sayOnStderr(where(item) + ": expected \"" + item.text + "\" at row " + std::to_string(item.a) + ", column " +
                    std::to_string(item.b) + ", found \"" + found + "\"");
        throw RunEnd{3};
    }
}

namespace {
bool isScreenItem(Kind k) { return k == Kind::Screenshot || k == Kind::Dump || k == Kind::Expect; }
}  // namespace

// Between two key presses of a person the program's polls see no key (and so
// clear its Esc flag), and a program that reads the keyboard again has
// answered the key: a key is over once a keyboard read after the one that took
// it has found the buffer empty. A program that stops reading the keyboard
// gets over it after the bound.
void ScriptPlayer::keyBetweenPresses(Host& host, Read read, double now) {
    if (!keyEmptySeen_) {
        keyEmptySeen_ = true;
        keyGateReads_ = host.keyReads();
        keyGateInRead_ = read == Read::Key;
    }
    if (seenReads(host.keyReads(), keyGateReads_, keyGateInRead_, read == Read::Key) == 0 &&
        now - keyTakenAt_ < timeout_)
        return;
    keyPending_ = false;
}

void ScriptPlayer::idle() {
    idledSinceInput_ = true;
    readsWithoutWait_ = 0;
    if (active_ && phase_ == Phase::Releasing && script_.items[next_ - 1].kind == Kind::Click &&
        buttonReads_ == buttonReadsAtPress_ && keyReads_ != keyReadsAtPress_)
        ++releaseWaits_;
    if (endWhenDone_ && finished()) throw RunEnd{0};
}

// Keeps the counts of the reads of the last second of the clock.
void ScriptPlayer::noteReads(double now) {
    if (now < windowAt_ + 1.0) return;
    lastWindow_ = {keyReads_ - windowStart_.key, buttonReads_ - windowStart_.button,
                   motionReads_ - windowStart_.motion};
    windowStart_ = {keyReads_, buttonReads_, motionReads_};
    windowAt_ = now;
    windowSeen_ = true;
}

// An item the program has not taken within the bound ends the run.
void ScriptPlayer::checkTaken(double now) const {
    const ScriptItem& item = script_.items[next_ - 1];
    if (item.kind == Kind::Wait || item.kind == Kind::ExpectOut || now - appliedAt_ < timeout_) return;
    const Reads r = windowSeen_ ? lastWindow_
                                : Reads{keyReads_ - windowStart_.key, buttonReads_ - windowStart_.button,
                                        motionReads_ - windowStart_.motion};
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", timeout_);
    sayOnStderr(where(item) + " (" + kindName(item.kind) + "): " + readsText(r.key != 0, r.button != 0, r.motion != 0) +
                " (not taken after " + seconds + " s)");
    throw RunEnd{2};
}

void ScriptPlayer::service(Host& host) {
    if (writing_) return;
    serviceItems(host);
    // A wait ends on time also while a tone holds the program up.
    if (auto deadline = nextDeadline()) host.serviceBy(*deadline);
}

void ScriptPlayer::serviceItems(Host& host) {
    const Read read = readKind(host);
    const double now = host.backend().now();
    noteReads(now);
    ++readsWithoutWait_;
    if (active_) {
        if (!taken(host, read)) {
            checkTaken(now);
            return;
        }
        active_ = false;
        readsWithoutWait_ = 0;
        // A person presses the next key some time after letting the button
        // go: not to the keyboard read of the poll that saw the release.
        const Kind took = script_.items[next_ - 1].kind;
        if ((took == Kind::Click || took == Kind::Release) && read == Read::Key && next_ < script_.items.size() &&
            script_.items[next_].kind == Kind::Key)
            return;
    }
    if (keyPending_) keyBetweenPresses(host, read, now);
    // A program that goes on without waiting for input has reacted as far as
    // it will: screen items and the end of the script do not wait for it.
    const bool busy = readsWithoutWait_ >= busyReads;
    if (busy && endWhenDone_ && finished()) throw RunEnd{0};
    while (next_ < script_.items.size()) {
        const ScriptItem& item = script_.items[next_];
        if (isScreenItem(item.kind) && !idledSinceInput_ && !busy) return;
        // The next input, and what looks at the program's answer to a key,
        // wait until it has gone on to read the keyboard again.
        if ((item.kind == Kind::Key || isMouseItem(item.kind) || isScreenItem(item.kind)) && keyPending_) return;
        if (item.kind == Kind::Key && host.onceASecondNear(onceASecondMargin)) return;
        ++next_;
        if (!isScreenItem(item.kind)) idledSinceInput_ = false;
        apply(host, read, item);
        if (isScreenItem(item.kind) || item.kind == Kind::Card || item.kind == Kind::Lpt ||
            item.kind == Kind::PanelClick || item.kind == Kind::PanelTimeline)
            continue;
        active_ = true;
        appliedAt_ = now;
        readsWithoutWait_ = 0;
        // A wait of no time is over at once, and so is an expectation on a
        // time already past.
        if ((item.kind == Kind::Wait || item.kind == Kind::ExpectOut) && taken(host, read)) {
            active_ = false;
            continue;
        }
        return;
    }
}

}  // namespace platform
