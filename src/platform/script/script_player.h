#pragma once
// Plays a script into a run. Keys and mouse items are input the program
// reads: each is given when every earlier item has been carried out, and is
// carried out when the program has taken it: a key when a keyboard read has
// taken it from the buffer (the next input item, a screen item and the end of
// the script also wait until a later keyboard read has found none, as between
// the key presses of a person), a press or release when
// a button read has seen it (a click: the press by one button read, the
// release by the next; a key after it is not given to the poll that saw the
// release), motion when it was read. Every other item is carried out by the
// host at its own time, from the polls, whatever the program reads (also
// while a tone holds it up): card, printer and panel items at once, a wait
// when the clock has passed it (counted from when the item before it was
// carried out), an expectation on the outputs once its time has passed.
// Screen items (screenshot, dump, expect) wait until the program has finished
// reacting to the input before them, that is until it next waits for input,
// or until it has gone on reading for a while without waiting (a program loop
// that never waits).
//
// An item the program does not take within a bound of clock time (a key while
// only the mouse is read, a click during a name entry) ends the run with
// status 2 and a message naming the line and what the program reads there.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/trace.h"
#include "platform/panel/panel_source.h"
#include "platform/script/port_history.h"
#include "platform/script/script.h"

namespace platform {

class Card;
class Host;
class Lpt;

struct ScriptDevices {
    Card* card = nullptr;  // for "card", which needs a card whose inputs can be set
    Lpt* lpt = nullptr;    // for "lpt"
    // Where the program's pointer is, for "point".
    std::function<std::pair<double, double>()> pointer;
    // False when the program never reads the mouse (started for the keys only).
    bool mouse = true;
    // The devices as the card panel sees them, for "panel click" and
    // "screenshot FILE panel".
    const DeviceView* view = nullptr;
};

// Clock seconds the program may leave an item untaken: longer than any wait a
// step program can make.
constexpr double defaultScriptTimeout = 600;

// A script that needs a device the run does not have, or gives mouse items to
// a run that never reads the mouse: a message naming the line, or "" when all
// is well.
std::string checkScript(const Script& script, const ScriptDevices& devices);

class ScriptPlayer {
public:
    // endWhenDone: once every item is taken, the run ends with status 0 the
    // next time the program waits for input (a headless run).
    ScriptPlayer(Script script, ScriptDevices devices, bool endWhenDone, double timeout = defaultScriptTimeout);

    // Called at every read of the program's input. Throws RunEnd: 0 when the
    // script is done (or quit), 3 when an expectation on the screen fails, 2
    // when a file cannot be written or an item is not taken in time.
    void service(Host& host);
    // The run is over with `status`: reports the expectations on the outputs
    // that were not met and those the run ended before (on stderr, in the
    // script's order) and gives the status to end with: 3 for a run that
    // would end with 0 otherwise.
    int finish(int status);
    // The program waits for input (the backend is about to idle).
    void idle();
    // An event of the trace as it happens: the writes to the card's ports
    // are what "expect out" is judged on.
    void traced(const TraceEvent& event);
    // The clock time the current wait ends at, if one is running: a wait, or
    // an expectation on the outputs that is judged once its time has passed.
    std::optional<double> nextDeadline() const;
    bool finished() const { return next_ >= script_.items.size() && !active_ && !keyPending_; }

private:
    enum class Read { Other, Key, Button, Motion };
    enum class Phase { Pressing, Releasing };

    Read readKind(const Host& host);
    bool taken(Host& host, Read read);
    void apply(Host& host, Read read, const ScriptItem& item);
    // The items that look at the screen; each ends the run when it fails.
    void screenshot(Host& host, const ScriptItem& item);
    void dump(Host& host, const ScriptItem& item);
    void expectOnScreen(Host& host, const ScriptItem& item);
    std::string where(const ScriptItem& item) const;
    const panel::PanelSource& panel();
    void noteReads(double now);
    void reportOutFailures();
    void writeItemFile(Host& host, const ScriptItem& item, std::string_view bytes);
    void checkTaken(double now) const;
    void keyBetweenPresses(Host& host, Read read, double now);
    void serviceItems(Host& host);

    Script script_;
    ScriptDevices devices_;
    bool endWhenDone_;
    size_t next_ = 0;      // the next item to apply
    bool active_ = false;  // the item before next_ waits to be taken
    Phase phase_ = Phase::Pressing;
    uint64_t appliedReads_ = 0;   // the read counter of its kind when it was applied
    bool appliedInRead_ = false;  // ... inside a read of that kind
    double deadline_ = 0;
    bool keyPending_ = false;     // a key read, no keyboard read has found none since
    bool keyEmptySeen_ = false;   // ... the buffer seen empty since it was read
    uint64_t keyGateReads_ = 0;   // the keyboard reads then
    bool keyGateInRead_ = false;  // ... seen inside a keyboard read
    double keyTakenAt_ = 0;
    bool idledSinceInput_ = false;  // the program waited since the last input item
    uint64_t keyReads_ = 0, buttonReads_ = 0, motionReads_ = 0;
    PortHistory outputs_;
    struct OutFailure {
        size_t item;
        OutputExpectation expect;
    };
    std::vector<OutFailure> outFailures_;  // in the script's order
    size_t reported_ = 0;                  // ... of which reported

    std::unique_ptr<panel::PanelSource> panel_;  // made at its first use
    double timeout_;
    double appliedAt_ = 0;  // when the item waiting to be taken was applied
    // A screenshot or dump is being written: the program is kept alive
    // meanwhile, but the items after it wait until it is written.
    bool writing_ = false;
    // Reads since the program last waited or an item was taken: many of them
    // mean a program that goes on without waiting for input.
    uint64_t readsWithoutWait_ = 0;
    // The kinds of reads in the last second of the clock, for the message
    // about an item that is not taken.
    struct Reads {
        uint64_t key = 0, button = 0, motion = 0;
    };
    Reads windowStart_, lastWindow_;
    double windowAt_ = 0;
    bool windowSeen_ = false;
    // A click's release: waits the program made without reading the buttons
    // since the press was seen, while it read the keyboard.
    int releaseWaits_ = 0;
    uint64_t keyReadsAtPress_ = 0, buttonReadsAtPress_ = 0;
};

}  // namespace platform
