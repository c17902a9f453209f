#pragma once
// The command line of a run: the platform's options and the DOS argument.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/card/firmata_card.h"

namespace platform {

struct RunOptions {
    enum class CardKind { Virtual, DevPort, Firmata };
    enum class LptKind { Spool, Device, Queue, Arm, Pdf };

    std::string dir;                     // start directory; "" the current one
    std::map<char, std::string> drives;  // 'A' to 'C' from --drive
    CardKind card = CardKind::Virtual;
    std::string cardPath = "/dev/port";
    FirmataOptions firmata;  // with --card firmata:...
    // Without --lpt: the virtual arm with the virtual card, else the spool file.
    LptKind lpt = LptKind::Arm;
    std::string lptTarget;  // spool file (also the arm's), device path, queue or PDF; "" the default
    // No --lpt (nor a varmolt.conf's lpt): a run in a window prints to the
    // default print queue when there is one.
    bool lptDefault = false;
    // --panel on|off: the card panel beside the screen; nothing: as the
    // window remembers it (shown at first with the virtual card).
    std::optional<bool> panel;
    // --mouse capture: the window holds the mouse from a click on the screen
    // on; else the arrow follows the mouse.
    bool captureMouse = false;
    bool headless = false;
    bool realtime = false;
    std::string script, trace, load;
    // --settings FILE: the settings file used in place of the start folder's
    // (a school's), read and never written; "" the start folder's own.
    std::string settings;
    double scriptTimeout = 600;  // clock seconds an item may stay untaken
    bool help = false, version = false;
    // The start-up text as DOS hands it on: the arguments that are not
    // options, joined by single blanks, kept as given ("/C", " c").
    std::string dosArgument;
};

// Reads the arguments after the program name. On a mistake: nothing, and a
// message for the user.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error);

// The options parseRunOptions takes, as runUsage names them.
std::vector<std::string_view> runOptionNames();

// The --help text.
const char* runUsage();

}  // namespace platform
