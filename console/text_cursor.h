// Where the cursor goes as a terminal draws text, for the backends that
// map the screen buffer onto a terminal window (POSIX, the web page): each
// byte takes a column (a CP949 character's two bytes its two columns), a
// line end starts the next row, a full row wraps.
#pragma once

#include <algorithm>

namespace con {

inline void advance_cursor(int& row, int& col, char ch, int cols) {
  switch (ch) {
    case '\n':
      ++row;
      col = 0;
      break;
    case '\r': col = 0; break;
    case '\t': col = std::min(cols - 1, (col / 8 + 1) * 8); break;
    case '\b':
      if (col > 0) --col;
      break;
    default:
      if (col >= cols) {
        ++row;
        col = 0;
      }
      ++col;
  }
}

}  // namespace con
