#pragma once
// Plays a script into a run. Items are applied in order, each when the
// program next reads its input and every earlier item has been taken: a key
// when the program has read it and a later keyboard read has found none (as
// between the key presses of a person), a press or release when a button read
// has seen it (a click: the press by one button read, the release by the
// next), motion when it was read, a wait when the clock has passed it. Card,
// printer and panel items take effect at once. Screen items (screenshot, dump, expect)
// wait until the program has finished reacting to the input before them,
// that is until it next waits for input.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/headless/script.h"

namespace platform {

class Host;
struct Lpt;
struct VirtualCard;
namespace panel {
struct PanelSource;
}

struct ScriptDevices {
    VirtualCard* card = nullptr;  // for "card"; none with a real card
    Lpt* lpt = nullptr;           // for "lpt"
    // Where the program's pointer is, for "point".
    std::function<std::pair<double, double>()> pointer;
    // The card panel, for "panel click" and "screenshot FILE panel".
    const panel::PanelSource* panel = nullptr;
};

// A script that needs a device the run does not have: a message naming the
// line, or "" when all is well.
std::string checkScript(const Script& script, const ScriptDevices& devices);

class ScriptPlayer {
public:
    // endWhenDone: once every item is taken, the run ends with status 0 the
    // next time the program waits for input (a headless run).
    ScriptPlayer(Script script, ScriptDevices devices, bool endWhenDone);

    // Called at every read of the program's input. Throws RunEnd: 0 when the
    // script is done (or quit), 3 when an expectation fails, 2 when a file
    // cannot be written.
    void service(Host& host);
    // The program waits for input (the backend is about to idle).
    void idle();
    // The clock time the current wait ends at, if one is running.
    std::optional<double> nextDeadline() const;
    bool finished() const { return next_ >= script_.items.size() && !active_; }

private:
    enum class Read { Other, Key, Button, Motion };
    enum class Phase { Pressing, Releasing };

    Read readKind(const Host& host);
    bool taken(Host& host, Read read);
    void apply(Host& host, Read read, const ScriptItem& item);
    std::string where(const ScriptItem& item) const;

    Script script_;
    ScriptDevices devices_;
    bool endWhenDone_;
    size_t next_ = 0;        // the next item to apply
    bool active_ = false;    // the item before next_ waits to be taken
    Phase phase_ = Phase::Pressing;
    uint64_t appliedReads_ = 0;   // the read counter of its kind when it was applied
    bool appliedInRead_ = false;  // ... inside a read of that kind
    double deadline_ = 0;
    bool keyEmptySeen_ = false;     // the key taken, the buffer seen empty since
    bool idledSinceInput_ = false;  // the program waited since the last input item
    uint64_t keyReads_ = 0, buttonReads_ = 0, motionReads_ = 0;
};

}  // namespace platform
