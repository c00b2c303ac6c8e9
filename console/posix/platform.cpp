// The console's operations on a POSIX terminal: descriptors, terminfo
// strings appended to the pending output, termios for raw keys, nanosleep.
#include "platform.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <time.h>

#include "console.h"
#include "terminal.h"

namespace con::platform {
namespace {

// Where the cursor stands in the screen buffer, and which buffer row the
// top of the window shows.  A terminal has no screen buffer of its own, so
// the backend follows every character to map buffer rows onto the window.
// Touched only under the core's output lock.
struct Screen {
  int row = 0;
  int col = 0;
  int top = 0;
  bool top_known = false;
};
Screen g_screen;

// The screen buffer starts at the row where the program began; the terminal
// says where the cursor is now, which tells which row that was.
void learn_top(std::string& pending, int height) {
  // The answer must come after everything written so far has been drawn.
  if (!write_output(kStdout, pending)) output_gone();
  pending.clear();
  int trow = 0, tcol = 0;
  if (term::cursor_position(trow, tcol)) {
    g_screen.top = g_screen.row - trow;
  } else {
    g_screen.top = std::max(0, g_screen.row - (height - 1));
  }
  g_screen.top_known = true;
}

}  // namespace

bool output_is_terminal() { return term::caps().out_tty; }
bool input_is_terminal() { return term::caps().in_tty; }
bool text_is_cp949() { return enc::locale_is_cp949(); }

void start_process() {
  // A closed pipe shows as a failed write, so the keyboard is given back
  // before the program ends (output_gone).
  std::signal(SIGPIPE, SIG_IGN);
  term::install_restore();
}

long read_input(int fd, char* buf, std::size_t size) {
  for (;;) {
    ssize_t n = ::read(fd, buf, size);
    if (n < 0 && errno == EINTR) continue;
    return n < 0 ? 0 : static_cast<long>(n);
  }
}

bool write_output(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

void output_gone() {
  term::leave_raw();
  std::signal(SIGPIPE, SIG_DFL);
  std::raise(SIGPIPE);
  _exit(141);
}

void note_text(std::string_view cp949) {
  int width = term::window_cols();
  int height = term::window_rows();
  Screen& s = g_screen;
  for (char ch : cp949) {
    switch (ch) {
      case '\n':
        ++s.row;
        s.col = 0;
        break;
      case '\r':
        s.col = 0;
        break;
      case '\t':
        s.col = std::min(width - 1, (s.col / 8 + 1) * 8);
        break;
      case '\b':
        if (s.col > 0) --s.col;
        break;
      default:
        if (s.col >= width) {
          ++s.row;
          s.col = 0;
        }
        ++s.col;
    }
    if (s.top_known && s.row - s.top >= height) s.top = s.row - height + 1;
  }
}

void clear(std::string& pending) {
  pending += term::clear_string();
  g_screen.row = g_screen.col = 0;
  g_screen.top = 0;
  g_screen.top_known = true;
}

void place_cursor(std::string& pending, int x, int y) {
  int height = term::window_rows();
  if (!g_screen.top_known) learn_top(pending, height);
  int screen_row = y - g_screen.top;
  if (screen_row >= height) {
    int lines = screen_row - height + 1;
    pending += term::cursor_to(height - 1, 0);
    std::string down = term::scroll_line();
    for (int i = 0; i < lines; ++i) pending += down;
    g_screen.top += lines;
    screen_row = height - 1;
  }
  if (screen_row < 0) screen_row = 0;
  pending += term::cursor_to(screen_row, x);
  g_screen.row = y;
  g_screen.col = x;
}

bool set_color(std::string& pending, int attribute) {
  std::string seq = term::color(attribute);
  pending += seq;
  return !seq.empty();
}

void reset_color(std::string& pending) { pending += term::reset_colors(); }

void show_cursor(std::string& pending, bool visible) {
  pending += visible ? term::show_cursor() : term::hide_cursor();
}

void set_window_size(std::string& pending, int cols, int rows) {
  // There is no terminal-description entry for resizing; xterm and its
  // kin take the window-operation sequence, others are left alone.
  if (!term::caps().xterm_like) return;
  char seq[32];
  std::snprintf(seq, sizeof seq, "\x1b[8;%d;%dt", rows, cols);
  pending += seq;
}

void raw_keys_on() { term::enter_raw(); }
void raw_keys_off() { term::leave_raw(); }
bool raw_keys_active() { return term::raw_active(); }

long read_key(char* buf, std::size_t size) { return read_input(kStdin, buf, size); }

void discard_typed_input() { term::flush_typed_input(); }

void sleep_ms(int ms) {
  if (ms <= 0) return;
  // <chrono> cannot be compiled with CP949 literals, so nanosleep it is.
  struct timespec ts {ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

std::tm local_time(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace con::platform
