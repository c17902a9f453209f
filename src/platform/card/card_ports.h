#pragma once
// The port addresses a real card may be given. Add-on cards sit between
// 0x100 and 0x3FF; below lie the PC's own chips (the interrupt controller at
// 0x20, the keyboard controller at 0x60 and 0x64, where one wrong byte resets
// the PC, the CMOS clock at 0x70), and inside that range the PC's own devices
// keep their addresses. A write to any of them can hang the PC or lose data.

#include <string>

namespace platform {

// Why a real card must not use this port address, or "" when it may.
std::string refusedCardPort(int address);

}  // namespace platform
