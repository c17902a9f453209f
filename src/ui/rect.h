#pragma once
// The rectangles the pointer is tested against. Both corners belong to a
// Rect, as they do to a box drawn with them: (x, y) is inside when
// left <= x <= right and top <= y <= bottom. The pointer stands on whole
// pixels (it moves by whole counts and key steps), so a test that leaves the
// edges out is the Rect one pixel in from them, which `between` gives.

#include <iterator>

struct Rect {
    float left, top, right, bottom;
    constexpr bool contains(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The pixels strictly between the four edges.
constexpr Rect between(float left, float top, float right, float bottom) {
    return {left + 1, top + 1, right - 1, bottom - 1};
}

// The first area of a table (records with a Rect `at`, tested in the order
// the screen lists them) that holds (x, y), or nullptr.
template <class Table>
constexpr auto areaAt(const Table& areas, float x, float y) -> decltype(&*std::begin(areas)) {
    for (const auto& a : areas)
        if (a.at.contains(x, y)) return &a;
    return nullptr;
}
