// The terminal under the process console on POSIX: terminfo strings, raw
// keyboard mode, window size, and the restore on every way out.  Used by
// the POSIX backend (platform.cpp) only.
#pragma once

#include <string>

namespace con::term {

struct Caps {
  bool out_tty = false;
  bool in_tty = false;
  bool effects = false;  // terminfo loaded for an output terminal
  bool colors = false;   // colours allowed (not NO_COLOR, not dumb)
  int color_count = 0;
  bool xterm_like = false;
};

// Probes the descriptors and the terminal description once.
const Caps& caps();

// Control strings; empty when the terminal has none.
std::string clear_string();
std::string cursor_to(int row, int col);
std::string hide_cursor();
std::string show_cursor();
std::string reset_colors();
std::string color(int attribute);
std::string scroll_line();
std::string query_cursor();

// Raw keyboard: unechoed, byte by byte, signals still delivered.
void enter_raw();
void leave_raw();
bool raw_active();

// Window size in cells (80 x 24 when unknown).
int window_cols();
int window_rows();

// Asks the terminal where the cursor is (0-based); false when it does not
// answer in time.
bool cursor_position(int& row, int& col);

// Drops what was typed on the terminal but not yet read.
void flush_typed_input();

// Registers the restore for normal exit and for SIGINT, SIGTERM, SIGHUP.
// The restore brings back the original keyboard mode, shows the cursor and
// resets colours.
void install_restore();
void restore_now();

}  // namespace con::term
