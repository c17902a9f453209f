#include "platform/setup/run_options.h"

#include <cctype>

#include "platform/script/script.h"

namespace platform {

const char* runUsage() {
    return "usage: varmolt [options] [DOS-ARGUMENT]\n"
           "  --dir DIR            start directory (settings file and pictures); default: the current\n"
           "                       directory when it holds WUXBMODU.INI, else $XDG_DATA_HOME/varmolt\n"
           "                       (~/.local/share/varmolt), made ready from the installed start files\n"
           "  --drive X=DIR        map drive X (A, B, C) to a host directory\n"
           "  --card virtual|devport[:PATH]|firmata:DEVICE[@BAUD][,map=FILE]\n"
           "                       the interface card: in memory (default), real through /dev/port, or\n"
           "                       a board with the StandardFirmata firmware on a serial line\n"
           "                       (57600 baud unless @BAUD; the standard pin map unless map=FILE)\n"
           "  --lpt arm[:FILE]|spool[:FILE]|device:PATH|lp[:QUEUE]\n"
           "                       the printer port: a virtual robot arm that passes printouts on to a\n"
           "                       file (the default with the virtual card), a file (default LPT1.PRN\n"
           "                       in the start directory), a printer device, or a print queue\n"
           "  --panel on|off       the card panel beside the screen in the window (F12 shows and\n"
           "                       hides it, and the window remembers that)\n"
           "  --headless           no window; virtual clock unless --realtime\n"
           "  --realtime           the real clock in a headless run\n"
           "  --script FILE        scripted input; with --headless the run ends when the script ends\n"
           "  --script-timeout SECONDS\n"
           "                       end the run (status 2) when the program has not taken a script\n"
           "                       item after this much clock time; default 600\n"
           "  --trace FILE         event trace\n"
           "  --load FILE          load a step program (.PRG) after start-up\n"
           "  --help, --version\n"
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

std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error) {
    RunOptions o;
    std::vector<std::string> dos;
    bool onlyDos = false, lptChosen = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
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
        if (size_t eq = arg.find('='); eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg.resize(eq);
        }
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
            } else if (i + 1 < args.size()) {
                out = args[++i];
            } else {
                error = arg + " needs a value";
                return false;
            }
            if (out.empty()) {
                error = arg + " needs a value";
                return false;
            }
            return true;
        };
        auto flag = [&](bool& out) {
            if (inlineValue) {
                error = arg + " takes no value";
                return false;
            }
            out = true;
            return true;
        };

        std::string v;
        if (arg == "--dir") {
            if (!value(o.dir)) return std::nullopt;
        } else if (arg == "--drive") {
            if (!value(v)) return std::nullopt;
            const char letter = char(std::toupper(static_cast<unsigned char>(v[0])));
            if (v.size() < 3 || v[1] != '=' || letter < 'A' || letter > 'C') {
                error = "--drive wants X=DIR with X one of A, B, C, not \"" + v + "\"";
                return std::nullopt;
            }
            o.drives[letter] = v.substr(2);
        } else if (arg == "--card") {
            if (!value(v)) return std::nullopt;
            if (v == "virtual") {
                o.card = RunOptions::CardKind::Virtual;
            } else if (v == "devport" || (v.rfind("devport:", 0) == 0 && v.size() > 8)) {
                o.card = RunOptions::CardKind::DevPort;
                if (v.size() > 8) o.cardPath = v.substr(8);
            } else if (v.rfind("firmata:", 0) == 0) {
                auto firmata = parseFirmataSpec(v.substr(8), error);
                if (!firmata) return std::nullopt;
                o.card = RunOptions::CardKind::Firmata;
                o.firmata = *firmata;
            } else {
                error = "--card is virtual, devport[:PATH] or firmata:DEVICE[@BAUD][,map=FILE], not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (arg == "--lpt") {
            if (!value(v)) return std::nullopt;
            const size_t colon = v.find(':');
            const std::string kind = v.substr(0, colon);
            const std::string target = colon == std::string::npos ? "" : v.substr(colon + 1);
            lptChosen = true;
            if (kind == "arm") {
                o.lpt = RunOptions::LptKind::Arm;
            } else if (kind == "spool") {
                o.lpt = RunOptions::LptKind::Spool;
            } else if (kind == "device" && !target.empty()) {
                o.lpt = RunOptions::LptKind::Device;
            } else if (kind == "lp") {
                o.lpt = RunOptions::LptKind::Queue;
            } else {
                error = "--lpt is arm[:FILE], spool[:FILE], device:PATH or lp[:QUEUE], not \"" + v + "\"";
                return std::nullopt;
            }
            if (colon != std::string::npos && target.empty()) {
                error = "--lpt " + kind + ": the name after the colon is missing";
                return std::nullopt;
            }
            o.lptTarget = target;
        } else if (arg == "--panel") {
            if (!value(v)) return std::nullopt;
            if (v != "on" && v != "off") {
                error = "--panel is on or off, not \"" + v + "\"";
                return std::nullopt;
            }
            o.panel = v == "on";
        } else if (arg == "--headless") {
            if (!flag(o.headless)) return std::nullopt;
        } else if (arg == "--realtime") {
            if (!flag(o.realtime)) return std::nullopt;
        } else if (arg == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (arg == "--script-timeout") {
            if (!value(v)) return std::nullopt;
            const auto seconds = scriptNumber(v, 0, 86400, false);
            if (!seconds || *seconds <= 0) {
                error = "--script-timeout wants a number of seconds above 0, at most 86400, not \"" + v + "\"";
                return std::nullopt;
            }
            o.scriptTimeout = *seconds;
        } else if (arg == "--trace") {
            if (!value(o.trace)) return std::nullopt;
        } else if (arg == "--load") {
            if (!value(o.load)) return std::nullopt;
        } else if (arg == "--help") {
            if (!flag(o.help)) return std::nullopt;
        } else if (arg == "--version") {
            if (!flag(o.version)) return std::nullopt;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    for (size_t i = 0; i < dos.size(); ++i) o.dosArgument += (i ? " " : "") + dos[i];
    // A classroom without the card has no arm either: the virtual card brings
    // the virtual arm; a real card keeps the printer port as it was.
    if (!lptChosen) o.lpt = o.card == RunOptions::CardKind::Virtual ? RunOptions::LptKind::Arm : RunOptions::LptKind::Spool;
    return o;
}

}  // namespace platform
