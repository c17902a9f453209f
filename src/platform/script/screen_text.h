#pragma once
// Reading the screen back as text, in every mode. A text-mode cell is its
// character; in the graphics modes a cell is read as the glyph whose pixels
// it holds in one foreground over one background colour, an empty cell as a
// blank, anything else as U+FFFD.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen/framebuffer.h"
#include "platform/text/encoding.h"

namespace platform {

// The character of a cell; row and column from 0 as the framebuffer counts.
char32_t cellCharacter(const Framebuffer& fb, int row, int col);
// `count` cells from (row, col) as UTF-8; cells off the screen are left out.
std::string screenText(const Framebuffer& fb, int row, int col, int count);
// The whole screen: every row of every cell, each line ended by "\n".
std::string screenDump(const Framebuffer& fb);

}  // namespace platform
