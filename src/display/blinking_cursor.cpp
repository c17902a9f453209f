#include "display/blinking_cursor.h"

namespace display {

BlinkingCursor::BlinkingCursor(Display& d, int row, int col, const std::string& text, char cursor)
    : blink_(d, [this, &d, row, col, &text, cursor] {
          shown_ = !shown_;
          // The entry goes on writing where it was.
          const int atRow = d.row, atCol = d.col;
          printAt(d, row, col, text + (shown_ ? cursor : ' '), End::Stay);
          locate(d, atRow, atCol);
      }) {}

}  // namespace display
