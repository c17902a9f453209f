// The host's devices that a browser does not have: a printer device, the
// printing queue and PDF files. A printout goes to the spool file, which the page shows,
// prints and downloads.

#include "platform/host/host.h"
#include "platform/lpt/lpt_backends.h"

namespace platform {

std::unique_ptr<LptDevice> openDeviceLpt(const std::string& device) {
    throw FatalError("the printer device " + device + " is not there in the web build; a printout goes to LPT1.PRN");
}

std::unique_ptr<LptDevice> openQueueLpt(const std::string& queue) {
    throw FatalError("the printing queue " + queue + " is not there in the web build; a printout goes to LPT1.PRN");
}

std::unique_ptr<LptDevice> openPdfLpt(const std::string& file) {
    throw FatalError("a PDF file " + file + " is not made in the web build; a printout goes to LPT1.PRN");
}

std::string defaultPrintQueue() { return ""; }

}  // namespace platform
