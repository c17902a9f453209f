#pragma once
// The 27 numbered image slots and the seventeen picture files that fill them.

#include <array>
#include <cstddef>

#include "display/image.h"

// Scoped, so that a slot (ImageSlot::AnalogIn) is never taken for a step
// kind (AnaloogIn) or a number.
enum class ImageSlot {
    AnalogIn = 1,
    AnalogUit = 2,
    Wuxhoofm = 3,
    Wuxblto1 = 4,
    Wuxblto2 = 5,
    Wuxblto3 = 6,
    Wuxblto4 = 7,
    Intface = 8,
    TitleStrip = 9,
    RowBar = 10,
    Block21 = 11,
    Block81 = 12,
    Block132 = 13,
    Block29 = 14,
    Block49 = 15,
    HotkeyMark = 16,
    Pijl = 17,
    Voorw1 = 18,
    Analoog = 19,
    Voorw3 = 20,
    Voorw4 = 21,
    Uitvoer1 = 22,
    Uitvoer2 = 23,
    Uitvoer3 = 24,
    Anameter = 25,
    ScreenSave = 26,
    DialogSave = 27,
};

struct ImageStore {
    std::array<display::Image, 28> slots;  // 1 to 27
    display::Image& operator[](ImageSlot n) { return slots[size_t(n)]; }
    const display::Image& operator[](ImageSlot n) const { return slots[size_t(n)]; }
};

// Bytes a slot holds.
size_t slotCapacity(ImageSlot slot);

// The picture files in the order start-up loads them.
struct PictureFile {
    const char* displayName;  // shown on the loading screen (12 characters)
    const char* fileName;     // the file read
    ImageSlot slot;
};
extern const std::array<PictureFile, 17> pictureFiles;

// The robot module's images, made on entering it and kept for the rest of
// the run.
struct RobotImages {
    display::Image handPointer;     // 24 x 26
    display::Image jointHighlight;  // 27 x 23
    display::Image choiceMark;      // 71 x 11
    display::Image teachHighlight;  // 85 x 23
};
