#include "platform/lpt/arm_port.h"
#include "platform/lpt/lpt_backends.h"

namespace platform {

namespace {

// The arm in front of a printer (a spool file, a print queue, a PDF file),
// as the PC's one printer port served the arm and the printer both.
struct ArmLpt : ArmDevice {
    explicit ArmLpt(std::unique_ptr<LptDevice> spool)
        : spool(std::move(spool)),
          // The printers behind the arm take all they are given (or drop it,
          // after saying so).
          port([this](std::string_view bytes) { this->spool->send(bytes); },
               [this](TraceEvent e) {
                   if (trace) trace(std::move(e));
               }) {}

    // Ready: a write that comes while the arm is full waits for it instead,
    // so the program's checks of the port never see a moving arm as busy.
    int status() override { return Lpt::ready; }
    size_t send(std::string_view bytes) override { return port.accept(bytes, now); }
    bool onHostClock() const override { return true; }
    void endPrintout() override {
        port.endPrintout();
        spool->endPrintout();
    }
    void service(double t) override {
        now = t;
        port.service(t);
        spool->service(t);
    }
    std::string destination() const override { return spool->destination(); }
    std::string takeFailure() override { return spool->takeFailure(); }
    double nextService() const override { return port.nextService(now); }
    const arm::ArmState& armState() const override { return port.state(); }
    void traceTo(std::function<void(TraceEvent)> sink) override { trace = std::move(sink); }

    std::unique_ptr<LptDevice> spool;
    arm::ArmPort port;
    std::function<void(TraceEvent)> trace;
    double now = 0;  // the host's clock at its last poll
};

}  // namespace

std::unique_ptr<ArmDevice> openArmLpt(const std::string& spoolFile) {
    return std::make_unique<ArmLpt>(openSpoolLpt(spoolFile));
}

std::unique_ptr<ArmDevice> openArmLpt(std::unique_ptr<LptDevice> printer) {
    return std::make_unique<ArmLpt>(std::move(printer));
}

}  // namespace platform
