/*
 * Lets the user set the outputs by key while the inputs are shown live. After drawing the screen,
 * directControl loops: it reads both inputs, redraws a needle or the circles only when the reading
 * differs from what is shown, and then handles at most one key. The settings and the record of
 * what is on screen are both in w.direct, and each drawing helper must keep that record up to
 * date, because the next wipe relies on it. Escape is the only way out and switches the outputs
 * off.
 */
#include "run/direct_control.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "display/display.h"
#include "numbers/numbers.h"
#include "run/interface_ports.h"
#include "ui/image_slots.h"
#include "ui/world.h"

namespace {

// The key hints at the bottom right, lettered in black on the green strip.
const std::array<const char*, 7> keyHints = {
    "c0bm165,185u5nr3d5r3u2nl1d2br3u5nr3d2nr1d3r3br3u5r2m+1,+1m-1,+1nl2m+1,+1d1m-1,+1nl2br4",
    "u5r2m+1,+1d1m-1,+1nl2d2r1br3nu5r3nu5br3r1u5nl1nr1d5r1br3nu5u2nm+3,-3m+1,-1m+2,+3br6",
    "u5r2m+1,+1d3m-1,+1nl2br4u5nr3d2nr1d3r3br7",
    "u5nl1nr1d5br4u5r3d5nl3br3u5nr3d2nr1d3r3br4u5nl1nr1d5br4bu5nr3d2r3d3nl3br3u5nr3d2nr1d3r3br3u5r3d5",
    "bm166,197m-1,-1u5m+1,-1r2m+1,+1d5m-1,+1nl2bm+7,-7d2nr1nl1d3r1bm+6,-5m-5,+7br7u4r2nd4r2d4br7bu7nd1r4m-4,+7br15",
    "u5r3d5nl3br4u5nl1nr2d2nr1d3br17u8d4nl3nr3br15r6bd4br17",
    "u5r3d5nl3br4u5nl1nr2d2nr1d3br17u7nr4d3nr2d4r4br3bu5nr3d2r3d3nl3br3nr3u5r3",
};

// From each switch a dashed line towards its input circle.
constexpr const char* switchLead = "c1r2br2r2br2r2br2r2br2r2br2r2br2br17r2br2r2br2r2br2r2br2r2";

// The lettering between the switches and the circles.
const std::array<const char*, 2> columnLabels = {
    "C3BM250,2m+2,-2r2m+2,+2D8m-2,+2l2m-2,-2nu8BM+4,+10NM-3,+3D12BM+2,+8NL6D5L6D7R6BD8NL6D5NL4D7NL6BD8",
    "BL6D8R6U4D8BD8L6D5R4M+2,+2D3M-2,+2L4BD8BR6L4M-2,+2D8M+2,+2R2M+2,-2U3M-2,-2L4BD15nd1R6M-6,+12",
};

constexpr const char* inputNeedleShape = "c1bu15u35C3M-3,+15R6M-3,-15";
// Repeats the strokes of the shape in colour 0, so it erases only when drawn from the same point
// and angle. The input strings hold no starting point, so their users give bm65,75 first; the
// output strings contain their own.
constexpr const char* inputNeedleWipe = "c0bu15u35M-3,+15R6M-3,-15";
constexpr const char* outputNeedleShape = "C3bm65,150ND3u18Nm-3,+5NM+3,+5";
constexpr const char* outputNeedleWipe = "C0bm65,150ND3u18Nm-3,+5NM+3,+5";

// The step sizes of "+" and "-" in the order Enter goes through them, each
// with its text at row 22.
struct StepSize {
    int step;
    int column;
    const char* text;
};
// The texts end in the same column, and the eleven blanks of the last entry wipe the whole of
// SUPER TURBO. The order matters: a shorter text would not cover a longer one before it.
const std::array<StepSize, 3> stepSizes = {{
    {5, 36, "TURBO"},
    {20, 30, "SUPER TURBO"},
    {1, 30, "           "},
}};

constexpr int stepRow = 22;

void showStepSize(display::Display& d, const StepSize& s) { display::printAt(d, stepRow, s.column, s.text); }

// A draw string under the turn angle given, the angle written as a number.
void drawTurned(display::Display& d, double angle, std::string_view shape) {
    display::draw(d, "TA" + numbers::numberString(float(angle)) + std::string(shape));
}

// A reading of 126 puts the needle upright at 0 degrees; 6 gives 50 and 246 gives -50.
double inputAngle(int a) { return (126 - a) / 2.4; }

// Fills the right half for on and the left half for off without clearing the other half, so the
// caller wipes a switch that was drawn before.
void drawSwitchKnob(display::Display& d, int n, bool on) {
    const int y = 20 * n + 1;
    if (on)
        display::fillBox(d, 207, y, 217, y + 10, 3);
    else
        display::fillBox(d, 193, y, 203, y + 10, 1);
}

void drawScreen(World& w) {
    display::Display& d = w.display;
    display::clearScreen(d);
    display::putImage(d, 0, 0, w.images[ImageSlot::AnalogIn]);
    display::putImage(d, 0, 105, w.images[ImageSlot::AnalogUit]);

    display::fillBox(d, 162, 178, 320, 199, 2);
    for (const char* hint : keyHints) display::draw(d, hint);

    for (int y = 0; y <= 140; y += 20) {
        display::box(d, 190, y, 220, y + 12, 1);
        // The lead's draw string has no starting point of its own and begins at this pixel.
        display::pset(d, 221, y + 6);
        display::draw(d, switchLead);
    }
    for (int y = 6; y <= 146; y += 20) display::circle(d, 290, y, 7, 1);
    for (const char* label : columnLabels) display::draw(d, label);
}

void toggleOutput(World& w, int n) {
    display::Display& d = w.display;
    DirectControlState& s = w.direct;
    const int y = 20 * n + 1;
    display::fillBox(d, 191, y, 219, y + 10, 0);
    const bool wasOn = s.outputState[size_t(n)] == 1;
    drawSwitchKnob(d, n, !wasOn);
    s.outputState[size_t(n)] = wasOn ? 0 : 1;
    // Adding or subtracting the bit is right only while outputState and outputByte agree: switch 3
    // going on adds 8, going off takes 8 away.
    s.outputByte += wasOn ? -(1 << n) : (1 << n);
    writeDigital(w, float(s.outputByte));
}

// The eight input circles from direct.inputByte, remembered as shown.
void drawInputCircles(World& w) {
    DirectControlState& s = w.direct;
    // Fills up to the circle's outline in colour 1. An input byte of 5 lights circles 0 and 2.
    for (int n = 7; n >= 0; --n) display::paint(w.display, 290, 6 + 20 * n, (s.inputByte >> n) & 1 ? 3 : 0, 1);
    s.drawnInputByte = s.inputByte;
}

// The output needle moved to direct.outputNeedle, and the analog output written.
void moveOutputNeedle(World& w) {
    DirectControlState& s = w.direct;
    // The wipe uses the angle last drawn, as outputNeedle already holds the new one.
    drawTurned(w.display, s.drawnOutputNeedle, outputNeedleWipe);
    drawTurned(w.display, s.outputNeedle, outputNeedleShape);
    s.drawnOutputNeedle = s.outputNeedle;
    // The angle runs against the output: -125 writes 250, 0 writes 125 and 120 writes 5.
    writeAnalog(w, float(125 - s.outputNeedle));
}

void moveInputNeedle(World& w, int a) {
    DirectControlState& s = w.direct;
    const double old = s.inputNeedle;
    s.inputNeedle = inputAngle(a);
    display::draw(w.display, "bm65,75");
    drawTurned(w.display, old, inputNeedleWipe);
    // Drawing the wipe moved the pen, so the pivot is set again.
    display::draw(w.display, "bm65,75");
    drawTurned(w.display, s.inputNeedle, inputNeedleShape);
    s.lastAnalogIn = a;
}

}  // namespace

void directControl(World& w) {
    display::Display& d = w.display;
    DirectControlState& s = w.direct;

    writeAnalog(w, float(125 - s.outputNeedle));
    writeDigital(w, float(s.outputByte));
    drawScreen(w);

    size_t stepSize = 0;
    showStepSize(d, stepSizes[stepSize]);
    for (int n = 0; n < 8; ++n) drawSwitchKnob(d, n, s.outputState[size_t(n)] == 1);

    s.inputNeedle = inputAngle(readAnalog(w));
    drawTurned(d, s.inputNeedle, std::string("bm65,75") + inputNeedleShape);
    drawTurned(d, s.outputNeedle, outputNeedleShape);
    // Shows the byte already held in w.direct; the first round of the loop reads the port and
    // corrects the circles.
    drawInputCircles(w);

    for (;;) {
        const int a = readAnalog(w);
        // A difference of 1 is ignored, so a flickering reading does not redraw the needle. The
        // comparison is with the reading last drawn, so a slow drift still shows once it adds up
        // to 2.
        if (std::abs(a - s.lastAnalogIn) > 1) moveInputNeedle(w, a);
        s.inputByte = readDigital(w);
        if (s.inputByte != s.drawnInputByte) drawInputCircles(w);

        const std::string key = display::inkey(d);
        if (key == display::escKey) break;
        const int needleStep = stepSizes[stepSize].step;
        if (key == "+") {
            // Plus lowers the angle and so raises the output: from 0 with step 20 it becomes -20,
            // which writes 145. The stops at -125 and 120 keep the output within 5 to 250.
            s.outputNeedle -= needleStep;
            if (s.outputNeedle < -125) s.outputNeedle = -125;
            moveOutputNeedle(w);
        } else if (key == "-") {
            s.outputNeedle += needleStep;
            if (s.outputNeedle > 120) s.outputNeedle = 120;
            moveOutputNeedle(w);
        } else if (key == display::enterKey) {
            stepSize = (stepSize + 1) % stepSizes.size();
            showStepSize(d, stepSizes[stepSize]);
        } else if (key.size() == 1 && key[0] >= '0' && key[0] <= '7') {
            toggleOutput(w, key[0] - '0');
        }
    }
    switchOff(w);
}
