/*
 * Turns the table of picture files into finished images, held in memory. For each file it looks up
 * a painter by image slot, runs it on one shared canvas and measures the result against the slot's
 * capacity. One missing painter or oversized image ends the run with an exception, so a caller
 * gets the full set or nothing.
 */
#include "pictures.h"

#include <array>
#include <stdexcept>
#include <string>

#include "canvas.h"
#include "ui/image_slots.h"

namespace pictures {

namespace {

using Painter = display::Image (*)(display::Display&);

// A Painter takes only the display, so these wrappers fix the column number that dropDown also
// needs.
display::Image dropDown1(display::Display& d) { return dropDown(d, 1); }
display::Image dropDown2(display::Display& d) { return dropDown(d, 2); }
display::Image dropDown3(display::Display& d) { return dropDown(d, 3); }
display::Image dropDown4(display::Display& d) { return dropDown(d, 4); }

struct Painting {
    ImageSlot slot;
    Painter paint;
};
// Entries are found by slot, so their order here is free; the order of the output comes from
// pictureFiles.
constexpr std::array<Painting, 17> paintings = {{
    {ImageSlot::AnalogIn, analogInMeter},
    {ImageSlot::AnalogUit, analogOutMeter},
    {ImageSlot::Wuxhoofm, titleBar},
    {ImageSlot::Wuxblto1, dropDown1},
    {ImageSlot::Wuxblto2, dropDown2},
    {ImageSlot::Wuxblto3, dropDown3},
    {ImageSlot::Wuxblto4, dropDown4},
    {ImageSlot::Pijl, arrowPointer},
    {ImageSlot::Voorw1, timePanel},
    {ImageSlot::Analoog, analogPanel},
    {ImageSlot::Voorw3, keyPanel},
    {ImageSlot::Voorw4, comparePanel},
    {ImageSlot::Uitvoer1, jumpPanel},
    {ImageSlot::Uitvoer2, digitalPanel},
    {ImageSlot::Uitvoer3, raisePanel},
    {ImageSlot::Anameter, barMeter},
    {ImageSlot::Intface, interfaceCard},
}};

}  // namespace

std::vector<Picture> drawPictures() {
    // One canvas serves all the painters, which relies on each clearing the screen before it
    // draws.
    Canvas canvas;
    std::vector<Picture> out;
    for (const PictureFile& file : pictureFiles) {
        Painter paint = nullptr;
        // The search does not stop at a match: if a slot were listed twice, the later entry would
        // win.
        for (const Painting& p : paintings)
            if (p.slot == file.slot) paint = p.paint;
        if (!paint) throw std::runtime_error(std::string("no painter for ") + file.fileName);
        display::Image image = paint(canvas.d);
        const size_t size = display::storedSize(image);
        // An image of exactly the slot's capacity still passes.
        if (size > slotCapacity(file.slot))
            throw std::runtime_error(std::string(file.fileName) + ": " + std::to_string(size) +
                                     " bytes do not fit image slot " + std::to_string(int(file.slot)) + " (" +
                                     std::to_string(slotCapacity(file.slot)) + " bytes)");
        out.push_back({file.fileName, file.slot, std::move(image)});
    }
    return out;
}

}  // namespace pictures
