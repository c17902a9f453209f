#pragma once
// The VGA console glyphs in code page 437 order, converted into the program
// at build time. One byte a glyph row, the most significant bit leftmost.

#include <cstdint>

namespace platform::fonts {

const uint8_t* glyph8x8(uint8_t ch);   // 8 rows: 320 x 200 and 640 x 200 modes
const uint8_t* glyph8x14(uint8_t ch);  // 14 rows: 640 x 350 mode
const uint8_t* glyph8x16(uint8_t ch);  // 16 rows: text mode

// The glyph of a mode's text cell height (8, 14 or 16).
const uint8_t* glyph(int cellHeight, uint8_t ch);

}  // namespace platform::fonts
