/*
 * Lets the user pick a program file from a drive, listed five names to a page. The outer loop in
 * chooseProgramFile handles one drive a round: check the disk, list, show, then take choices;
 * another drive starts a new round. Hotkeys only move the pointer, so keys and clicks both go
 * through loadTargetAt. The names live in w.disk, while ListState holds the page and the marked
 * row. Bars and marks are drawn with XOR, so drawing one again at the same place removes it, and
 * state and screen must change together.
 */
#include "disk/load_dialog.h"

#include <algorithm>
#include <array>

#include "display/display.h"
#include "ui/key_effects.h"
#include "ui/notices.h"
#include "ui/pointer.h"
#include "ui/rect.h"
#include "ui/world.h"

namespace {
using display::End;
using display::Put;

constexpr int pageSize = 5;

struct VariantTexts {
    const char* hotkeys;
    const char* title;
    const char* load[2];
    const char* leave[2];
    bool divider;
};

// Index 0 loads a step program, index 1 a robot program. Only the last two hotkeys differ, and L
// and R share a point in hotkeyPoints, as do V and A.
const std::array<VariantTexts, 2> variants = {{
    {"QI12345LV", "DISKFUNCTIE  LEZEN VAN DISK.", {"LAAD.", "  programma."}, {"VERLAAT", "  diskfunctie."}, true},
    {"QI12345RA", "UITVOEREN ROBOTPROGRAMMA....", {"Robotprogr.", "      laden."}, {"Annuleer", "    robot."}, false},
}};

// A hotkey moves the pointer into the region it stands for.
struct HotkeyPoint {
    char key;
    float x, y;
};
// Each point must lie inside its region in targetAreas, and the digits inside their row by
// rowEnds: '2' has y 98, between 92 and 108, which is the second row.
const std::array<HotkeyPoint, 11> hotkeyPoints = {{
    {'Q', 140, 166},
    {'I', 140, 64},
    {'1', 140, 80},
    {'2', 140, 98},
    {'3', 140, 116},
    {'4', 140, 134},
    {'5', 140, 150},
    {'L', 274, 59},
    {'R', 274, 59},
    {'V', 274, 91},
    {'A', 274, 91},
}};

// The list rows: the lowest y of each row's region beyond the first, and
// where its selection bar lies.
constexpr std::array<float, 4> rowEnds = {92, 108, 124, 140};
constexpr std::array<int, 5> barY = {78, 94, 110, 126, 142};

struct TargetArea {
    Rect at;
    LoadTarget target;
};
// In this order, the first match winning. The list box (x 15 to 150) and the
// buttons (x 190 to 310) leave their side edges out, the drive boxes every
// edge.
const std::array<TargetArea, 6> targetAreas = {{
    {{16, 76, 149, 155}, LoadTarget::Row},
    {{16, 60, 149, 75}, LoadTarget::PageUp},
    {{16, 156, 149, 172}, LoadTarget::PageDown},
    {between(204, 156, 272, 170), LoadTarget::Drive},
    {{191, 54, 309, 73}, LoadTarget::Load},
    {{191, 86, 309, 104}, LoadTarget::Leave},
}};

struct DriveBox {
    const char* drive;
    float upTo;  // the box reaches up to this x
    int markX;
};
// The first box whose upTo is not below x wins: x 240 is past 228 but within 252, so B:. The huge
// last limit makes the search in chooseOnDrive end on a box.
const std::array<DriveBox, 3> driveBoxes = {{{"A:", 228, 206}, {"B:", 252, 230}, {"C:", 1e9f, 254}}};

struct ListState {
    int pageStart = 0;
    // Counts within the page, not the listing: with pageStart 5, marked 2 stands for name 7.
    int marked = -1;  // the marked row, -1 none
};

// Names are shown cut and padded to 8 characters.
std::string fieldText(const std::string& name) {
    // The padding wipes what a longer name left on the screen.
    std::string s = name.substr(0, 8);
    s.resize(8, ' ');
    return s;
}

const std::string& nameAt(const World& w, int index) {
    static const std::string none;
    // An index outside the table gives the empty string, which is static so that the returned
    // reference stays valid.
    return index >= 0 && index < int(w.disk.fileNames.size()) ? w.disk.fileNames[size_t(index)] : none;
}

void xorMark(World& w, ImageSlot slot, double x, double y) {
    display::putImage(w.display, x, y, w.images[slot], Put::Xor);
}

// Draws or removes the mark, depending on what is there. It goes by workDrive, so a change of
// drive needs one call before and one after.
void xorDriveMark(World& w) {
    for (const DriveBox& b : driveBoxes)
        if (w.drive.workDrive.substr(0, 2) == b.drive) xorMark(w, ImageSlot::Block21, b.markX, 158);
}

void drawDialog(World& w, const VariantTexts& v) {
    display::Display& d = w.display;
    display::box(d, 0, 0, 319, 199, 2);
    display::line(d, 0, 22, 319, 22, 2);
    display::fillBox(d, 2, 2, 317, 21, 1);
    display::fillBox(d, 7, 5, 312, 18, 0);

    w.pointer.hotkeys = v.hotkeys;
    display::printAt(w.display, 2, 3, v.title, End::Stay);
    display::printAt(w.display, 8, 26, v.load[0], End::Stay);
    display::printAt(w.display, 9, 26, v.load[1], End::Stay);
    display::printAt(w.display, 12, 26, v.leave[0], End::Stay);
    display::printAt(w.display, 13, 26, v.leave[1], End::Stay);
    if (v.divider) display::fillBox(d, 110, 4, 112, 19, 1);

    for (int y = 28; y <= 156; y += 16) display::line(d, 15, y, 150, y, 1);
    display::box(d, 15, 28, 150, 172, 1);
    display::line(d, 127, 76, 127, 156, 1);

    display::printAt(w.display, 5, 4, "PROGRAMMA'S.", End::Stay);
    display::printAt(w.display, 7, 4, "Naam :         ", End::Stay);

    display::draw(d, "C1BM40,63M-10,+10R20M-10,-10BR25M-10,+10R20M-10,-10");
    display::paint(d, 40, 65, 2, 1);
    display::paint(d, 65, 65, 2, 1);
    display::draw(d, "C1BM40,169M-10,-10R20M-10,+10BR25M-10,-10R20M-10,+10");
    display::paint(d, 40, 165, 2, 1);
    display::paint(d, 65, 165, 2, 1);
    display::printAt(w.display, 9, 13, "Pg Up", End::Stay);
    display::printAt(w.display, 21, 13, "Pg Dn", End::Stay);

    for (int k = 0; k < pageSize; ++k) {
        display::printUsingAt(d, 11 + 2 * k, 18, "#", float(k + 1), End::Stay);
        xorMark(w, ImageSlot::HotkeyMark, 135, barY[size_t(k)]);
    }

    drawDialogButtons(w, 54);

    display::printAt(w.display, 21, 21, "DISK  A: B: C:", End::Stay);
    display::box(d, 204, 156, 276, 172, 1);
    display::box(d, 228, 156, 252, 172, 1);
    display::box(d, 150, 156, 281, 172, 1);
    xorDriveMark(w);
}

void showPage(World& w, const ListState& s) {
    // Rows past the end of the listing print as eight spaces, clearing the names of the page
    // before.
    for (int k = 0; k < pageSize; ++k)
        display::printAt(w.display, 11 + 2 * k, 6, fieldText(nameAt(w, s.pageStart + k)), End::Stay);
}

void unmark(World& w, ListState& s) {
    // Without a marked row, the XOR below would draw a bar instead of removing one.
    if (s.marked < 0) return;
    xorMark(w, ImageSlot::Block132, 17, barY[size_t(s.marked)]);
    display::printAt(w.display, 7, 11, "        ", End::Stay);
    s.marked = -1;
}

void markRow(World& w, ListState& s, float y) {
    // Counts the limits at or below y: y 100 passes only 92 and gives row 1, while y 92 itself
    // already belongs to row 1.
    const int row = int(std::upper_bound(rowEnds.begin(), rowEnds.end(), y) - rowEnds.begin());
    // Marking the same row again removes its bar and redraws it, so the row stays marked. An empty
    // row can be marked too; the Load choice tests for a name.
    if (s.marked >= 0) xorMark(w, ImageSlot::Block132, 17, barY[size_t(s.marked)]);
    xorMark(w, ImageSlot::Block132, 17, barY[size_t(row)]);
    display::printAt(w.display, 7, 11, fieldText(nameAt(w, s.pageStart + row)), End::Stay);
    s.marked = row;
}

void turnPage(World& w, ListState& s, int pageStart) {
    s.pageStart = pageStart;
    // The mark belongs to a row, not a name, so keeping it would select a different file on the
    // new page.
    unmark(w, s);
    showPage(w, s);
}

// The no-disk notice until the drive answers (true) or the user goes back.
bool waitForDisk(World& w) {
    display::Display& d = w.display;
    checkDiskReady(w);
    // State 1 means no disk, -1 lets the listing go on, and -2, set only below, means the user
    // stepped back.
    while (w.disk.diskState == 1) {
        w.images[ImageSlot::DialogSave] = display::getImage(d, 50, 60, 310, 118);
        drawChoiceNotice(w, 3, "Geen disk in de drive.", "Opnieuw...      Stap terug..", 1, 2);
        attentionTones(w);
        int button = 0;
        while (button == 0) {
            waitForChoice(w);
            button = choiceButtonAt(w.pointer.x, w.pointer.y);
        }
        // The screen is put back before the next check, because another failed look saves this
        // area again.
        display::putImage(d, 50, 60, w.images[ImageSlot::DialogSave]);
        if (button == 2)
            w.disk.diskState = -2;
        else
            checkDiskReady(w);
    }
    return w.disk.diskState != -2;
}

void moveToHotkey(World& w) {
    PointerState& p = w.pointer;
    const std::string key = upperCased(p.key);
    // Only a single character from the current variant's hotkeys moves the pointer, so L does
    // nothing in the robot dialog.
    if (key.size() != 1 || p.hotkeys.find(key) == std::string::npos) return;
    for (const HotkeyPoint& h : hotkeyPoints)
        if (h.key == key[0]) {
            p.x = p.prevX = h.x;
            p.y = p.prevY = h.y;
        }
}

enum class Choice { OtherDrive, Done };

// The choices on one drive's listing, until a drive change or the end (with
// the result in `choice`).
Choice chooseOnDrive(World& w, ListState& s, FileChoice& choice) {
    PointerState& p = w.pointer;
    for (;;) {
        waitForChoice(w);
        moveToHotkey(w);
        const float x = p.x, y = p.y;
        switch (loadTargetAt(x, y, w.settings.driveChangeAllowed == 1)) {
        case LoadTarget::None: break;
        case LoadTarget::Row: markRow(w, s, y); break;
        case LoadTarget::PageUp: turnPage(w, s, std::max(0, s.pageStart - pageSize)); break;
        case LoadTarget::PageDown:
            // Turns only when names remain beyond this page: with 12 files, page start 5 goes to
            // 10 (7 > 5), and 10 stays (7 > 10 fails).
            turnPage(w, s, w.disk.fileCount - pageSize > s.pageStart ? s.pageStart + pageSize : s.pageStart);
            break;
        case LoadTarget::Drive: {
            // Removes the old drive's mark while workDrive still names it.
            xorDriveMark(w);
            const auto box = std::find_if(driveBoxes.begin(), driveBoxes.end(),
                                          [x](const DriveBox& b) { return x <= b.upTo; });
            w.drive.workDrive = box->drive;
            xorDriveMark(w);
            unmark(w, s);
            return Choice::OtherDrive;
        }
        case LoadTarget::Load:
            // A load without a marked name is ignored and the dialog goes on waiting.
            if (s.marked >= 0 && !nameAt(w, s.pageStart + s.marked).empty()) {
                choice.name = nameAt(w, s.pageStart + s.marked);
                choice.result = 2;
                return Choice::Done;
            }
            break;
        case LoadTarget::Leave: choice.result = 1; return Choice::Done;
        }
    }
}

}  // namespace

LoadTarget loadTargetAt(float x, float y, bool driveChangeAllowed) {
    for (const TargetArea& a : targetAreas)
        if (a.at.contains(x, y) && (a.target != LoadTarget::Drive || driveChangeAllowed)) return a.target;
    return LoadTarget::None;
}

void drawDialogButtons(World& w, float top) {
    display::Display& d = w.display;
    // With top 54 the second button starts at 86, which are the heights targetAreas expects;
    // moving the buttons means changing both.
    const float lower = top + 32;
    display::putImage(d, 199, top, w.images[ImageSlot::HotkeyMark], Put::Xor);
    display::putImage(d, 199, lower, w.images[ImageSlot::HotkeyMark], Put::Xor);
    display::box(d, 190, top, 310, top + 19, 2);
    display::box(d, 200, top + 21, 310, top + 22, 1);
    display::box(d, 312, top + 4, 313, top + 22, 1);
    display::box(d, 190, lower, 310, lower + 18, 1);
    display::box(d, 200, lower + 20, 310, lower + 21, 2);
    display::box(d, 312, lower + 4, 313, lower + 21, 2);
}

FileChoice chooseProgramFile(World& w, const FileRequest& request) {
    display::Display& d = w.display;
    display::clearScreen(d);
    // Height 30 lies above every target area, so nothing is chosen until the pointer moves.
    w.pointer.y = w.pointer.prevY = 30;
    ListState s;
    FileChoice choice;
    drawDialog(w, variants[request.robotWording ? 1 : 0]);

    for (;;) {
        selectDriveOf(w, w.drive.workDrive);
        s.pageStart = 0;
        // The 24 characters cover the 21 of the count's label and three more for the old number.
        display::printAt(w.display, 24, 14, "Even wachten a.u.b.     ", End::Stay);
        // Stepping back here leaves choice.result as FileChoice initialises it; only the drive is
        // still filled in.
        if (!waitForDisk(w)) break;
        listFiles(w, request.pattern);
        showPage(w, s);
        display::printAt(w.display, 24, 14, "AANTAL PROGRAMMA'S : ", End::Stay);
        display::printNumber(d, float(w.disk.fileCount), End::Stay);
        if (chooseOnDrive(w, s, choice) == Choice::Done) break;
    }
    choice.drive = w.drive.workDrive.substr(0, 2);
    return choice;
}
