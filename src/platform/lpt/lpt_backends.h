#pragma once
// The printer port's backends behind the one face, LptDevice: only the run's
// set-up and tests choose among them.

#include <memory>
#include <string>

#include "platform/devices/lpt.h"

namespace platform {

std::unique_ptr<LptDevice> openSpoolLpt(const std::string& file);     // a file; always ready
std::unique_ptr<LptDevice> openDeviceLpt(const std::string& device);  // /dev/lp0, /dev/usb/lp0
std::unique_ptr<LptDevice> openQueueLpt(const std::string& queue);    // `lp`, text as UTF-8
std::unique_ptr<ArmDevice> openArmLpt(const std::string& spoolFile);  // printouts into the file

}  // namespace platform
