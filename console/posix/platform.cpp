// The console's operations on a POSIX terminal: descriptors, terminfo
// strings appended to the pending output, termios for raw keys, nanosleep,
// and appending blocks to a text file.
#include "platform.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <time.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "console.h"
#include "pacing.h"
#include "terminal.h"
#include "text_cursor.h"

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

// Keys typed while the terminal was asked where its cursor is: they belong
// to the program's next read.  Touched with the core's input lock held.
std::string g_typed;

// Hands out kept keys first; false when there were none.
bool take_typed(char* buf, std::size_t size, long& n) {
  if (g_typed.empty()) return false;
  std::size_t k = std::min(size, g_typed.size());
  g_typed.copy(buf, k);
  g_typed.erase(0, k);
  n = static_cast<long>(k);
  return true;
}

// "NAME: " for a message, with the program's name as the C library keeps
// it: Linux's C libraries in program_invocation_short_name, macOS and the
// BSDs behind getprogname(); elsewhere the message goes without it.
std::string program_prefix() {
#if defined(__linux__)
  return std::string(program_invocation_short_name) + ": ";
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__NetBSD__) || \
    defined(__OpenBSD__) || defined(__DragonFly__)
  return std::string(getprogname()) + ": ";
#else
  return "";
#endif
}

// One line on standard error: the program, what failed (CP949), and the
// reason, in the user's encoding.
void tell_line(const std::string& what, const std::string& reason) {
  std::string text = program_prefix() + to_user_encoding(what) + ": " + reason + "\n";
  ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
  (void)ignored;
}

// The system's reason, which strerror gives in the locale's own encoding.
void tell_failure(const std::string& what, int error) {
  // Never two threads at once: a failed write is told with the console's
  // output lock held, a failed append only by addrbook, which has one.
  // NOLINTNEXTLINE(concurrency-mt-unsafe)
  tell_line(what, std::strerror(error));
}

// A write that failed for a reason other than a closed pipe: the user is
// told what failed, and the program ends with status 1, never 0.
[[noreturn]] void output_failed(int error) {
  term::restore_now();
  tell_failure("출력을 쓰지 못했습니다", error);
  _exit(1);
}

// The deadline the calling thread's last wait ended at, in nanoseconds of
// the monotonic clock; 0 before its first wait.
thread_local long long t_deadline_ns = 0;

long long monotonic_ns() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Sleeps until a deadline of the monotonic clock: the time left, again
// after an interruption or an early wake.  (clock_nanosleep with an
// absolute deadline would take one call, but macOS lacks it and
// Emscripten's takes the deadline for a length.)
void sleep_until(long long deadline_ns) {
  for (long long left = deadline_ns - monotonic_ns(); left > 0;
       left = deadline_ns - monotonic_ns()) {
    struct timespec span {
      static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)
    };
    nanosleep(&span, nullptr);
  }
}

// The screen buffer starts at the row where the program began; the terminal
// says where the cursor is now, which tells which row that was.
void learn_top(std::string& pending, int height) {
  // The answer must come after everything written so far has been drawn.
  if (!write_output(kStdout, pending)) output_gone();
  pending.clear();
  int trow = 0, tcol = 0;
  if (term::cursor_position(trow, tcol, g_typed)) {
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
  (void)std::signal(SIGPIPE, SIG_IGN);
  term::install_restore();
}

long read_input(int fd, char* buf, std::size_t size) {
  bool keyboard = fd == kStdin && term::caps().in_tty;
  long n = 0;
  if (keyboard) {
    if (term::report_due()) term::take_late_report(g_typed);
    if (take_typed(buf, size, n)) return n;
  }
  for (;;) {
    ssize_t got = ::read(fd, buf, size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      term::wait_ready(fd, false);  // nothing yet, which is no end of input
      continue;
    }
    if (got <= 0) return 0;
    if (!keyboard || !term::report_due()) return static_cast<long>(got);
    // A cursor report that came late is no input.
    std::string text(buf, static_cast<std::size_t>(got));
    term::drop_reports(text);
    if (text.empty()) continue;
    text.copy(buf, text.size());
    return static_cast<long>(text.size());
  }
}

bool input_ready(int fd) {
  if (fd == kStdin && !g_typed.empty()) return true;
  return term::input_within(fd, 0);
}

bool write_output(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        term::wait_ready(fd, true);  // the reader is slow, not gone
        continue;
      }
      if (errno == EPIPE) return false;
      output_failed(errno);
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

void output_gone() {
  term::leave_raw();
  (void)std::signal(SIGPIPE, SIG_DFL);
  (void)std::raise(SIGPIPE);
  _exit(141);
}

void note_text(std::string_view cp949) {
  int width = term::window_cols();
  int height = term::window_rows();
  Screen& s = g_screen;
  for (char ch : cp949) {
    advance_cursor(s.row, s.col, ch, width);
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
  if (!term::can_place_cursor()) return;  // plain text (TERM=dumb)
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
  term::note_color(seq);
  return !seq.empty();
}

void reset_color(std::string& pending) {
  pending += term::reset_colors();
  term::note_color("");
}

void show_cursor(std::string& pending, bool visible) {
  pending += visible ? term::show_cursor() : term::hide_cursor();
}

void set_window_size(std::string& pending, int cols, int rows) {
  // There is no terminal-description entry for resizing; xterm and its
  // kin take the window-operation sequence, others are left alone.
  if (!term::caps().xterm_like) return;
  pending += "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";
}

void raw_keys_on() { term::enter_raw(); }
void raw_keys_off() { term::leave_raw(); }
bool raw_keys_active() { return term::raw_active(); }

long read_key(char* buf, std::size_t size) { return read_input(kStdin, buf, size); }

bool read_pause_key() {
  // A key without a character arrives as one sequence of bytes: all of
  // it goes with the pause.
  char buf[64];
  return read_key(buf, sizeof buf) > 0;
}

// A terminal ends with the shell that started the program, never with it.
bool console_closes_at_end() { return false; }

// A terminal takes standard error's bytes in the user's encoding as they
// are.
bool write_error_line(std::string_view) { return false; }

std::string argument_to_cp949(std::string_view argument) {
  return enc::locale_is_cp949() ? std::string(argument) : enc::to_cp949(argument);
}

void discard_typed_input() { term::flush_typed_input(); }

void sleep_ms(int ms) {
  if (ms <= 0) return;
  t_deadline_ns = pacing::next_deadline(monotonic_ns(), t_deadline_ns,
                                        static_cast<long long>(ms) * 1000000LL);
  sleep_until(t_deadline_ns);
}

std::tm local_time(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// ---- files ------------------------------------------------------------------

namespace {

// Runs appending to the same file take turns from finding its end to the
// end of their write, so the end each one found stays its own.  Readers
// take no lock and are never kept out.  Where the file system has no locks
// the block still goes out in one write.
void take_turn(int fd) {
  struct flock turn {};
  turn.l_type = F_WRLCK;
  turn.l_whence = SEEK_SET;  // the whole file
  while (fcntl(fd, F_SETLKW, &turn) == -1 && errno == EINTR) {
  }
}

// Writes all of bytes; the count written, with the system's reason in
// error when that is not all.
std::size_t write_all(int fd, std::string_view bytes, int& error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      error = w < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(w);
  }
  return done;
}

// The part of a block that did get written is cut off again, but only
// while it still ends the file: anything appended after it is left alone.
void take_back(int fd, off_t start, std::size_t written) {
  struct stat st {};
  if (start < 0 || written == 0 || fstat(fd, &st) != 0) return;
  if (st.st_size == start + static_cast<off_t>(written)) {
    int ignored = ftruncate(fd, start);
    (void)ignored;
  }
}

// A file to append to is a regular file.  A FIFO would hold the program
// until someone reads it (for ever, when nobody does) and a device would
// take the block away from the book: both are refused without waiting.  A
// directory is left to open, which names the system's reason.
bool no_regular_file(const struct stat& st) {
  return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

Appended refuse(const char* path) {
  tell_line(path + std::string(" 파일을 열 수 없습니다"),
            to_user_encoding("일반 파일이 아닙니다"));
  return Appended::kNotOpened;
}

}  // namespace

Appended append_block(const char* path, std::string_view bytes) {
  struct stat st {};
  if (stat(path, &st) == 0 && no_regular_file(st)) return refuse(path);
  // Without waiting, should a FIFO take the file's place meanwhile; the
  // descriptor's own type is the one that counts.
  int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                  0666);
  if (fd < 0) {
    int error = errno;
    tell_failure(path + std::string(" 파일을 열 수 없습니다"), error);
    return Appended::kNotOpened;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(path);
  }
  // A file system that honours O_NONBLOCK (some network ones) would
  // otherwise cut a write short.
  int flags = fcntl(fd, F_GETFL);
  if (flags != -1) (void)fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  take_turn(fd);
  off_t start = lseek(fd, 0, SEEK_END);
  int error = 0;
  std::size_t written = write_all(fd, bytes, error);
  if (error != 0) take_back(fd, start, written);
  // A file system that writes late (NFS) may tell of a failure only here.
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error == 0) return Appended::kWhole;
  tell_failure(path + std::string(" 파일에 쓰지 못했습니다"), error);
  return Appended::kNotWritten;
}

// ---- the system -------------------------------------------------------------

unsigned long long physical_memory() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<unsigned long long>(pages) *
         static_cast<unsigned long long>(page_size);
}

std::string_view environment_help() {
  return "환경:\n"
         "  LC_ALL, LC_CTYPE, LANG  문자 인코딩을 정합니다. CP949, UHC, EUC-KR\n"
         "                          로캘이면 CP949를 그대로, 그 밖의 로캘(C와\n"
         "                          POSIX 포함)이면 UTF-8로 읽고 씁니다.\n"
         "  TERM                    화면 지우기, 커서 옮기기, 색을 이 터미널에\n"
         "                          맞게 보냅니다. dumb이면 색을 쓰지 않습니다.\n"
         "                          출력이 파이프나 파일이면 글만 씁니다.\n"
         "  NO_COLOR                비어 있지 않으면 색을 쓰지 않습니다.\n";
}

}  // namespace con::platform
