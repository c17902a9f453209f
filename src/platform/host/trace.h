#pragma once
// The trace of a run: one line an event, the clock time first (seconds since
// the run started, three decimals), then the event, numbers in decimal:
//
//   0.000 mode text          the screen mode: text, graphics, wide or mono
//   2.530 out 768 10         a write to a card port: its address and the byte
//   2.531 in 768 5           a card input the program read that differs from
//                            its last read of that port: address and value
//   3.120 tone 500 1         a tone: frequency, clock ticks
//   3.200 beep
//   4.000 lpt 53 33 0D 0A    one write to the printer port, its bytes in hex
//   4.100 file PROEF1.PRG    a file written, its name as the program sees it
//   5.100 arm 10 0 -50 20 -20 1
//                            the virtual robot arm after a move or gripper
//                            action ended: its five motors (base, shoulder,
//                            elbow, first and second wrist motor, in steps)
//                            and its gripper (1 open, 0 closed)
//   5.200 armunread 58 31    a line the virtual arm could not read, in hex
//   5.990 run PROEF1         a run or simulation of the step program begins:
//                            the program's name (none for a program without)
//   6.000 step 3             a step of a run or simulation becomes current
//   7.000 card gone          the card's board went away, or restarted
//   9.500 card back 5 128    the board is set up again and has the digital and
//                            the analog output the program last wrote
//
// The program writes, the tests read and the timeline tool draws these lines
// with this one formatter and this one reader. A line of a kind the reader
// does not know is kept whole as an event of kind Other.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/framebuffer.h"

namespace platform {

enum class TraceKind { Mode, Out, In, Tone, Beep, Lpt, File, Arm, ArmUnread, Step, Run, Other };

struct TraceEvent {
    double time = 0;  // seconds since the start, in whole milliseconds
    TraceKind kind = TraceKind::Other;
    // out, in: address and value; tone: frequency and ticks; arm: five motors
    // and the gripper; step: its number.
    std::vector<double> numbers;
    // mode: its name; file, run: the name; lpt, armunread: the bytes; Other: the
    // whole event after the time.
    std::string text;

    static TraceEvent mode(Mode m);
    static TraceEvent out(int address, int value);
    static TraceEvent in(int address, int value);
    static TraceEvent tone(double hz, double ticks);
    static TraceEvent beep();
    static TraceEvent lpt(std::string_view bytes);
    static TraceEvent file(std::string name);
    static TraceEvent arm(const std::array<double, 6>& motorsAndGripper);
    static TraceEvent armUnread(std::string_view bytes);
    static TraceEvent step(int number);
    static TraceEvent run(std::string programName);

    bool operator==(const TraceEvent&) const = default;
};

// The word a kind is written with ("out"); "" for Other.
std::string_view traceKindName(TraceKind kind);

// The event without its time: "out 768 10".
std::string formatTraceEvent(const TraceEvent& event);
// The whole line without its end: "2.530 out 768 10".
std::string formatTraceLine(const TraceEvent& event);

// One line (a CR before its end is ignored). Nothing, and the reason in
// `error`, for a line that is not a trace line or a known kind that does not
// hold what its kind needs.
std::optional<TraceEvent> parseTraceLine(std::string_view line, std::string* error = nullptr);

struct TraceReading {
    std::vector<TraceEvent> events;
    std::vector<std::string> problems;  // "line 7: ..." for each line that could not be read
    // A last line without its end that cannot be read: the run was stopped
    // while it was being written ("line 9: ..."), not counted in problems.
    std::string cutOff;
};

// A whole trace; empty lines are skipped, bad lines reported and skipped.
TraceReading readTrace(std::string_view text);

}  // namespace platform
