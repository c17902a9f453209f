#include "disk/file_error_notice.h"

#include <cstdio>

#include "platform/visible_text.h"
#include "display/display.h"
#include "ui/notices.h"
#include "ui/pointer.h"
#include "ui/world.h"

namespace {
constexpr int messageColumn = 4, messageWidth = 34, firstMessageRow = 10, lastMessageRow = 16;
using display::End;
}  // namespace

void fileErrorNotice(World& w, const std::string& title, const std::string& utf8Message) {
    std::fprintf(stderr, "varmolt: %s\n", platform::visibleMessage(utf8Message).c_str());
    const std::string message = platform::screenMessage(utf8Message);
    display::Display& d = w.display;
    display::fillBox(d, 4, 25, 316, 180, 1);
    display::fillBox(d, 15, 50, 307, 140, 0);
    display::fillBox(d, 15, 148, 307, 170, 0);
    display::printAt(d, 8, messageColumn, title, End::Stay);
    // The message (it names the file) in lines of the box's width; what does
    // not fit is left out.
    size_t start = 0;
    for (int row = firstMessageRow; row <= lastMessageRow && start < message.size(); ++row) {
        display::printAt(d, row, messageColumn, std::string_view(message).substr(start, messageWidth), End::Stay);
        start += messageWidth;
    }
    display::printAt(d, 18, messageColumn, "Het programma in het geheugen", End::Stay);
    display::printAt(d, 19, messageColumn, "blijft zoals het was. Druk spatie.", End::Stay);
    attentionTones(w);
    waitForSelection(w);
}
