#pragma once
// What the robot module's screens share: the wide graphics mode with its
// colours, the images made on entering the module (RobotImages, with the
// image slots), and the hand pointer.

struct World;

// The colours of the robot screens in the wide colour mode.
namespace robot_colour {
constexpr int frame = 7;       // frames and panel lines
constexpr int lowerGrid = 3;   // lower grid lines of the row table, counter values
constexpr int tableLine = 10;  // text of the row table
constexpr int entry = 11;      // menu entries, table header, current table line
constexpr int highlight = 12;  // highlight blocks
constexpr int title = 14;      // titles, the hand pointer's outline
}  // namespace robot_colour

// The wide mode (640 x 350, 16 colours), text rows 1 to 25, cleared; also
// the way back from the 320 x 200 disk dialogs.
void selectRobotScreen(World& w);
// Draws the hand pointer, and the images cut from the drawing, then clears.
void makeRobotImages(World& w);
// The hand pointer xored at (x, y).
void xorHand(World& w, float x, float y);
// Moves the pointer by the motion the last poll found, held within x 0..610
// and y 0..320; the hand follows. True when it moved.
bool moveHand(World& w);
