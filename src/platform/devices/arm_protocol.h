#pragma once
// The robot arm's command lines: "S" speed, "M" move the five motors by step
// counts, "O" open and "C" close the gripper, each a printed line ended by
// CR LF. The robot module writes them with these encoders and the virtual arm
// reads them with the decoder, so both speak exactly the same lines.
//
// Numbers are written as the program writes every number (" 10 ", "-10 "),
// so the spacing differs with the line: a teaching move writes a motor that
// does not move as a bare "0" ("M0, 10 ,0,0,0,0"), a row writes every count as
// a number ("M 100 , 0 ,-50 , 0 , 0 ,0"), and teaching starts with a bare "S3".

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform::arm {

constexpr int motorCount = 5;
// Base, shoulder, elbow, first and second wrist motor, in move-line order.
using Steps = std::array<float, motorCount>;

struct Command {
    enum class Kind { Speed, Move, Open, Close };
    Kind kind = Kind::Move;
    float speed = 0;  // Speed
    Steps steps{};    // Move: steps to go, signed
    bool operator==(const Command&) const = default;
};

inline constexpr std::string_view lineEnd = "\r\n";

// The texts of the lines, without the line end.
std::string startSpeedLine();                   // "S3"
std::string speedLine(float speed);             // "S 5 "
std::string jointMoveLine(const Steps& steps);  // "M0,0,0, 10 ,-10 ,0"
std::string rowMoveLine(const Steps& steps);    // "M 100 , 0 ,-50 , 0 , 0 ,0"
std::string gripperLine(bool open);             // "O" or "C"

// One line as the arm reads it, without its line end: the command, or a short
// reason (Dutch, for the panel) why the arm cannot read it.
struct Decoded {
    std::optional<Command> command;
    std::string reason;
};
Decoded decode(std::string_view line);

}  // namespace platform::arm
