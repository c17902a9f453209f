/*
 * Builds the overlay that names the unsaved programs, and tracks with one flag whether it still
 * waits for an answer, so that a repeated close request goes through.
 */
#include "platform/window/close_question.h"

#include "platform/host/host.h"

namespace platform {

Overlay closeQuestion(const std::vector<std::string>& unsaved) {
    Overlay o;
    o.lines.push_back("Niet bewaard:");
    for (const std::string& what : unsaved) o.lines.push_back("  " + what);
    o.lines.push_back("");
    o.lines.push_back("Toch afsluiten?");
    o.choices = {"Afsluiten", "Terug"};
    o.selected = 1;  // Enter goes back: nothing is lost by a key pressed too soon
    return o;
}

// asking_ drops only in the answer's callback, so the overlay must also still be shown for the
// question to count as open.
bool CloseQuestion::asking(const Host& host) const { return asking_ && host.overlay().shown(); }

bool CloseQuestion::request(Host& host) {
    if (asking(host)) return true;
    const std::vector<std::string> unsaved = host.unsavedWork();
    if (unsaved.empty()) return true;
    asking_ = true;
    // The callback keeps this object and the host by reference: both must live as long as the
    // overlay can answer.
    host.setOverlay(closeQuestion(unsaved), [this, &host](int choice) {
        asking_ = false;
        if (choice == 0) host.requestStop(0);
    });
    return false;
}

}  // namespace platform
