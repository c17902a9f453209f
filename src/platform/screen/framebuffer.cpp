/*
 * Sets the sizes that belong to a screen mode and gives it cleared memory of the matching kind. A
 * new Framebuffer has the text mode's sizes but no cells yet, so setMode must run before the first
 * cell or pixel is touched.
 */
#include "platform/screen/framebuffer.h"

namespace platform {

void Framebuffer::setMode(Mode m) {
    mode = m;
    switch (m) {
    case Mode::Text:
        width = 640;
        height = 400;
        columns = 80;
        rows = 25;
        cellWidth = 8;
        cellHeight = 16;
        break;
    case Mode::Graphics:
        width = 320;
        height = 200;
        columns = 40;
        rows = 25;
        cellWidth = 8;
        cellHeight = 8;
        break;
    case Mode::Wide:
        width = 640;
        height = 350;
        columns = 80;
        rows = 25;
        cellWidth = 8;
        cellHeight = 14;
        break;
    case Mode::Mono:
        width = 640;
        height = 200;
        columns = 80;
        rows = 25;
        cellWidth = 8;
        cellHeight = 8;
        break;
    }
    // The other kind of memory goes, room and all.
    if (m == Mode::Text) {
        // Assigning an empty vector gives the storage back, where clear() would keep its capacity.
        pixels = std::vector<uint8_t>();
        cells.assign(std::size_t(columns) * rows, Cell{});
    } else {
        cells = std::vector<Cell>();
        pixels.assign(std::size_t(width) * height, 0);
    }
    // Goes up even when the mode stays the same.
    ++version;
}

int Framebuffer::colourCount() const {
    switch (mode) {
    case Mode::Graphics: return 4;
    case Mode::Mono: return 2;
    default: return 16;
    }
}

}  // namespace platform
