/*
 * Sets how many bytes each image slot may take and which picture file goes into which slot.
 * Start-up walks the file table and hands each slot's limit to the picture reader.
 */
#include "ui/image_slots.h"

namespace {
// Indexed by the slot number itself, so entry 0 belongs to no slot and ScreenSave, 26, finds
// 20000.
constexpr std::array<size_t, 28> capacities = {
    0,   6080, 6400, 2600, 2930, 2250, 2930, 2930, 6500, 450,  500,  160, 300,   500,
    110, 180,  40,   200,  1974, 1974, 1974, 1974, 1974, 1974, 1974, 860, 20000, 4000,
};
}

size_t slotCapacity(ImageSlot slot) { return capacities[size_t(slot)]; }

// The shown and the read name can differ: "VOORW2  .GRP" is on the screen while ANALOOG.GRP is
// read.
const std::array<PictureFile, 17> pictureFiles = {{
    {"ANALOGIN.GRP", "analogin.GRP", ImageSlot::AnalogIn},
    {"ANALOGUI.GRP", "analogui.GRP", ImageSlot::AnalogUit},
    {"WUXHOOFM.GRP", "WUXHOOFM.GRP", ImageSlot::Wuxhoofm},
    {"WUXELTO1.GRP", "WUXBLTO1.GRP", ImageSlot::Wuxblto1},
    {"WUXELTO2.GRP", "WUXBLTO2.GRP", ImageSlot::Wuxblto2},
    {"WUXELTO3.GRP", "WUXBLTO3.GRP", ImageSlot::Wuxblto3},
    {"WUXELTO4.GRP", "WUXBLTO4.GRP", ImageSlot::Wuxblto4},
    {"PIJL    .GRP", "PIJL.GRP", ImageSlot::Pijl},
    {"VOORW1  .GRP", "VOORW1.GRP", ImageSlot::Voorw1},
    {"VOORW2  .GRP", "ANALOOG.GRP", ImageSlot::Analoog},
    {"VOORW3  .GRP", "VOORW3.GRP", ImageSlot::Voorw3},
    {"VOORW4  .GRP", "VOORW4.GRP", ImageSlot::Voorw4},
    {"UITVOER1.GRP", "UITVOER1.GRP", ImageSlot::Uitvoer1},
    {"UITVOER2.GRP", "UITVOER2.GRP", ImageSlot::Uitvoer2},
    {"UITVOER3.GRP", "UITVOER3.GRP", ImageSlot::Uitvoer3},
    {"ANAMETER.GRP", "ANAMETER.GRP", ImageSlot::Anameter},
    {"INNTFACE.GRP", "INTFACE.GRP", ImageSlot::Intface},
}};
