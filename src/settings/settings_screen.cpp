#include "settings/settings_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "display/blinking_cursor.h"
#include "platform/text/visible_text.h"
#include "settings/settings_file.h"
#include "ui/drives.h"
#include "ui/key_effects.h"
#include "ui/notices.h"
#include "ui/pointer.h"
#include "ui/rect.h"
#include "ui/world.h"

namespace {

using display::End;

constexpr char halfBlock = '\xDC';
constexpr size_t codeLength = 8;
constexpr size_t portDigits = 3;

// What the screen is made of, drawn group by group in this order.
enum class Group { Frame, Drive, Ports, DirectOutput, Attention, DriveChange, MainMenuButton, Help };

struct Piece {
    enum Kind { Text, Outline, Filled, Line };
    Group group;
    Kind kind;
    Rect at;  // a text: its row and column in left and top
    int colour;
    const char* text;
};

constexpr Piece label(Group g, int row, int col, const char* text) {
    return {g, Piece::Text, {float(row), float(col), 0, 0}, 0, text};
}
constexpr Piece outline(Group g, Rect r, int colour) { return {g, Piece::Outline, r, colour, nullptr}; }
constexpr Piece filled(Group g, Rect r, int colour) { return {g, Piece::Filled, r, colour, nullptr}; }
constexpr Piece line(Group g, Rect r, int colour) { return {g, Piece::Line, r, colour, nullptr}; }

using G = Group;
const Piece screenPieces[] = {
    outline(G::Frame, {0, 0, 319, 199}, 3),
    label(G::Frame, 2, 15, "Instellingen"),
    outline(G::Frame, {1, 4, 318, 20}, 1),
    filled(G::Frame, {3, 6, 103, 18}, 2),
    filled(G::Frame, {216, 6, 316, 18}, 2),

    label(G::Drive, 5, 2, "Drive. A:"),
    label(G::Drive, 7, 9, "C:"),
    label(G::Drive, 9, 7, "Auto"),
    outline(G::Drive, {4, 28, 104, 44}, 2),
    outline(G::Drive, {60, 28, 104, 60}, 2),
    outline(G::Drive, {44, 60, 104, 76}, 2),
    line(G::Drive, {84, 28, 84, 76}, 2),

    label(G::Ports, 12, 2, "Poorten.  ANA"),
    label(G::Ports, 14, 12, "DIG"),
    outline(G::Ports, {4, 84, 148, 100}, 1),
    outline(G::Ports, {84, 84, 148, 116}, 1),
    line(G::Ports, {116, 84, 116, 116}, 1),

    label(G::DirectOutput, 17, 2, "Directe uitvoer bij  AAN"),
    label(G::DirectOutput, 18, 2, "stap voor stap."),
    label(G::DirectOutput, 19, 23, "UIT"),
    outline(G::DirectOutput, {4, 124, 172, 148}, 2),
    outline(G::DirectOutput, {172, 124, 228, 156}, 2),
    line(G::DirectOutput, {204, 124, 204, 156}, 2),
    line(G::DirectOutput, {172, 140, 228, 140}, 2),

    label(G::Attention, 5, 16, "Attentie signaal. AAN"),
    label(G::Attention, 7, 34, "UIT"),
    outline(G::Attention, {116, 28, 312, 44}, 1),
    outline(G::Attention, {260, 28, 312, 60}, 1),
    line(G::Attention, {292, 28, 292, 60}, 1),

    label(G::DriveChange, 10, 22, "Veranderen Drive"),
    label(G::DriveChange, 12, 22, "Toegestaan"),
    label(G::DriveChange, 14, 22, "Niet toegestaan"),
    outline(G::DriveChange, {164, 68, 312, 116}, 2),
    outline(G::DriveChange, {164, 84, 312, 100}, 2),
    line(G::DriveChange, {292, 84, 292, 116}, 2),

    filled(G::MainMenuButton, {20, 156, 124, 188}, 1),
    filled(G::MainMenuButton, {23, 159, 121, 185}, 0),
    label(G::MainMenuButton, 22, 5, "Hoofdmenu."),

    label(G::Help, 20, 34, "AAN"),
    label(G::Help, 22, 28, "Hulp. UIT"),
    outline(G::Help, {208, 164, 312, 181}, 1),
    outline(G::Help, {260, 181, 312, 148}, 1),
    line(G::Help, {292, 148, 292, 181}, 1),
};

// An on/off setting and its two marks: the chosen one in the mark colour,
// the other in colour 0.
struct OnOffSetting {
    float Settings::*field;
    Rect on, off;
    int colour;
};

const OnOffSetting attentionSignal{&Settings::attentionSignal, {294, 30, 310, 42}, {294, 46, 310, 58}, 2};
const OnOffSetting driveChangeAllowed{&Settings::driveChangeAllowed, {294, 86, 310, 98}, {294, 102, 310, 114}, 1};
const OnOffSetting directOutput{&Settings::directOutput, {206, 126, 226, 138}, {206, 142, 226, 154}, 1};
const OnOffSetting rightButtonHelp{&Settings::rightButtonHelp, {294, 150, 310, 162}, {294, 166, 310, 179}, 2};
const OnOffSetting* const onOffSettings[] = {&attentionSignal, &driveChangeAllowed, &directOutput, &rightButtonHelp};

// The marks of driveChoice 1, 2 and 3.
const std::array<Rect, 3> driveMarks = {{{86, 30, 102, 42}, {86, 46, 102, 58}, {86, 62, 102, 74}}};
constexpr int driveMarkColour = 1;

// The port settings by their row of the entry area, and where each is shown.
struct PortSetting {
    float Settings::*field;
    int row, col;
};
const std::array<PortSetting, 2> portSettings = {{{&Settings::analogPort, 12, 16}, {&Settings::digitalPort, 14, 16}}};

enum class Effect { Drive, OnOff, Port, Done };

// A click area is cut into rows at `split1` and `split2` (a y above a split
// is in the next row); an area of fewer rows splits at its bottom.
struct ClickArea {
    Rect at;
    Effect effect;
    float split1, split2;
    const OnOffSetting* setting;
};

const ClickArea clickAreas[] = {
    {{68, 28, 104, 76}, Effect::Drive, 44, 60, nullptr},
    {{260, 28, 312, 60}, Effect::OnOff, 44, 60, &attentionSignal},
    {{164, 84, 312, 116}, Effect::OnOff, 100, 116, &driveChangeAllowed},
    {{172, 124, 228, 156}, Effect::OnOff, 140, 156, &directOutput},
    {{116, 84, 148, 116}, Effect::Port, 100, 116, nullptr},
    {{164, 148, 312, 181}, Effect::OnOff, 164, 181, &rightButtonHelp},
    {{20, 156, 124, 188}, Effect::Done, 188, 188, nullptr},
};

// 0 for the first row of the area, 1 for the second, 2 for the third.
int rowOf(const ClickArea& a, float y) { return (y > a.split1 ? 1 : 0) + (y > a.split2 ? 1 : 0); }

void drawPiece(display::Display& d, const Piece& p) {
    const Rect& r = p.at;
    switch (p.kind) {
    case Piece::Text: display::printAt(d, int(r.left), int(r.top), p.text, End::Stay); break;
    case Piece::Outline: display::box(d, r.left, r.top, r.right, r.bottom, p.colour); break;
    case Piece::Filled: display::fillBox(d, r.left, r.top, r.right, r.bottom, p.colour); break;
    case Piece::Line: display::line(d, r.left, r.top, r.right, r.bottom, p.colour); break;
    }
}

void drawGroup(display::Display& d, Group g) {
    for (const Piece& p : screenPieces)
        if (p.group == g) drawPiece(d, p);
}

void fillMark(display::Display& d, const Rect& r, int colour) {
    display::fillBox(d, r.left, r.top, r.right, r.bottom, colour);
}

void drawOnOffMarks(World& w, const OnOffSetting& s) {
    const bool on = w.settings.*s.field != 0;
    fillMark(w.display, s.on, on ? s.colour : 0);
    fillMark(w.display, s.off, on ? 0 : s.colour);
}

// The mark of a drive choice, when the choice has one.
void fillDriveMark(World& w, float choice, int colour) {
    for (size_t i = 0; i < driveMarks.size(); ++i)
        if (choice == float(i + 1)) fillMark(w.display, driveMarks[i], colour);
}

void showPort(World& w, const PortSetting& p) {
    display::printUsingAt(w.display, p.row, p.col, "###", w.settings.*p.field, End::Stay);
}

void drawSettingsScreen(World& w) {
    display::clearScreen(w.display);
    for (const Piece& p : screenPieces) drawPiece(w.display, p);
    for (const PortSetting& p : portSettings) showPort(w, p);
    fillDriveMark(w, w.settings.driveChoice, driveMarkColour);
    for (const OnOffSetting* s : onOffSettings) drawOnOffMarks(w, *s);
}

// The code is typed blind: only as many "X" as it has characters are shown,
// and it is kept nowhere but here.
bool accessCodeAccepted(World& w) {
    display::Display& d = w.display;
    display::fillBox(d, 45, 45, 250, 150, 0);
    display::box(d, 50, 50, 245, 145, 1);
    display::line(d, 50, 80, 245, 80, 1);
    display::printAt(d, 9, 9, "Geef de toegangscode..", End::Stay);

    std::string entered;
    for (;;) {
        const std::string key = upperCased(display::inkey(d));
        if (key.empty()) continue;
        if (key == display::enterKey) break;
        // Every key counts, Backspace too: there is no editing.
        if (entered.size() < codeLength) {
            entered += key;
            display::printAt(d, 14, 15, std::string(std::min(entered.size(), codeLength), 'X'), End::Stay);
        }
    }
    if (entered == upperCased(w.settings.accessCode)) return true;

    display::printAt(d, 14, 9, "Geen toegang ! !", End::Stay);
    display::beep(d);
    // A key ends the pause and is taken, so it does not act on the menu.
    display::pause(d, 2);
    return false;
}

// A port the real card will not use: the old number stays, and a line
// below the help setting says so until the next choice.
constexpr int refusalRow = 24, refusalColumn = 18, refusalWidth = 22;

void refusePort(World& w, int port, const std::string& why) {
    platform::sayOnStderr("the interface card will not use port " + std::to_string(port) + ": " + why);
    display::printAt(w.display, refusalRow, refusalColumn, "Poort " + std::to_string(port) + " geweigerd.", End::Stay);
    display::beep(w.display);
}

void clearRefusal(World& w) {
    display::printAt(w.display, refusalRow, refusalColumn, std::string(refusalWidth, ' '), End::Stay);
}

// Does the effect of a click in `a` at height y; true for "Hoofdmenu.".
bool doEffect(World& w, const ClickArea& a, float y, bool& refused) {
    const int row = rowOf(a, y);
    switch (a.effect) {
    case Effect::Drive: {
        const float previous = w.settings.driveChoice;
        w.settings.driveChoice = float(row + 1);
        applyDriveChoice(w);
        fillDriveMark(w, previous, 0);
        fillDriveMark(w, w.settings.driveChoice, driveMarkColour);
        return false;
    }
    case Effect::OnOff:
        w.settings.*a.setting->field = row == 0 ? 1 : 0;
        drawOnOffMarks(w, *a.setting);
        return false;
    case Effect::Port: {
        const PortSetting& p = portSettings[size_t(row)];
        const float number = enterPortNumber(w);
        if (const std::string why = w.card.refusedPort(int(number)); why.empty()) {
            w.settings.*p.field = number;
        } else {
            refusePort(w, int(number), why);
            refused = true;
        }
        showPort(w, p);
        // The entry's prompt was written over the help setting's text.
        drawGroup(w.display, Group::Help);
        return false;
    }
    case Effect::Done: return true;
    }
    return false;
}

}  // namespace

float enterPortNumber(World& w) {
    display::Display& d = w.display;
    std::string digits;
    {
        const display::BlinkingCursor cursor(d, 24, 22, digits, halfBlock);
        display::printAt(d, 22, 20, "Geef poortnummer.", End::Stay);
        for (;;) {
            const std::string key = display::inkey(d);
            if (key == display::enterKey) break;
            if (key == display::backspaceKey) {
                if (digits.empty()) continue;
                digits.pop_back();
                display::printAt(d, 24, 22, std::string(9, ' '), End::Stay);
                display::printAt(d, 24, 22, digits + halfBlock, End::Stay);
            } else if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
                if (digits.size() < portDigits) digits += key;
                display::printAt(d, 24, 22, digits, End::Stay);
            }
        }
    }
    const float number = digits.empty() ? 0 : float(std::stoi(digits));
    display::printAt(d, 22, 20, std::string(17, ' '), End::Stay);
    display::printAt(d, 24, 22, std::string(4, ' '), End::Stay);
    return number;
}

// A school's settings file used in place cannot be changed from here: the
// code box says so until a click or a key, and the menu comes back.
void refuseFixedSettings(World& w) {
    display::Display& d = w.display;
    display::fillBox(d, 45, 45, 250, 150, 0);
    display::box(d, 50, 50, 245, 145, 1);
    display::line(d, 50, 80, 245, 80, 1);
    display::printAt(d, 9, 9, "Vaste instellingen..", End::Stay);
    display::printAt(d, 13, 9, "Wijzigen kan hier", End::Stay);
    display::printAt(d, 15, 9, "niet (beheerder).", End::Stay);
    attentionTones(w);
    w.pointer.hotkeys = "";
    waitForChoice(w);
    w.pointer.escape = false;
}

void settingsScreen(World& w) {
    if (settingsFixed(w)) {
        refuseFixedSettings(w);
        return;
    }
    if (!accessCodeAccepted(w)) return;
    drawSettingsScreen(w);
    PointerState& p = w.pointer;
    bool refused = false;  // the line about a refused port is shown
    for (;;) {
        p.hotkeys = "";
        waitForChoice(w);
        if (refused) clearRefusal(w);
        refused = false;
        const ClickArea* a = areaAt(clickAreas, p.x, p.y);
        const bool done = a && doEffect(w, *a, p.y, refused);
        attentionTones(w);
        // The Esc has been taken as this choice.
        p.escape = false;
        if (done) break;
    }
    writeSettings(w);
}
