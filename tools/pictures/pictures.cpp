#include "pictures.h"

#include <array>
#include <stdexcept>
#include <string>

#include "canvas.h"
#include "ui/image_slots.h"

namespace pictures {

namespace {

using Painter = display::Image (*)(display::Display&);

display::Image dropDown1(display::Display& d) { return dropDown(d, 1); }
display::Image dropDown2(display::Display& d) { return dropDown(d, 2); }
display::Image dropDown3(display::Display& d) { return dropDown(d, 3); }
display::Image dropDown4(display::Display& d) { return dropDown(d, 4); }

struct Painting {
    int slot;
    Painter paint;
};
constexpr std::array<Painting, 17> paintings = {{
    {AnalogIn, analogInMeter},
    {AnalogUit, analogOutMeter},
    {Wuxhoofm, titleBar},
    {Wuxblto1, dropDown1},
    {Wuxblto2, dropDown2},
    {Wuxblto3, dropDown3},
    {Wuxblto4, dropDown4},
    {Pijl, arrowPointer},
    {Voorw1, timePanel},
    {Analoog, analogPanel},
    {Voorw3, keyPanel},
    {Voorw4, comparePanel},
    {Uitvoer1, jumpPanel},
    {Uitvoer2, digitalPanel},
    {Uitvoer3, raisePanel},
    {Anameter, barMeter},
    {Intface, interfaceCard},
}};

}  // namespace

std::vector<Picture> drawPictures() {
    Canvas canvas;
    std::vector<Picture> out;
    for (const PictureFile& file : pictureFiles) {
        Painter paint = nullptr;
        for (const Painting& p : paintings)
            if (p.slot == file.slot) paint = p.paint;
        if (!paint) throw std::runtime_error(std::string("no painter for ") + file.fileName);
        display::Image image = paint(canvas.d);
        const size_t size = display::storedSize(image);
        if (size > slotCapacity(file.slot))
            throw std::runtime_error(std::string(file.fileName) + ": " + std::to_string(size) +
                                     " bytes do not fit image slot " + std::to_string(file.slot) + " (" +
                                     std::to_string(slotCapacity(file.slot)) + " bytes)");
        out.push_back({file.fileName, file.slot, std::move(image)});
    }
    return out;
}

}  // namespace pictures
