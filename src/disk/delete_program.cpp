/*
 * Asks before emptying the step program: W or the first button clears it, N or the second returns
 * with it untouched, and other input waits again.
 */
#include "disk/delete_program.h"

#include "ui/notices.h"
#include "ui/world.h"

namespace {
constexpr int deleteButton = 1, keepButton = 2;

void drawBox(World& w) {
    drawChoiceNotice(w, 2, "WIS HET PROGRAMMA " + w.program.name + " ?", "Wis........!    Niet wissen.", 1, 1);
    display::putImage(w.display, 71, 102, w.images[ImageSlot::HotkeyMark], display::Put::Xor);
    display::putImage(w.display, 199, 102, w.images[ImageSlot::HotkeyMark], display::Put::Xor);
}
}  // namespace

void deleteProgram(World& w) {
    PointerState& p = w.pointer;
    p.hotkeys = "WN";
    drawBox(w);
    soundAttentionTones(w);
    for (;;) {
        waitForChoice(w);
        // The pointer may rest on a button while a key is pressed, so its place counts only after
        // a click.
        const int button = p.clicked == 1 ? choiceButtonAt(p.x, p.y) : 0;
        if (button == deleteButton || p.key == "W") break;
        if (button == keepButton || p.key == "N") return;
    }
    attentionTones(w);
    clear(w.program);
}
