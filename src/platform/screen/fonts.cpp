/*
 * Picks the glyph table by cell height; heights other than 8 and 14 get the 16-row glyphs.
 */
#include "platform/screen/fonts.h"

namespace platform::fonts {

const uint8_t* glyph(int cellHeight, uint8_t ch) {
    switch (cellHeight) {
    case 8: return glyph8x8(ch);
    case 14: return glyph8x14(ch);
    default: return glyph8x16(ch);
    }
}

}  // namespace platform::fonts
