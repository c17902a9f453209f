#pragma once
// What the step editor and its condition and action halves share: button
// rows along x, the kind columns, text at a cell and the step being edited.
// Their click areas leave the edges out: Rects `between` the edges.

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "model/step_rules.h"
#include "ui/rect.h"
#include "ui/world.h"

// A button of a row along x, both ends included; `change` is added.
struct ValueButton {
    float from, to;
    float change;
};

inline const ValueButton* buttonAt(const ValueButton* first, const ValueButton* last, float x) {
    for (; first != last; ++first)
        if (x >= first->from && x <= first->to) return first;
    return nullptr;
}

// A column of five kinds in four rows, the second row split at x 268 (the
// kinds in code order), or their hotkeys typed; a key also puts the pointer
// into the panel, at (190, keyPointerY), where the next click edits it.
struct KindColumn {
    int first;
    float firstRowBelow, secondRowTo, thirdRowTo, fourthRowTo;
    std::array<char, 5> keys;
    float keyPointerY;
};

// The kind the last poll chose, 0 for none.
inline float chosenKind(PointerState& p, const KindColumn& c) {
    if (p.clicked == 1) {
        if (p.y < c.firstRowBelow) return float(c.first);
        if (p.y <= c.secondRowTo) return float(p.x < 268 ? c.first + 1 : c.first + 2);
        if (p.y <= c.thirdRowTo) return float(c.first + 3);
        if (p.y <= c.fourthRowTo) return float(c.first + 4);
        return 0;
    }
    p.x = p.prevX = 190;
    p.y = p.prevY = c.keyPointerY;
    for (size_t i = 0; i < c.keys.size(); ++i)
        if (p.key.size() == 1 && p.key[0] == c.keys[i]) return float(c.first + int(i));
    return 0;
}

inline Step& shownStep(World& w) { return w.program.step(int(w.program.currentStep)); }

// Bit `b` of the nearest whole number (wholeBits).
inline bool bitSet(float v, int b) { return (wholeBits(v) >> b) & 1; }

// The row of eight lamps of the DIGIT condition and of the DIGITAAL UIT
// action, its lamps 8 pixels high from `top`: a click at x over a lamp
// switches it on or off on the screen, and the byte is what they show.
inline void toggleLamp(World& w, float x, float top) {
    for (int k = 0; k < 8; ++k) {
        const float e = 105 + 16 * float(k);
        if (!(x > e && x < e + 16)) continue;
        const int now = display::point(w.display, int(e) + 7, int(top));
        if (now == 0) display::fillBox(w.display, e + 5, top, e + 11, top + 8, 3);
        if (now == 3) display::fillBox(w.display, e + 5, top, e + 11, top + 8, 0);
    }
}
inline float lampByte(World& w, float top) {
    float byte = 0;
    for (int b = 7; b >= 0; --b)
        if (display::point(w.display, 112 + 16 * (7 - b), int(top)) == 3) byte += float(1 << b);
    return byte;
}
