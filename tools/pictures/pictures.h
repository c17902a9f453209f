#pragma once
// The seventeen pictures the program loads at start-up, drawn with the
// program's own display services and captured as images.

#include <vector>

#include "display/display.h"
#include "ui/image_slots.h"

namespace pictures {

// Each painter clears the screen, draws its picture where the program puts
// it, and returns the captured image (the screen keeps the drawing).
display::Image titleBar(display::Display& d);
display::Image dropDown(display::Display& d, int column);  // 1 to 4
display::Image arrowPointer(display::Display& d);
display::Image timePanel(display::Display& d);
display::Image analogPanel(display::Display& d);
display::Image keyPanel(display::Display& d);
display::Image comparePanel(display::Display& d);
display::Image jumpPanel(display::Display& d);
display::Image digitalPanel(display::Display& d);
display::Image raisePanel(display::Display& d);
display::Image analogInMeter(display::Display& d);
display::Image analogOutMeter(display::Display& d);
display::Image barMeter(display::Display& d);
display::Image interfaceCard(display::Display& d);

struct Picture {
    const char* fileName;
    ImageSlot slot;
    display::Image image;
};

// All seventeen, in the order of the start-up table. Throws
// std::runtime_error naming the file when a picture does not fit its slot.
std::vector<Picture> drawPictures();

}  // namespace pictures
