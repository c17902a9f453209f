/*
 * Reads the command line into RunOptions by way of a table. parseRunOptions looks up an argument
 * that starts with "--" in runOptions, settles whether a value belongs to it and calls the entry's
 * reader, which stores the value in a Reading or answers with a message. The first message ends
 * the parse, so the caller gets a complete set of options or none. Other words are joined into the
 * DOS argument, and the printer's default is settled last, when the card is known. configArguments
 * uses the same parser, so a change to a reader also changes what a configuration file may say.
 */
#include "platform/setup/run_options.h"

#include <cctype>
#include <map>
#include <string_view>

#include "platform/script/script.h"

namespace platform {

// This text is written by hand, apart from the runOptions table and the readers: a new option,
// default or limit has to be changed here as well.
const char* runUsage() {
    return "usage: varmolt [options] [DOS-ARGUMENT]\n"
           "  --dir DIR            start directory (settings file and pictures); default: the current\n"
           "                       directory when it holds WUXBMODU.INI, else $XDG_DATA_HOME/varmolt\n"
           "                       (~/.local/share/varmolt), made ready from the installed start files\n"
           "  --drive X=DIR        map drive X (A, B, C) to a host directory\n"
           "  --card virtual|devport[:PATH]|firmata[:DEVICE][@BAUD][,map=FILE]\n"
           "                       the interface card: in memory (default), real through /dev/port, or\n"
           "                       a board with the StandardFirmata firmware on a serial line (without\n"
           "                       DEVICE the one that answers among the USB serial ports; 57600 baud\n"
           "                       unless @BAUD; the standard pin map unless map=FILE)\n"
           "  --lpt arm[:FILE]|spool[:FILE]|device:PATH|lp[:QUEUE]|pdf[:FILE]\n"
           "                       the printer port: a virtual robot arm that passes printouts on (the\n"
           "                       default with the virtual card), a file (default LPT1.PRN in the\n"
           "                       start directory), a printer device, a print queue, or a PDF file\n"
           "                       (default LPT1.PDF); without --lpt a run in a window prints to the\n"
           "                       default print queue when there is one, else to LPT1.PRN\n"
           "  --panel on|off       the card panel beside the screen in the window (F12 shows and\n"
           "                       hides it, and the window remembers that)\n"
           "  --mouse follow|capture\n"
           "                       in the window the program's arrow goes where the mouse is (the\n"
           "                       default), or the window takes the mouse at the first click on the\n"
           "                       screen until Ctrl+Alt gives it back\n"
           "  --headless           no window; virtual clock unless --realtime\n"
           "  --realtime           the real clock in a headless run\n"
           "  --script FILE        scripted input; with --headless the run ends when the script ends\n"
           "  --script-timeout SECONDS\n"
           "                       end the run (status 2) when the program has not taken a script\n"
           "                       item after this much clock time; default 600\n"
           "  --trace FILE         event trace\n"
           "  --load FILE          load a step program (.PRG) after start-up\n"
           "  --settings FILE      a settings file used in place of the start directory's\n"
           "                       WUXBMODU.INI, read only: the settings screen cannot change it\n"
           "  --help, --version\n"
           "Defaults for --card, --lpt, --panel, --dir, --drive and --settings come from\n"
           "/etc/varmolt/varmolt.conf, then ~/.config/varmolt/varmolt.conf; the command line\n"
           "wins over both.\n"
           "DOS-ARGUMENT is the start-up text: \"/C\" or \"C\" for control with the keys only.\n"
           "Exit status: 0 when the run ends; 1 after a fatal error (no display, a missing settings\n"
           "file or picture, a card port the real card refuses, or a --load file that cannot be\n"
           "read or is not a step program), or a trace file that could not be written in full;\n"
           "2 for a bad command line or script, or a script item the program does not take; 3\n"
           "when a script's expect line fails;\n"
           "128 + N when signal N (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE) stopped the run (a\n"
           "SIGHUP ignored at the start, as under nohup, stays ignored); the card is switched off\n"
           "on every way out.\n";
}

namespace {

// The options as they are read, and what the reading remembers besides.
struct Reading {
    RunOptions options;
    // Whether --lpt was among the arguments. The printer's default depends on the card, and --card
    // may still follow, so it can only be filled in after the last argument.
    bool lptChosen = false;
};

// An option's reader takes its value ("" for an option without one); "" when
// it took it, else why not.
using OptionReader = std::string (*)(const std::string& value, Reading& r);

// "b=/srv/disk" maps drive B to "/srv/disk"; "B=" is too short and "D=/srv" out of range. Reading
// v[0] before the length test relies on the parser having refused an empty value. The same letter
// given again replaces its folder.
std::string readDrive(const std::string& v, Reading& r) {
    const char letter = char(std::toupper(static_cast<unsigned char>(v[0])));
    if (v.size() < 3 || v[1] != '=' || letter < 'A' || letter > 'C')
        return "--drive wants X=DIR with X one of A, B, C, not \"" + v + "\"";
    r.options.drives[letter] = v.substr(2);
    return "";
}

std::string readCard(const std::string& v, Reading& r) {
    RunOptions& o = r.options;
    if (v == "virtual") {
        o.card = RunOptions::CardKind::Virtual;
    } else if (v == "devport" || (v.rfind("devport:", 0) == 0 && v.size() > 8)) {
        o.card = RunOptions::CardKind::DevPort;
        // "devport" has 7 characters and leaves cardPath untouched; "devport:/dev/port" has 17,
        // and what follows the first 8 is the path.
        if (v.size() > 8) o.cardPath = v.substr(8);
    } else if (v.rfind("firmata:", 0) == 0 || v == "firmata" || v.rfind("firmata,", 0) == 0 ||
               v.rfind("firmata@", 0) == 0) {
        std::string error;
        // Only the colon form names a device, and its colon is cut off with the word. Otherwise
        // the separator stays for parseFirmataSpec: "firmata@57600" hands on "@57600", plain
        // "firmata" an empty text, "firmata:/dev/ttyACM0" the path with named true.
        const bool named = v.rfind("firmata:", 0) == 0;
        auto firmata = parseFirmataSpec(v.substr(named ? 8 : 7), error, named);
        if (!firmata) return error;
        o.card = RunOptions::CardKind::Firmata;
        o.firmata = *firmata;
    } else {
        return "--card is virtual, devport[:PATH] or firmata[:DEVICE][@BAUD][,map=FILE], not \"" + v + "\"";
    }
    return "";
}

std::string readLpt(const std::string& v, Reading& r) {
    RunOptions& o = r.options;
    // The first colon divides the value, so the target may hold more of them: "spool:a:b" writes
    // to "a:b". Without a colon substr takes the whole value as the kind, and the target is empty.
    const size_t colon = v.find(':');
    const std::string kind = v.substr(0, colon);
    const std::string target = colon == std::string::npos ? "" : v.substr(colon + 1);
    r.lptChosen = true;
    if (kind == "arm") {
        o.lpt = RunOptions::LptKind::Arm;
    } else if (kind == "spool") {
        o.lpt = RunOptions::LptKind::Spool;
    } else if (kind == "device" && !target.empty()) {
        o.lpt = RunOptions::LptKind::Device;
    } else if (kind == "lp") {
        o.lpt = RunOptions::LptKind::Queue;
    } else if (kind == "pdf") {
        o.lpt = RunOptions::LptKind::Pdf;
    } else {
        return "--lpt is arm[:FILE], spool[:FILE], device:PATH, lp[:QUEUE] or pdf[:FILE], not \"" + v + "\"";
    }
    // "lp" alone is accepted but "lp:" is not. An empty "device:" does not get this far, since its
    // branch above already asks for a target.
    if (colon != std::string::npos && target.empty()) return "--lpt " + kind + ": the name after the colon is missing";
    // Stored even when empty, so that a later "--lpt lp" does not keep the file name of an earlier
    // "--lpt spool:FILE".
    o.lptTarget = target;
    return "";
}

std::string readPanel(const std::string& v, Reading& r) {
    if (v != "on" && v != "off") return "--panel is on or off, not \"" + v + "\"";
    // Off is stored as false, which is not the same as no value: without one, Devices goes by the
    // window's remembered setting and then by the kind of card.
    r.options.panel = v == "on";
    return "";
}

std::string readMouse(const std::string& v, Reading& r) {
    // whether each mode captures the mouse
    static const std::map<std::string_view, bool> modes = {{"follow", false}, {"capture", true}};
    const auto mode = modes.find(v);
    if (mode == modes.end()) return "--mouse is follow or capture, not \"" + v + "\"";
    r.options.captureMouse = mode->second;
    return "";
}

std::string readScriptTimeout(const std::string& v, Reading& r) {
    const auto seconds = scriptNumber(v, 0, 86400, false);
    // The second test is for 0, the lower end of the range handed to scriptNumber, which is no
    // usable timeout.
    if (!seconds || *seconds <= 0)
        return "--script-timeout wants a number of seconds above 0, at most 86400, not \"" + v + "\"";
    r.options.scriptTimeout = *seconds;
    return "";
}

// Options that set a text or a flag of the options.
template <std::string RunOptions::*text>
std::string setText(const std::string& v, Reading& r) {
    // The member is a template argument because an OptionReader is a plain function pointer and
    // cannot carry data along: setText<&RunOptions::dir> is a function of its own.
    r.options.*text = v;
    return "";
}
template <bool RunOptions::*flag>
std::string setFlag(const std::string&, Reading& r) {
    // A flag can only be switched on: giving it twice changes nothing, and no later argument takes
    // back one from a configuration file or earlier on the line.
    r.options.*flag = true;
    return "";
}

// A row of the option table. The parser acts on takesValue before it calls read, so a reader with
// true is never handed an empty value, and one with false gets "".
struct RunOption {
    // With its dashes, as it is compared with the whole argument before any "=".
    std::string_view name;
    bool takesValue;
    OptionReader read;
};

// Every option of the command line (runUsage says what each does).
constexpr RunOption runOptions[] = {
    {"--dir", true, setText<&RunOptions::dir>},
    {"--drive", true, readDrive},
    {"--card", true, readCard},
    {"--lpt", true, readLpt},
    {"--panel", true, readPanel},
    {"--mouse", true, readMouse},
    {"--headless", false, setFlag<&RunOptions::headless>},
    {"--realtime", false, setFlag<&RunOptions::realtime>},
    {"--script", true, setText<&RunOptions::script>},
    {"--script-timeout", true, readScriptTimeout},
    {"--trace", true, setText<&RunOptions::trace>},
    {"--load", true, setText<&RunOptions::load>},
    {"--settings", true, setText<&RunOptions::settings>},
    {"--help", false, setFlag<&RunOptions::help>},
    {"--version", false, setFlag<&RunOptions::version>},
};

}  // namespace

// The views point at the string literals of the table and so stay valid for the whole run.
std::vector<std::string_view> runOptionNames() {
    std::vector<std::string_view> names;
    for (const RunOption& option : runOptions) names.push_back(option.name);
    return names;
}

// Whether it worked is told by the result, not by error: when there are only DOS words no reader
// runs, and error keeps what the caller had in it.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error) {
    Reading r;
    std::vector<std::string> dos;
    bool onlyDos = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // A single dash or a slash does not make an option: "/C" and "-x" are DOS words. After a
        // bare "--" everything is one, even "--help".
        if (onlyDos || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            dos.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyDos = true;
            continue;
        }
        // --name=value or --name value
        std::optional<std::string> inlineValue;
        // Only the first "=" ends the name: "--drive=A=/srv/a" is the option "--drive" with the
        // value "A=/srv/a". The value is copied out before resize cuts it off.
        if (size_t eq = arg.find('='); eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg.resize(eq);
        }
        const RunOption* option = nullptr;
        for (const RunOption& o : runOptions)
            if (o.name == arg) option = &o;
        if (!option) {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        std::string value;
        if (option->takesValue) {
            // The next argument is taken whatever it looks like, so "--script --headless" names a
            // script "--headless"; ++i keeps the loop from reading it again. A missing argument
            // and "--dir=" both leave the value empty and end in the message below.
            if (inlineValue)
                value = *inlineValue;
            else if (i + 1 < args.size())
                value = args[++i];
            if (value.empty()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
        } else if (inlineValue) {
            error = arg + " takes no value";
            return std::nullopt;
        }
        // Sets error to "" for an option that was taken. After a refusal the options stored so far
        // are dropped with r.
        error = option->read(value, r);
        if (!error.empty()) return std::nullopt;
    }
    RunOptions& o = r.options;
    // The words "/C" and "X" become "/C X", with no blank before the first.
    for (size_t i = 0; i < dos.size(); ++i) o.dosArgument += (i ? " " : "") + dos[i];
    // A classroom without the card has no arm either: the virtual card brings
    // the virtual arm; a real card keeps the printer port as it was.
    if (!r.lptChosen)
        o.lpt = o.card == RunOptions::CardKind::Virtual ? RunOptions::LptKind::Arm : RunOptions::LptKind::Spool;
    // Tells choosePrinter to work out the printer from the card, the window and the default queue,
    // in which case it does not look at o.lpt.
    o.lptDefault = !r.lptChosen;
    return o;
}

}  // namespace platform
