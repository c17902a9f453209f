#include "ui/image_slots.h"

namespace {
constexpr std::array<size_t, 28> capacities = {
    0,   6080, 6400, 2600, 2930, 2250, 2930, 2930, 6500, 450,  500,  160, 300,   500,
    110, 180,  40,   200,  1974, 1974, 1974, 1974, 1974, 1974, 1974, 860, 20000, 4000,
};
}

size_t slotCapacity(int slot) { return slot >= 1 && slot <= 27 ? capacities[size_t(slot)] : 0; }

const std::array<PictureFile, 17> pictureFiles = {{
    {"ANALOGIN.GRP", "analogin.GRP", AnalogIn},
    {"ANALOGUI.GRP", "analogui.GRP", AnalogUit},
    {"WUXHOOFM.GRP", "WUXHOOFM.GRP", Wuxhoofm},
    {"WUXELTO1.GRP", "WUXBLTO1.GRP", Wuxblto1},
    {"WUXELTO2.GRP", "WUXBLTO2.GRP", Wuxblto2},
    {"WUXELTO3.GRP", "WUXBLTO3.GRP", Wuxblto3},
    {"WUXELTO4.GRP", "WUXBLTO4.GRP", Wuxblto4},
    {"PIJL    .GRP", "PIJL.GRP", Pijl},
    {"VOORW1  .GRP", "VOORW1.GRP", Voorw1},
    {"VOORW2  .GRP", "ANALOOG.GRP", Analoog},
    {"VOORW3  .GRP", "VOORW3.GRP", Voorw3},
    {"VOORW4  .GRP", "VOORW4.GRP", Voorw4},
    {"UITVOER1.GRP", "UITVOER1.GRP", Uitvoer1},
    {"UITVOER2.GRP", "UITVOER2.GRP", Uitvoer2},
    {"UITVOER3.GRP", "UITVOER3.GRP", Uitvoer3},
    {"ANAMETER.GRP", "ANAMETER.GRP", Anameter},
    {"INNTFACE.GRP", "INTFACE.GRP", Intface},
}};
