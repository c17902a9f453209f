#pragma once
// A close of the window (its close button, Alt+F4, the window manager's
// close) while a program in memory is not saved asks first, over the screen:
// close anyway, or go back. A second close while it asks closes. With nothing
// unsaved the window closes at once.

#include <string>
#include <vector>

#include "platform/screen/overlay.h"

namespace platform {

class Host;

// The question for the programs `unsaved` names; its answers: 0 close, 1 back.
Overlay closeQuestion(const std::vector<std::string>& unsaved);

class CloseQuestion {
public:
    // A close request: true when the window is to close now; otherwise the
    // question is shown, and the answer "close" ends the run at the next poll.
    bool request(Host& host);
    bool asking(const Host& host) const;

private:
    bool asking_ = false;
};

}  // namespace platform
