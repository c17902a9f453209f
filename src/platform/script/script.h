#pragma once
// Scripts of input for a run: one command a line, "#" starts a comment.
//
//   key NAME|CHAR        one key: a character, or Enter Esc Space Backspace Tab
//                        Up Down Left Right PgUp PgDn Home End Ins Del F1..F10
//   type TEXT            each character of TEXT as a key
//   move DX DY           mouse motion counts
//   point X Y            motion that brings the program's pointer to (X, Y)
//   click [left|right]   press, then release on the next button read
//   press left|right|both / release
//   wait SECONDS         let that much clock time pass
//   card DIGITAL [ANALOG]  the virtual card's input byte and analog value
//   lpt ready|busy       the printer port's status
//   panel click NAME     a click on the card panel's control NAME: in0 to in7
//                        (the input switches), analog (the slider, to its
//                        middle) or lpt (the printer port's ready/busy button)
//   panel timeline on|off  the timing diagram of the run over the card panel (F11)
//   screenshot FILE [window|panel]  PNG of the screen: at the mode's own size,
//                        or as the window shows it (640 x 480 for every mode),
//                        or that with the card panel beside it
//   dump FILE            the screen as text
//   expect ROW COL TEXT  the screen shows TEXT from ROW, COL (from 1)
//   expect out PORT VALUE between FROM TO
//   expect out PORT VALUE at MOMENT
//                        the output port held VALUE at some moment from FROM to
//                        TO (or at MOMENT), in seconds since the run started;
//                        the item is taken when the clock has passed that time
//   quit                 end the run
//
// A line whose first character other than blanks is "#" is a comment; so is
// the end of a line from a blank and "#" on, except after key, type, expect,
// screenshot and dump, whose argument is the rest of the line as written
// (TEXT in double quotes keeps blanks at its ends), so "key #" is the key #.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptItem {
    enum class Kind {
        Key,
        Move,
        Point,
        Press,
        Release,
        Click,
        Wait,
        Card,
        Lpt,
        PanelClick,
        PanelTimeline,
        Screenshot,
        Dump,
        Expect,
        ExpectOut,
        Quit
    };
    Kind kind = Kind::Quit;
    int line = 0;        // in the script file, from 1
    std::string text;    // key text, file name or expected text
    int a = 0, b = 0;    // dx dy, x y, buttons, row col, digital analog, port value; Lpt: 1 busy;
                         // Screenshot: ShotForm
    bool hasB = false;   // card: an analog value was given; expect out: "between"
    double seconds = 0;  // wait; expect out: from
    double until = 0;    // expect out: to
};

// The forms of a screenshot.
enum class ShotForm { Raw, Window, Panel };

struct Script {
    std::string name;  // for messages
    std::vector<ScriptItem> items;
};

// A number as scripts write it: plain decimal digits, with a sign and (unless
// `whole`) a decimal point, from `lo` to `hi`; nothing otherwise ("1e3",
// "0x10", "inf" and "nan" are no numbers here). Every number of a script line
// is read with it.
std::optional<double> scriptNumber(std::string_view text, double lo, double hi, bool whole);

// The DOS key text of a key name ("Enter" "\r", "F1" "\0;"), or nothing.
std::optional<std::string> keyText(std::string_view name);

// The commands a script may give, as the manual page names them ("key",
// "panel click", "expect out", ...).
std::vector<std::string_view> scriptCommandNames();

// Reads a script. On a bad line: nothing, and `error` names the script and
// the line.
std::optional<Script> parseScript(std::string_view text, std::string_view name, std::string& error);

}  // namespace platform
