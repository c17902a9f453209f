#pragma once
// The screen as indexed memory: pixels in the graphics modes, character cells
// in the text mode. The display services write it; the backends show it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum class Mode { Text, Graphics, Wide, Mono };

struct Cell {
    uint8_t ch = ' ';
    uint8_t fg = 7;  // 0-15, 16-31 the same colour blinking
    uint8_t bg = 0;  // 0-7
    bool operator==(const Cell&) const = default;
};

struct Framebuffer {
    Mode mode = Mode::Text;
    int width = 640;  // pixels of the mode (text mode: 80 x 25 cells of 8 x 16)
    int height = 400;
    int columns = 80;  // text grid of the mode
    int rows = 25;
    int cellWidth = 8;
    int cellHeight = 16;
    std::vector<uint8_t> pixels;  // graphics modes: one colour number per pixel
    std::vector<Cell> cells;      // text mode: columns x rows
    uint64_t version = 0;         // goes up with every change a user could see

    // Switching clears the screen (all colour 0, or blank cells in colour 7 on 0).
    void setMode(Mode m);

    uint8_t pixel(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Writes one pixel; counts as a change only when the colour differs.
    void setPixel(int x, int y, uint8_t colour) {
        uint8_t& p = pixels[std::size_t(y) * width + x];
        if (p != colour) {
            p = colour;
            ++version;
        }
    }
    Cell& cell(int row, int col) { return cells[std::size_t(row) * columns + col]; }  // 0-based
    const Cell& cell(int row, int col) const { return cells[std::size_t(row) * columns + col]; }
    void setCell(int row, int col, Cell c) {
        Cell& old = cell(row, col);
        if (!(old == c)) {
            old = c;
            ++version;
        }
    }
    int colourCount() const;  // 16 for text and wide colour, 4 for graphics, 2 for mono
};

}  // namespace platform
