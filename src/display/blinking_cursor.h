#pragma once
// The cursor behind a text being typed: once a second the text is shown with
// the cursor after it and without it in turn. The once-a-second event is the
// cursor's until it goes out of scope, however the entry ends, as the event
// refers to the entry's text.

#include <string>

#include "display/display.h"

namespace display {

class BlinkingCursor {
public:
    BlinkingCursor(Display& d, int row, int col, const std::string& text, char cursor);
    BlinkingCursor(const BlinkingCursor&) = delete;
    BlinkingCursor& operator=(const BlinkingCursor&) = delete;

private:
    bool shown_ = false;
    OnceASecond blink_;
};

}  // namespace display
