/*
 * Looks for the first blinking text cell whose glyph and colours make it visible; graphics modes
 * are refused at once.
 */
#include "platform/window/blink.h"

#include "platform/screen/fonts.h"

namespace platform {

bool blinkShows(const Framebuffer& fb) {
    if (fb.mode != Mode::Text) return false;
    for (const Cell& c : fb.cells) {
        // Foreground 23 on background 7 is skipped: both masks give 7, so the character would
        // never stand out.
        if (c.fg < 16 || (c.fg & 15) == (c.bg & 7)) continue;
        const uint8_t* glyph = fonts::glyph(fb.cellHeight, c.ch);
        for (int r = 0; r < fb.cellHeight; ++r)
            if (glyph[r]) return true;
    }
    return false;
}

}  // namespace platform
