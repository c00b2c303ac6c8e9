// The terminal under the process console on POSIX: terminfo strings, raw
// keyboard mode, window size, and the restore on every way out.  Used by
// the POSIX backend (platform.cpp) only.
#pragma once

#include <string>

namespace con::term {

struct Caps {
  bool out_tty = false;  // control strings go out only to a terminal
  bool in_tty = false;
  bool ansi = false;    // no description for TERM: the common ANSI sequences
  bool dumb = false;    // TERM=dumb: plain text
  bool colors = false;  // colours allowed (not NO_COLOR, not dumb)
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
// False when the terminal cannot place its cursor (TERM=dumb).
bool can_place_cursor();
// Remembers the control string of the program's colour, written again
// when the program comes back from a stop.
void note_color(const std::string& seq);

// Raw keyboard: unechoed, byte by byte, signals still delivered.
void enter_raw();
void leave_raw();
bool raw_active();

// Window size in cells (80 x 24 when unknown), asked of the terminal again
// only after it has changed (SIGWINCH).
int window_cols();
int window_rows();

// How long the terminal has to answer the cursor-position query, keys
// typed meanwhile included.
constexpr int kReportWaitMs = 1000;
// Asks the terminal where the cursor is (0-based); false when it does not
// answer in time.  Keys typed meanwhile are appended to `typed`.  An
// answer that comes late is dropped wherever it arrives (drop_reports).
bool cursor_position(int& row, int& col, std::string& typed);
// True while a cursor report is still to come.
bool report_due();
// Before a read of the keyboard while a report is due: takes what has
// arrived, drops the report if it is there, appends the rest to `typed`,
// and gives the terminal its line mode back for a line read.
void take_late_report(std::string& typed);
// Removes every cursor report from text; true when there was one.
bool drop_reports(std::string& text);

// True when fd has input within timeout_ms (0: at once).  select, not poll:
// macOS's poll does not work on terminals.
bool input_within(int fd, int timeout_ms);

// Waits until fd can be read (or, with writing, written) without waiting:
// what a read or write that met EAGAIN does, on a descriptor that whoever
// opened it left non-blocking (a shell, the other end of a pipe).  Safe in
// a signal handler.
void wait_ready(int fd, bool writing);

// Drops what was typed on the terminal but not yet read.
void flush_typed_input();

// Registers the restore for SIGINT, SIGTERM, SIGHUP and SIGQUIT, and for a
// crash (then the signal ends the program as it would have), gives the
// terminal back on Ctrl-Z and takes it again on fg (SIGCONT), and follows
// window changes.  The restore brings back the original keyboard mode,
// shows the cursor and resets colours.  Ctrl-Z, fg and the ending signals
// are taken by a thread of the console's own, one at a time: called before
// the program starts a thread, so that every thread leaves them to it.
void install_restore();
void restore_now();

}  // namespace con::term
