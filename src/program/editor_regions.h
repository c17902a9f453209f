#pragma once
// What the step editor and its condition and action halves share: button
// rows along x, the kind columns, text at a cell and the step being edited.
// Their click areas leave the edges out: Rects `between` the edges.

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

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

// The kind code 1 to 10, or 0 for anything else a file may hold.
inline int wholeKind(float kind) {
    for (int k = 1; k <= 10; ++k)
        if (kind == float(k)) return k;
    return 0;
}

// Bit `b` of the nearest whole number; values a file may hold beyond any
// whole number have no bits.
inline bool bitSet(float v, int b) {
    if (!std::isfinite(v) || std::fabs(v) > 1e15f) return false;
    return (static_cast<long long>(std::nearbyint(v)) >> b) & 1;
}
