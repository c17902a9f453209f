#pragma once
// The printer port's backends behind the one face, LptDevice: only the run's
// set-up and tests choose among them.

#include <memory>
#include <string>

#include "platform/devices/lpt.h"

namespace platform {

std::unique_ptr<LptDevice> openSpoolLpt(const std::string& file);           // a file; always ready
std::unique_ptr<LptDevice> openDeviceLpt(const std::string& device);        // /dev/lp0, /dev/usb/lp0
std::unique_ptr<LptDevice> openQueueLpt(const std::string& queue);          // `lp`, text as UTF-8
std::unique_ptr<ArmDevice> openArmLpt(const std::string& spoolFile);        // printouts into the file
std::unique_ptr<ArmDevice> openArmLpt(std::unique_ptr<LptDevice> printer);  // printouts to that printer
// A PDF file of the printouts, one page or more each, in a fixed-width font
// with the frame characters; rewritten whole after each printout.
std::unique_ptr<LptDevice> openPdfLpt(const std::string& file);

// The print queue CUPS sends to when none is named (`lpstat -d`), or "" when
// there is none or no CUPS to ask.
std::string defaultPrintQueue();

}  // namespace platform
