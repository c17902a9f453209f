/*
 * Decides whether a port address is free for an add-on card, and gives the reason as text when it
 * is not. The range is tested first, so the table needs to cover only addresses inside it.
 */
#include "platform/card/card_ports.h"

namespace platform {

namespace {

constexpr int lowestCardPort = 0x100, highestCardPort = 0x3FF;

struct PcDevice {
    int first, last;
    const char* name;
};

// The PC's own devices between 0x100 and 0x3FF.
constexpr PcDevice pcDevices[] = {
    {0x170, 0x177, "the second hard-disk controller"},
    {0x1F0, 0x1F7, "the first hard-disk controller"},
    {0x200, 0x207, "the game port"},
    {0x278, 0x27F, "the second printer port"},
    {0x2E8, 0x2EF, "the fourth serial port"},
    {0x2F8, 0x2FF, "the second serial port"},
    {0x376, 0x377, "the second hard-disk controller"},
    {0x378, 0x37F, "the first printer port"},
    {0x3B0, 0x3DF, "the video adapter"},
    {0x3E8, 0x3EF, "the third serial port"},
    {0x3F0, 0x3F7, "the floppy-disk and hard-disk controllers"},
    {0x3F8, 0x3FF, "the first serial port"},
};

}  // namespace

std::string refusedCardPort(int address) {
    if (address < lowestCardPort || address > highestCardPort)
        return "it is outside 256 to 1023 (0x100 to 0x3FF), the ports add-on cards use";
    // Both ends belong to a range, and no two ranges overlap, so their order does not matter.
    // 0x37A falls in 0x378 to 0x37F and is refused; 0x300 matches none and passes.
    for (const PcDevice& d : pcDevices)
        if (address >= d.first && address <= d.last) return std::string("it belongs to ") + d.name + " of the PC";
    return "";
}

}  // namespace platform
