/*
 * Runs the robot module as a loop that draws the menu, waits for a click, carries out the choice
 * and draws again until the user goes back. enterRobotModule wraps this loop: it checks the arm,
 * selects the wide screen and makes the images, which must exist before the hand is first drawn.
 * During the visit w.program.name holds the robot program's name, so the step program's name is
 * set aside at the start and put back at the end.
 */
#include "robot/robot_menu.h"

#include <array>
#include <string>

#include "numbers/numbers.h"
#include "robot/arm_commands.h"
#include "robot/robot_program_disk.h"
#include "robot/robot_screen.h"
#include "robot/teach_screen.h"
#include "ui/menu_mode.h"
#include "ui/notices.h"
#include "ui/world.h"

namespace {

using display::End;

// The arm notice over the main screen: true for "Negeren" (go on as if the
// arm were ready), false for "Hoofdmenu".
bool ignoreArmFault(World& w) {
    drawChoiceNotice(w, 3, "Fout met Robotarm.", "Negeren.....    Hoofdmenu...", 1, 2);
    attentionTones(w);
    // Empties the set of letters that can end a wait, so that those of an earlier screen do not
    // count here.
    w.pointer.hotkeys = "";
    for (;;) {
        waitForChoice(w);
        // A click outside both buttons gives 0 and the wait goes on.
        if (int button = choiceButtonAt(w.pointer.x, w.pointer.y)) return button == 1;
    }
}

// The order must match menuBands, because the texts and the bands are tied together only by their
// position.
const std::array<const char*, 6> menuEntries = {
    "Programmeren.",
    "Uitvoeren programma.",
    "Lezen van disk.",
    "Schrijven op disk.",
    "Wis het programma.    Huidige stand van de robotarm is het beginpunt.",
    "Terug naar VARMOLT besturing.",
};

void drawRobotMenu(World& w) {
    display::Display& d = w.display;
    display::clearScreen(d);
    display::color(d, robot_colour::title);
    display::box(d, 0, 0, 639, 330, robot_colour::frame);
    // Seven lines, at 91, 119 and so on to 259, enclose the six entries.
    for (int y = 91; y <= 259; y += 28) display::line(d, 0, y, 639, y, robot_colour::frame);
    display::printAt(w.display, 3, 10, "Besturing voor de Kardelo robotarm.", End::Stay);
    const std::string& name = w.program.name;
    display::printAt(w.display, 23, 5,
                     "Programma : " + (name.empty() ? std::string("Geen programma geladen...") : name), End::Stay);
    display::color(d, robot_colour::entry);
    // Text rows are 14 pixels high here, so every second row gives the 28 pixels of a band: row 8
    // starts at y 98, inside the first one.
    for (size_t i = 0; i < menuEntries.size(); ++i)
        display::printAt(w.display, 8 + 2 * int(i), 10, menuEntries[i], End::Stay);
    display::color(d, robot_colour::frame);
    display::printAt(w.display, 20, 59, "Armbesturing 1.0 ", End::Stay);
    display::printAt(w.display, 22, 59, "    voor WUXBLTO.", End::Stay);
}

// The hand follows the pointer until a click.
void waitForClick(World& w) {
    PointerState& p = w.pointer;
    // moveHand erases the hand at the previous position, so that must be where it is first drawn.
    // The hand is not removed after the click, since the screen is cleared on every way on from
    // there.
    p.prevX = p.x;
    p.prevY = p.y;
    xorHand(w, p.x, p.y);
    for (;;) {
        pollPointer(w);
        if (p.clicked == 1) return;
        moveHand(w);
    }
}

enum class MenuChoice { Teach, Run, Load, Save, Clear, Back, None };

// The row bands by the pointer's y (whole pixels); x does not matter.
struct MenuBand {
    float top, bottom;  // both inside
    MenuChoice choice;
};
constexpr std::array<MenuBand, 6> menuBands = {{
    {91, 119, MenuChoice::Teach},
    {120, 148, MenuChoice::Run},
    {149, 176, MenuChoice::Load},
    {177, 204, MenuChoice::Save},
    {205, 232, MenuChoice::Clear},
    {233, 260, MenuChoice::Back},
}};

// The first band that holds y wins; above 91 or below 260 there is no choice and the menu is
// merely drawn again.
MenuChoice menuChoiceAt(float y) {
    for (const MenuBand& b : menuBands)
        if (y >= b.top && y <= b.bottom) return b.choice;
    return MenuChoice::None;
}

void backToMainScreen(World& w) {
    display::Display& d = w.display;
    display::setMode(d, display::Mode::Graphics);
    display::clearScreen(d);
    display::fillBox(d, 0, 0, 319, 199, 1);
    drawTitleBar(w);
    // The pointer may stand as far out as x 610 on the wide screen, which is outside the 320 x 200
    // screen, so it starts afresh at 40, 40.
    w.pointer.x = w.pointer.prevX = 40;
    w.pointer.y = w.pointer.prevY = 40;
}

// The number of repetitions, typed: at most two digits, Enter ends.
std::string readRepetitions(World& w) {
    // Polls the keyboard without pausing. A third digit is ignored, and Enter with nothing typed
    // returns an empty string.
    std::string text;
    for (;;) {
        const std::string key = display::inkey(w.display);
        if (key == display::enterKey) return text;
        if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
            if (text.size() < 2) text += key;
            display::printAt(w.display, 16, 20, text, End::Stay);
        } else if (key == display::backspaceKey && !text.empty()) {
            text.pop_back();
            // Blanks go first, because printing the shorter text alone would leave the removed
            // digit on the screen.
            display::printAt(w.display, 16, 20, "        ", End::Stay);
            display::printAt(w.display, 16, 20, text, End::Stay);
        }
    }
}

}  // namespace

void enterRobotModule(World& w) {
    const std::string stepProgramName = w.program.name;
    w.program.name = w.robotProgram.name;
    // The notice appears only when the arm is not ready. Choosing "Hoofdmenu" there skips the
    // module, but the names below are still exchanged back.
    if (armReady(w) || ignoreArmFault(w)) {
        w.robotProgram.currentRow = 1;
        w.arm.gripperOpen = 0;
        // The mode comes before the images, which are drawn and cut out on that screen.
        selectRobotScreen(w);
        makeRobotImages(w);
        robotMenu(w);
    }
    // Takes over a name changed by loading, saving or clearing. It must come before the next line,
    // which overwrites w.program.name.
    w.robotProgram.name = w.program.name;
    w.program.name = stepProgramName;
}

void robotMenu(World& w) {
    for (;;) {
        drawRobotMenu(w);
        waitForClick(w);
        switch (menuChoiceAt(w.pointer.y)) {
        case MenuChoice::Teach:
            // teach draws only its pointer, marks and changing values, so the fixed parts have to
            // be on the screen first.
            drawTeachScreen(w);
            teach(w);
            break;
        case MenuChoice::Run: runRobotProgram(w); break;
        case MenuChoice::Load: loadRobotProgram(w); break;
        case MenuChoice::Save: saveRobotProgram(w); break;
        case MenuChoice::Clear: clearRobotProgram(w); break;
        case MenuChoice::Back: backToMainScreen(w); return;
        case MenuChoice::None: break;
        }
    }
}

void runRobotProgram(World& w) {
    display::Display& d = w.display;
    display::clearScreen(d);
    display::printAt(w.display, 5, 5, "U I T V O E R E N  P R O G R A M M A.", End::Stay);
    display::printAt(w.display, 10, 5, "HOEVEEL KEER MOET HET PROGRAMMA UITGEVOERD WORDEN ?", End::Stay);
    display::printAt(w.display, 12, 5, "GEEF EEN GETAL TUSSEN 1 EN 99", End::Stay);
    // At most two digits can be typed, so the count cannot pass 99; with 0 the loop below is
    // skipped.
    const int times = int(numbers::readNumber(readRepetitions(w)));

    display::clearScreen(d);
    display::printAt(w.display, 5, 5, "U I T V O E R E N    P R O G R A M M A.", End::Stay);
    display::printAt(w.display, 10, 5, "Druk spatie om te stoppen.", End::Stay);
    display::printAt(w.display, 14, 5, "Aantal keer uitvoeren  : " + numbers::numberText(float(times)), End::Stay);
    const RobotProgram& p = w.robotProgram;
    for (int c = 1; c <= times; ++c) {
        display::printAt(w.display, 15, 5, "Aantal keer uitgevoerd : " + numbers::numberText(float(c)), End::Stay);
        // The space bar is looked at once before each repetition, not between rows, so a
        // repetition that has begun sends all its rows.
        if (display::inkey(d) == " ") return;
        // Rows count from 1, and each sends three lines: 12 rows make 36 lines per repetition. A
        // row count of 0 sends nothing.
        for (int r = 1; r <= int(p.rowCount); ++r) sendRow(w, p.rows[size_t(r)]);
    }
}

void clearRobotProgram(World& w) {
    // Empties the robot program's own name, but on leaving the module that name is overwritten
    // from w.program.name, so both have to be cleared.
    clearTaughtProgram(w.arm, w.robotProgram);
    // While the module runs the program name is the robot program's.
    w.program.name.clear();
    display::beep(w.display);
}
