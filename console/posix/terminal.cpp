#include "terminal.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace con::term {
namespace {

Caps g_caps;
bool g_probed = false;

struct termios g_original;
bool g_have_original = false;
std::atomic<bool> g_raw{false};

// Bytes the emergency restore writes from a signal handler: fixed at
// start-up so the handler only calls write and tcsetattr.
char g_restore_bytes[128];
std::size_t g_restore_len = 0;

std::string cap(const char* name) {
  if (!g_caps.effects) return "";
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return "";
  return s;
}

void write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void probe() {
  g_probed = true;
  g_caps.out_tty = isatty(STDOUT_FILENO) == 1;
  g_caps.in_tty = isatty(STDIN_FILENO) == 1;
  if (g_caps.in_tty && tcgetattr(STDIN_FILENO, &g_original) == 0) {
    g_have_original = true;
  }
  const char* term = std::getenv("TERM");
  if (g_caps.out_tty && term != nullptr && *term != '\0') {
    int err = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &err) == OK) g_caps.effects = true;
  }
  if (g_caps.effects) {
    g_caps.color_count = tigetnum(const_cast<char*>("colors"));
    const char* no_color = std::getenv("NO_COLOR");
    bool dumb = std::strcmp(term, "dumb") == 0;
    g_caps.colors = !dumb && (no_color == nullptr || *no_color == '\0') &&
                    g_caps.color_count > 0 && !cap("setaf").empty();
    g_caps.xterm_like = std::strncmp(term, "xterm", 5) == 0;
  }
  std::string restore = show_cursor();
  if (g_caps.colors) restore += reset_colors();
  g_restore_len = std::min(restore.size(), sizeof g_restore_bytes);
  std::memcpy(g_restore_bytes, restore.data(), g_restore_len);
}

void emergency_restore(int sig) {
  if (g_raw.load() && g_have_original) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_original);
  }
  if (g_restore_len > 0) {
    ssize_t ignored = ::write(STDOUT_FILENO, g_restore_bytes, g_restore_len);
    (void)ignored;
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

const Caps& caps() {
  if (!g_probed) probe();
  return g_caps;
}

std::string clear_string() { return cap("clear"); }

std::string cursor_to(int row, int col) {
  std::string cup = cap("cup");
  if (cup.empty()) return "";
  const char* s = tiparm(cup.c_str(), row, col);
  return s ? s : "";
}

std::string hide_cursor() { return cap("civis"); }
std::string show_cursor() { return cap("cnorm"); }
std::string reset_colors() { return cap("sgr0"); }

std::string color(int attribute) {
  if (!caps().colors) return "";
  // Console attribute bits are blue 1, green 2, red 4; ANSI colour numbers
  // are red 1, green 2, blue 4.
  int ansi = ((attribute & 4) ? 1 : 0) | ((attribute & 2) ? 2 : 0) |
             ((attribute & 1) ? 4 : 0);
  bool bright = (attribute & 8) != 0;
  std::string out = reset_colors();
  int index = ansi;
  if (bright) {
    if (g_caps.color_count >= 16) {
      index += 8;
    } else {
      out += cap("bold");
    }
  }
  const char* s = tiparm(cap("setaf").c_str(), index);
  if (s) out += s;
  return out;
}

std::string scroll_line() {
  std::string s = cap("ind");
  return s.empty() ? "\n" : s;
}

std::string query_cursor() { return cap("u7"); }

void enter_raw() {
  if (!caps().in_tty || !g_have_original || g_raw.load()) return;
  struct termios raw = g_original;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  g_raw.store(true);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
}

void leave_raw() {
  if (!g_raw.load()) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &g_original);
  g_raw.store(false);
}

bool raw_active() { return g_raw.load(); }

int window_cols() {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  return 80;
}

int window_rows() {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) return ws.ws_row;
  return 24;
}

bool cursor_position(int& row, int& col) {
  std::string ask = query_cursor();
  if (ask.empty() || !caps().in_tty || !g_have_original) return false;
  bool was_raw = g_raw.load();
  enter_raw();
  write_all(STDOUT_FILENO, ask.data(), ask.size());
  std::string reply;
  bool ok = false;
  struct pollfd pfd {STDIN_FILENO, POLLIN, 0};
  while (poll(&pfd, 1, 300) > 0) {
    char c;
    if (::read(STDIN_FILENO, &c, 1) != 1) break;
    reply.push_back(c);
    if (c == 'R') {
      std::size_t esc = reply.rfind('\x1b');
      int r = 0, k = 0;
      if (esc != std::string::npos &&
          std::sscanf(reply.c_str() + esc, "\x1b[%d;%dR", &r, &k) == 2) {
        row = r - 1;
        col = k - 1;
        ok = true;
      }
      break;
    }
  }
  if (!was_raw) leave_raw();
  return ok;
}

void flush_typed_input() {
  if (caps().in_tty) tcflush(STDIN_FILENO, TCIFLUSH);
}

void restore_now() {
  leave_raw();
  if (g_restore_len > 0) write_all(STDOUT_FILENO, g_restore_bytes, g_restore_len);
}

void install_restore() {
  caps();
  if (!g_caps.in_tty && !g_caps.out_tty) return;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction sa {};
    sa.sa_handler = emergency_restore;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(sig, &sa, nullptr);
  }
}

}  // namespace con::term
