/*
 * Draws the teach screen and runs the pointer loop on it. Each round of teach polls the pointer: a
 * click goes to clickAt, which drives the arm or records a row and refreshes the numbers, and
 * otherwise the hand and the highlight blocks follow the pointer. The movable images are drawn
 * with xor, so a second put at the same place removes them, and TeachState must remember exactly
 * where they stand. drawTeachScreen has to run before teach, because it puts down the first marks
 * that TeachState assumes.
 */
#include "robot/teach_screen.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "robot/arm_commands.h"
#include "robot/robot_screen.h"
#include "ui/world.h"

namespace {

using display::End;
using display::Put;
namespace colour = robot_colour;

// The comparisons are strict, so a pointer on a frame line is outside and adjoining panels never
// both claim it.
struct Area {
    float left, top, right, bottom;  // all four outside
    bool holds(float x, float y) const { return x > left && x < right && y > top && y < bottom; }
};

// The band of 1 to `count` that y falls in, bands `height` high below `top`
// (a band holds its lower edge); 0 at or above `top`.
int bandAt(float y, float top, float height, int count) {
    // With top 8 and height 28, y 9 to 36 gives 1 and y 37 gives 2. The cap keeps a y below the
    // last band from yielding an index past the end.
    if (y <= top) return 0;
    return std::min(count, int(std::ceil((y - top) / height)));
}

constexpr Area jointButtons{150, 7, 210, 175};
constexpr float jointSides = 180;  // left buttons up to here, right ones after
// The bands start one pixel below the top of the areas, so y = 8 lies inside an area but in band
// 0. The users of these bands have to handle that 0.
constexpr float bandTop = 8, bandHeight = 28;
constexpr int joints = 6;

constexpr Area speedPanel{249, 41, 397, 111};
constexpr float speedColumnEnd = 323;
constexpr float panelRowHeight = 14;
constexpr float speedMarkX = 251, stepMarkX = 325;
constexpr std::array<int, 5> stepSizes = {1, 10, 50, 100, 200};

constexpr Area teachCommands{468, 7, 556, 147};
constexpr float teachHighlightX = 470;
// Numbered from 1 to match bandAt; Hoofdmenu, being last, also serves as the number of bands.
enum TeachCommand { Leer = 1, TijdCommand, ToetsCommand, Snelheid, Hoofdmenu };

// The index counts from 1: markY(1) is 43, two pixels below the panel's first row line at 41.
float markY(int index) { return 29 + panelRowHeight * float(index); }
// Band 1 gives 10 and band 2 gives 38, three pixels below the frame lines at 7 and 35.
float highlightY(int band) { return 10 + bandHeight * float(band - 1); }

const std::array<const char*, 6> jointTexts = {
    "BASIS         +0   L   R", "SCHOUDER      +0   H   L", "ELLEBOOG      +0   H   L",
    "POLS          +0   L   R", "GEWRICHT      +0   L   R", "GRIJPER    DICHT   O   D",
};
const std::array<const char*, 5> panelTexts = {"1          1", "2         10", "3         50", "4        100",
                                               "5        200"};
const std::array<const char*, 5> teachTexts = {"LEER......", "TIJD......", "TOETS.....", "SNELHEID..", "HOOFDMENU."};

// The rows of the robot program up to the one being taught, the last four.
void drawRowTable(World& w) {
    const RobotProgram& p = w.robotProgram;
    // The caller's colour is used for the older rows and restored at the end; only the row being
    // taught gets the entry colour.
    const int fg = w.display.fg;
    for (int k = 0; k < 4; ++k) {
        const int r = int(p.currentRow) - k;
        // The table fills from the bottom up, on text rows 24, 22, 20 and 18. With currentRow 2
        // only rows 2 and 1 are printed, on 24 and 22.
        if (r < 1) break;
        const RobotRow& row = p.rows[size_t(r)];
        const int t = 24 - 2 * k;
        display::color(w.display, k == 0 ? colour::entry : fg);
        display::printUsingAt(w.display, t, 5, "##", float(r), End::Stay);
        const std::array<float, 5> steps = {row.baseSteps, row.shoulderSteps, row.elbowSteps, row.wristASteps,
                                            row.wristBSteps};
        for (size_t i = 0; i < steps.size(); ++i)
            display::printUsingAt(w.display, t, 11 + 9 * int(i), "+#####", steps[i], End::Stay);
        display::printAt(w.display, t, 58, row.gripper != 0 ? " OPEN" : "DICHT", End::Stay);
        display::printUsingAt(w.display, t, 67, "##", row.speed, End::Stay);
    }
    display::color(w.display, fg);
}

// Prints all five counters because a wrist button changes two at once; the gripper's state is
// printed only after a click in its own band. The colour is left changed, and clickAt sets it
// again afterwards.
void showCounters(World& w, int band) {
    const RobotArm& a = w.arm;
    display::color(w.display, colour::lowerGrid);
    const std::array<float, 5> counts = {a.baseCount, a.shoulderCount, a.elbowCount, a.wristACount, a.wristBCount};
    for (size_t i = 0; i < counts.size(); ++i)
        display::printUsingAt(w.display, 2 + 2 * int(i), 13, "+####", counts[i], End::Stay);
    if (band == joints) display::printAt(w.display, 12, 13, a.gripperOpen != 0 ? "OPEN " : "DICHT", End::Stay);
}

// A block that follows the pointer over its buttons.
struct Highlight {
    const display::Image* image;
    bool shown = false;
    // The starting y is that of band 1, used when the pointer first enters an area in band 0.
    float x = 0, y = 10;

    void xorAt(World& w, float atX, float atY) const { display::putImage(w.display, atX, atY, *image, Put::Xor); }
    void follow(World& w, float toX, float toY) {
        // Without this test a resting pointer would erase and redraw the block on every poll,
        // making it blink.
        if (shown && toX == x && toY == y) return;
        xorAt(w, toX, toY);
        if (shown) xorAt(w, x, y);
        shown = true;
        x = toX;
        y = toY;
    }
    void remove(World& w) {
        // Called on every poll outside the area, so shown must guard the put: an xor without a
        // block on screen would draw one.
        if (shown) xorAt(w, x, y);
        shown = false;
    }
};

struct TeachState {
    Highlight joint, command;
    // Must agree with the marks drawTeachScreen puts down and with the speed and step size
    // startTeaching sets.
    int speedMark = 3, stepMark = 2;
    bool recorded = false;   // LEER was chosen in this visit
    float chosenSpeed = -1;  // by SNELHEID.., for the current row (-1: none)
    bool finished = false;
};

void updateHighlights(World& w, TeachState& s) {
    const float x = w.pointer.x, y = w.pointer.y;
    if (jointButtons.holds(x, y)) {
        const int band = bandAt(y, bandTop, bandHeight, joints);
        // In band 0 the block keeps its height and only its side can change.
        s.joint.follow(w, x <= jointSides ? 152 : 182, band == 0 ? s.joint.y : highlightY(band));
    } else {
        s.joint.remove(w);
    }
    if (teachCommands.holds(x, y)) {
        const int band = bandAt(y, bandTop, bandHeight, Hoofdmenu);
        s.command.follow(w, teachHighlightX, band == 0 ? s.command.y : highlightY(band));
    } else {
        s.command.remove(w);
    }
}

void moveMark(World& w, float x, int& index, int row) {
    const display::Image& mark = w.robotImages.choiceMark;
    // Clicking the row already marked removes the mark and puts it back, so it stays visible.
    display::putImage(w.display, x, markY(index), mark, Put::Xor);
    display::putImage(w.display, x, markY(row), mark, Put::Xor);
    index = row;
}

void clickAt(World& w, TeachState& s) {
    const float x = w.pointer.x, y = w.pointer.y;
    if (jointButtons.holds(x, y)) {
        const int band = bandAt(y, bandTop, bandHeight, joints);
        if (band == 0) {
            display::beep(w.display);
        } else {
            // Band 4 gives button 7 on the left and 8 on the right, POLS L and R; band 6 gives 11
            // and 12, the gripper.
            moveJoint(w, x <= jointSides ? 2 * band - 1 : 2 * band);
            showCounters(w, band);
        }
    }
    if (speedPanel.holds(x, y)) {
        // Never 0 here, since the panel's top is also the bands' top and holds excludes it; row -
        // 1 is therefore a valid index below.
        const int row = bandAt(y, speedPanel.top, panelRowHeight, int(stepSizes.size()));
        if (x <= speedColumnEnd) {
            moveMark(w, speedMarkX, s.speedMark, row);
            setSpeed(w, row);
        } else {
            moveMark(w, stepMarkX, s.stepMark, row);
            setStepSize(w, stepSizes[size_t(row - 1)]);
        }
    }
    if (teachCommands.holds(x, y)) {
        RobotProgram& p = w.robotProgram;
        // Comes before the switch, so a click anywhere in the command area sets the speed of the
        // current row.
        p.rows[size_t(p.currentRow)].speed = w.arm.speed;
        switch (bandAt(y, bandTop, bandHeight, Hoofdmenu)) {
        case Leer:
            recordRow(w);
            // The program holds the recorded row at once: a way out that
            // cannot ask keeps it too.
            p.rowCount = p.currentRow;
            s.recorded = true;
            break;
        case Snelheid: s.chosenSpeed = w.arm.speed; break;
        case Hoofdmenu: s.finished = true; break;
        default: break;  // TIJD and TOETS only set the row's speed
        }
    }
    display::color(w.display, colour::tableLine);
    drawRowTable(w);
    display::color(w.display, colour::title);
}

}  // namespace

void drawTeachScreen(World& w) {
    display::Display& d = w.display;
    display::clearScreen(d);
    for (size_t i = 0; i < jointTexts.size(); ++i)
        display::printAt(w.display, 2 + 2 * int(i), 2, jointTexts[i], End::Stay);
    display::box(d, 4, 7, 210, 175, colour::frame);
    for (int y = 7; y <= 175; y += 28) display::line(d, 4, y, 210, y, colour::frame);
    display::box(d, 80, 7, 150, 175, colour::frame);
    display::line(d, 180, 7, 180, 175, colour::frame);

    display::printAt(w.display, 2, 33, "SNELHEID STAPPEN", End::Stay);
    for (size_t i = 0; i < panelTexts.size(); ++i)
        display::printAt(w.display, 4 + int(i), 36, panelTexts[i], End::Stay);
    display::box(d, 249, 7, 397, 111, colour::frame);
    display::line(d, 323, 7, 323, 111, colour::frame);
    for (int y = 41; y <= 111; y += 14) display::line(d, 249, y, 397, y, colour::frame);
    // Put with xor so that moveMark can take them away again.
    display::putImage(d, speedMarkX, markY(3), w.robotImages.choiceMark, Put::Xor);
    display::putImage(d, stepMarkX, markY(2), w.robotImages.choiceMark, Put::Xor);

    for (size_t i = 0; i < teachTexts.size(); ++i)
        display::printAt(w.display, 2 + 2 * int(i), 60, teachTexts[i], End::Stay);
    for (int y = 7; y <= 147; y += 28) display::line(d, 468, y, 556, y, colour::frame);
    display::box(d, 468, 7, 556, 147, colour::frame);

    display::color(d, colour::entry);
    display::printAt(w.display, 16, 2, "STAP No   BASIS   SCHOUDER ELLEBOOG   POLS   GEWRICHT GRIJPER  SNELHEID",
                     End::Stay);
    for (int y = 203; y <= 287; y += 28) display::line(d, 4, y, 580, y, colour::frame);
    for (int y = 315; y <= 343; y += 28) display::line(d, 4, y, 580, y, colour::lowerGrid);
    display::line(d, 4, 203, 4, 343, colour::frame);
    // Columns are 72 pixels wide, nine characters of 8, which matches the step of 9 in
    // drawRowTable.
    for (int x = 4; x <= 580; x += 72) display::line(d, x, 203, x, 343, colour::frame);

    display::color(d, colour::tableLine);
    drawRowTable(w);
    display::color(d, colour::title);
}

void teach(World& w) {
    PointerState& p = w.pointer;
    // A visit that records nothing leaves the program as it was, but for a
    // speed given on purpose (SNELHEID..): the row being taught becomes the
    // program's last row only once a row is recorded, and the speed every
    // other command sets in passing is undone.
    const RobotProgram before = w.robotProgram;
    startTeaching(w);
    TeachState s{{&w.robotImages.jointHighlight}, {&w.robotImages.teachHighlight}};
    p.prevX = p.x;
    p.prevY = p.y;
    xorHand(w, p.x, p.y);
    while (!s.finished) {
        pollPointer(w);
        if (p.clicked == 1) {
            clickAt(w, s);
            // A round with a click skips the hand and the highlights; they catch up on a later
            // poll.
            continue;
        }
        moveHand(w);
        updateHighlights(w, s);
    }
    // The second xor at the hand's present place removes it.
    xorHand(w, p.x, p.y);
    if (!s.recorded) {
        w.robotProgram = before;
        // Nothing was recorded, so currentRow is still the row at which SNELHEID.. was clicked.
        if (s.chosenSpeed >= 0) w.robotProgram.rows[size_t(w.robotProgram.currentRow)].speed = s.chosenSpeed;
    }
}
