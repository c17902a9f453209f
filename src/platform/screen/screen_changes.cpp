/*
 * Finds what differs between two pictures, or between the screen and a remembered copy of it, and
 * reports it as rectangles. Both ways work alike: mark the tiles of a grid that differ, let
 * coverMarked() join them into rectangles in grid units, then scale those to pixels and cut them
 * at the border. imageChanges() leaves both pictures as they are. ScreenChanges::take() updates
 * its copy while it compares, so a caller that does not draw the returned parts must call forget()
 * or they are not reported again.
 */
#include "platform/screen/screen_changes.h"

#include <cstring>

namespace platform {

std::vector<PixelRect> coverMarked(const std::vector<uint8_t>& marked, int columns, int rows, size_t limit) {
    std::vector<PixelRect> rects;
    std::vector<size_t> open;  // rectangles that reach the row above
    std::vector<size_t> nextOpen;
    for (int r = 0; r < rows; ++r) {
        nextOpen.clear();
        const uint8_t* row = &marked[std::size_t(r) * columns];
        for (int c = 0; c < columns;) {
            if (!row[c]) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < columns && row[c]) ++c;
            // The value rects.size() stands for no match yet, and is also the index the new
            // rectangle will get.
            size_t grown = rects.size();
            for (size_t i : open) {
                // Only a run with the same start and width continues a rectangle. Runs of columns
                // 2 to 4 in two rows make one of height 2; if the second row has 2 to 5, it starts
                // another.
                if (rects[i].x == start && rects[i].w == c - start) {
                    grown = i;
                    break;
                }
            }
            // Starts with height 0 because the next line counts this row for new and grown
            // rectangles alike.
            if (grown == rects.size()) rects.push_back({start, r, c - start, 0});
            ++rects[grown].h;
            nextOpen.push_back(grown);
        }
        // Rectangles not continued in this row drop out here, so none can grow across a gap.
        open.swap(nextOpen);
    }
    // The single rectangle may take in unmarked cells: more is drawn than needed, but nothing
    // marked is left out.
    if (rects.size() > limit) {
        PixelRect all;
        for (const PixelRect& rect : rects) all = all.join(rect);
        rects.assign(1, all);
    }
    return rects;
}

std::vector<PixelRect> imageChanges(const RgbImage& before, const RgbImage& after, int tile, size_t limit) {
    if (before.width != after.width || before.height != after.height) return {{0, 0, after.width, after.height}};
    return imageChanges(before, after, {0, 0, after.width, after.height}, tile, limit);
}

std::vector<PixelRect> imageChanges(const RgbImage& before, const RgbImage& after, const PixelRect& area, int tile,
                                    size_t limit) {
    if (before.width != area.w || before.height != area.h) return {area};
    // Rounded up so that a partial tile counts: an area 20 wide with tiles of 8 has 3 columns, the
    // last 4 pixels wide.
    const int columns = (area.w + tile - 1) / tile, rows = (area.h + tile - 1) / tile;
    std::vector<uint8_t> marked(std::size_t(columns) * rows, 0);
    bool any = false;
    for (int y = 0; y < area.h; ++y) {
        const uint32_t* was = &before.pixels[std::size_t(y) * area.w];
        // The two pictures have different strides: before is packed to the area's width, after is
        // stepped by its full width. The area must lie inside after, as it is not clipped here.
        const uint32_t* is = &after.pixels[std::size_t(area.y + y) * after.width + area.x];
        if (std::memcmp(was, is, std::size_t(area.w) * 4) == 0) continue;
        for (int x = 0; x < area.w; x += tile) {
            const int n = std::min(tile, area.w - x);
            if (std::memcmp(was + x, is + x, std::size_t(n) * 4) == 0) continue;
            marked[std::size_t(y / tile) * columns + x / tile] = 1;
            any = true;
        }
    }
    if (!any) return {};
    std::vector<PixelRect> rects = coverMarked(marked, columns, rows, limit);
    // Cutting comes before moving, since the tiles are counted from the area's corner: three tiles
    // of 8 reach 24 and are cut to 20, then shifted to their place in after.
    for (PixelRect& r : rects)
        r = PixelRect{r.x * tile, r.y * tile, r.w * tile, r.h * tile}
                .meet({0, 0, area.w, area.h})
                .moved(area.x, area.y);
    return rects;
}

std::vector<PixelRect> ScreenChanges::take(const Framebuffer& fb, bool blinkVisible) {
    const bool text = fb.mode == Mode::Text;
    const bool whole = !known_ || fb.mode != mode_ ||
                       (text ? cells_.size() != fb.cells.size() : pixels_.size() != fb.pixels.size());
    // This and whole compare with the last call, so they must be worked out before the members are
    // overwritten below.
    const bool blinkChanged = blinkVisible != blink_;
    known_ = true;
    mode_ = fb.mode;
    blink_ = blinkVisible;
    if (whole) {
        // A copy of the mode's own kind alone: the room of the other goes.
        cells_ = fb.cells;
        pixels_ = fb.pixels;
        cells_.shrink_to_fit();
        pixels_.shrink_to_fit();
        return {{0, 0, fb.width, fb.height}};
    }

    const int tileW = text ? fb.cellWidth : 8, tileH = text ? fb.cellHeight : 8;
    const int columns = (fb.width + tileW - 1) / tileW, rows = (fb.height + tileH - 1) / tileH;
    std::vector<uint8_t> marked(std::size_t(columns) * rows, 0);
    bool any = false;
    if (text) {
        for (std::size_t i = 0; i < fb.cells.size(); ++i) {
            const Cell& c = fb.cells[i];
            // When the phase turns, a blinking character looks different though its cell is the
            // same, so it is marked too.
            if (c == cells_[i] && !(blinkChanged && c.fg >= 16)) continue;
            cells_[i] = c;
            // The cell's index is used as the grid index, which holds as long as a row of cells
            // has as many entries as the grid has columns.
            marked[i] = 1;
            any = true;
        }
    } else {
        for (int y = 0; y < fb.height; ++y) {
            const std::size_t at = std::size_t(y) * fb.width;
            if (std::memcmp(&fb.pixels[at], &pixels_[at], fb.width) == 0) continue;
            uint8_t* tiles = &marked[std::size_t(y / tileH) * columns];
            for (int x = 0; x < fb.width; x += tileW) {
                const int n = std::min(tileW, fb.width - x);
                if (std::memcmp(&fb.pixels[at + x], &pixels_[at + x], n) == 0) continue;
                tiles[x / tileW] = 1;
                // Only the tiles that differ are copied; the rest of the copy already equals the
                // screen.
                std::memcpy(&pixels_[at + x], &fb.pixels[at + x], n);
            }
            any = true;
        }
    }
    if (!any) return {};
    std::vector<PixelRect> rects = coverMarked(marked, columns, rows, maxRects);
    // The last column or row of tiles can reach past the screen when its size is no multiple of
    // the tile, so it is cut.
    for (PixelRect& r : rects)
        r = PixelRect{r.x * tileW, r.y * tileH, r.w * tileW, r.h * tileH}.meet({0, 0, fb.width, fb.height});
    return rects;
}

}  // namespace platform
