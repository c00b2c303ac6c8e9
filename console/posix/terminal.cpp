#include "terminal.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <term.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace con::term {
namespace {

Caps g_caps;
bool g_probed = false;

// The keyboard modes: as the program found it, and ours (unechoed, byte by
// byte), which raw keys and the wait for a cursor report both use.
struct termios g_original;
struct termios g_raw_mode;
bool g_have_original = false;
std::atomic<bool> g_raw{false};

// Every change of the keyboard mode happens under g_mode_mu: the program's
// threads ask for a mode (g_ours: ours, or as found) and the job-control
// thread gives the terminal back for a stop and takes it again after, so
// the two never cross.  g_changed says the terminal may be in our mode: it
// is set before tcsetattr switches to ours and cleared only once tcsetattr
// has put the original back, so a signal handler reading it at any moment
// restores whenever there is something to restore.
std::mutex g_mode_mu;
bool g_ours = false;
// The program's colour, written again when it comes back from a stop
// (under g_mode_mu).
std::string g_colour;
std::atomic<bool> g_changed{false};

// The restore (cursor shown, colours reset) as a fixed byte string, made
// before any signal is caught: the signal handlers only write it and call
// tcsetattr.
struct Bytes {
  char data[96];
  std::size_t len = 0;
};
Bytes g_restore;

// The window size, asked again only after the window changed.
std::atomic<bool> g_window_changed{true};
int g_cols = 80;
int g_rows = 24;

// A cursor report still to come: asked for, but not answered in time.
std::atomic<bool> g_report_due{false};

// The common ANSI sequences, for a terminal whose TERM has no description.
const char* ansi_cap(const char* name) {
  struct Entry {
    const char* name;
    const char* value;
  };
  static const Entry entries[] = {
      {"clear", "\x1b[H\x1b[2J"}, {"civis", "\x1b[?25l"}, {"cnorm", "\x1b[?25h"},
      {"sgr0", "\x1b[0m"},        {"bold", "\x1b[1m"},    {"ind", "\n"},
      {"u7", "\x1b[6n"},
  };
  for (const Entry& e : entries) {
    if (std::strcmp(e.name, name) == 0) return e.value;
  }
  return "";
}

std::string cap(const char* name) {
  if (!g_caps.out_tty) return "";
  if (g_caps.ansi) return ansi_cap(name);
  char* s = tigetstr(const_cast<char*>(name));
  // (char*)-1 is tigetstr's answer for a name that is no string capability.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return "";
  return s;
}

// A parameterised capability with its parameters put in.  tparm as every
// terminfo library has it (ncurses 5.7 of macOS, NetBSD's libterminfo):
// nine long parameters and a string that is not const there.
char* with_params(std::string capability, long p1, long p2 = 0) {
  return tparm(capability.data(), p1, p2, 0L, 0L, 0L, 0L, 0L, 0L, 0L);
}

// tputs writes a byte at a time through a plain function: it appends here.
std::string* g_padded = nullptr;
int append_padded(int c) {
  g_padded->push_back(static_cast<char>(c));
  return c;
}

// A terminfo string as the terminal must receive it: its padding ($<5>)
// turned into the delay the description asks for, never shown as text.
std::string padded(const std::string& s, int affected = 1) {
  if (s.empty() || g_caps.ansi) return s;
  std::string out;
  g_padded = &out;
  tputs(s.c_str(), affected, append_padded);
  g_padded = nullptr;
  return out;
}

void write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        wait_ready(fd, true);
        continue;
      }
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void keep(Bytes& b, const std::string& s) {
  b.len = std::min(s.size(), sizeof b.data);
  std::memcpy(b.data, s.data(), b.len);
}

void probe() {
  g_probed = true;
  g_caps.out_tty = isatty(STDOUT_FILENO) == 1;
  g_caps.in_tty = isatty(STDIN_FILENO) == 1;
  if (g_caps.in_tty && tcgetattr(STDIN_FILENO, &g_original) == 0) {
    g_have_original = true;
    g_raw_mode = g_original;
    // IEXTEN off: on macOS and the BSDs Ctrl-O would swallow output and
    // Ctrl-T print the kernel's status line over the game.  ISIG stays, so
    // Ctrl-C, Ctrl-\ and Ctrl-Z still act.
    g_raw_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    g_raw_mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    g_raw_mode.c_cc[VMIN] = 1;
    g_raw_mode.c_cc[VTIME] = 0;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr) term = "";
  const char* no_color = std::getenv("NO_COLOR");
  bool colors_wanted = no_color == nullptr || *no_color == '\0';
  if (g_caps.out_tty) {
    int err = 0;
    if (*term != '\0' && setupterm(nullptr, STDOUT_FILENO, &err) == OK) {
      g_caps.dumb = std::strcmp(term, "dumb") == 0;
      g_caps.color_count = tigetnum(const_cast<char*>("colors"));
      g_caps.colors = !g_caps.dumb && colors_wanted && g_caps.color_count > 0 &&
                      !cap("setaf").empty();
    } else {
      // No description (a name the database lacks, or no TERM at all):
      // nearly every terminal understands the usual ANSI sequences.
      g_caps.ansi = true;
      g_caps.color_count = 8;
      g_caps.colors = colors_wanted;
    }
    g_caps.xterm_like = std::strncmp(term, "xterm", 5) == 0;
  }
  std::string restore = show_cursor();
  if (g_caps.colors) restore += reset_colors();
  keep(g_restore, restore);
}

// The terminal's keyboard mode as the program found it.  Only tcsetattr:
// safe in a signal handler.
void original_mode() {
  if (g_changed.load() && g_have_original &&
      tcsetattr(STDIN_FILENO, TCSANOW, &g_original) == 0) {
    g_changed.store(false);
  }
}

// Gives the terminal back: the keyboard mode as found, cursor shown,
// colours reset.  Only tcsetattr and write: safe in a signal handler.
void give_back() {
  original_mode();
  if (g_restore.len > 0) write_all(STDOUT_FILENO, g_restore.data, g_restore.len);
}

// A crash (or an ending signal while the job-control thread cannot run):
// the terminal is given back from the handler, then the signal ends the
// program as it would have.
void emergency_restore(int sig) {
  give_back();
  (void)std::signal(sig, SIG_DFL);
  (void)std::raise(sig);
}

// Puts the keyboard in the mode the program asked for (g_mode_mu held).
// `action` is tcsetattr's: TCSAFLUSH also drops keys typed before.
void apply_mode(int action = TCSANOW) {
  if (!g_have_original) return;
  if (!g_ours) {
    original_mode();
    return;
  }
  g_changed.store(true);
  if (tcsetattr(STDIN_FILENO, action, &g_raw_mode) != 0 && errno != EINTR) {
    g_changed.store(false);  // nothing was changed
  }
}

// ---- job control and ending signals ------------------------------------
//
// Ctrl-Z (SIGTSTP), fg (SIGCONT) and the signals that end the program
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT) are taken by a thread of the
// console's own, which waits for them with sigwait: every other thread keeps
// them blocked, so whichever thread the kernel would have picked, and however
// close together they come, they are handled one at a time, in order, by
// ordinary code that may take g_mode_mu.  An ending signal gives the
// terminal back and ends the program with g_mode_mu still held, so nothing
// takes the terminal again in between, not even a SIGCONT that came just
// before.  SIGTSTP keeps its default action (a stop); this thread lets it
// through only once the terminal is given back.

// The signals that end the program, and those that crash it: for both the
// terminal is given back first.  One the parent had ignored (nohup's
// SIGHUP, SIGINT for a job a script started with &) stays ignored.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The signals the job-control thread takes: SIGCONT, SIGTSTP unless the
// parent had it ignored (a shell without job control), which stays so, and
// the ending signals not ignored.
sigset_t g_job_signals;
sigset_t g_stop_signal;

bool ignored(int sig) {
  struct sigaction old {};
  sigaction(sig, nullptr, &old);
  return (old.sa_flags & SA_SIGINFO) == 0 && old.sa_handler == SIG_IGN;
}

// The terminal is taken again as the program had it, raw while a game
// holds the keys, colour included (g_mode_mu held).  Only when the program
// is in the foreground: a program continued in the background leaves the
// terminal to the shell.
void take_again() {
  g_window_changed.store(true);
  if (!g_caps.in_tty || tcgetpgrp(STDIN_FILENO) != getpgrp()) return;
  apply_mode();
  if (!g_colour.empty()) write_all(STDOUT_FILENO, g_colour.data(), g_colour.size());
}

// Ctrl-Z: the terminal goes back to the shell as it was found, then the
// program stops as it would have without the console.  Where no stop
// happens (a process group the kernel calls orphaned, as under `ssh -t`,
// `xterm -e` or a tmux pane running the program itself, where a stop could
// never be undone), the signal is dropped and the program plays on at once.
void stop_process() {
  std::lock_guard<std::mutex> lock(g_mode_mu);
  give_back();
  // Sent to this thread, which blocks it; unblocked, its default action
  // stops the whole process, and this call returns once it runs again.
  pthread_kill(pthread_self(), SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &g_stop_signal, nullptr);
  pthread_sigmask(SIG_BLOCK, &g_stop_signal, nullptr);
  take_again();
}

// SIGINT, SIGTERM, SIGHUP or SIGQUIT: the terminal is given back, then the
// signal ends the program as it would have without the console.  g_mode_mu
// is taken and never let go: no thread changes the keyboard mode again.
[[noreturn]] void end_process(int sig) {
  g_mode_mu.lock();
  give_back();
  (void)std::signal(sig, SIG_DFL);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  (void)std::raise(sig);
  _exit(128 + sig);  // not reached: the signal's default action ends the process
}

void* job_control(void*) {
  for (;;) {
    int sig = 0;
    if (sigwait(&g_job_signals, &sig) != 0) continue;
    if (sig == SIGTSTP) {
      stop_process();
    } else if (sig == SIGCONT) {
      std::lock_guard<std::mutex> lock(g_mode_mu);
      take_again();
    } else {
      end_process(sig);
    }
  }
  return nullptr;
}

// The handlers for the ending and crash signals, then the job-control
// thread: the signals it takes are blocked in the calling thread, and so
// in every thread it starts later.
void start_job_control() {
  sigemptyset(&g_job_signals);
  sigaddset(&g_job_signals, SIGCONT);
  sigemptyset(&g_stop_signal);
  sigaddset(&g_stop_signal, SIGTSTP);
  if (!ignored(SIGTSTP)) sigaddset(&g_job_signals, SIGTSTP);
  struct sigaction sa {};
  sa.sa_handler = emergency_restore;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  for (int sig : kEndingSignals) {
    if (ignored(sig)) continue;
    sigaction(sig, &sa, nullptr);
    sigaddset(&g_job_signals, sig);
  }
  // A crash handler of someone else's (a sanitizer's) is left in place.
  for (int sig : kCrashSignals) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if ((old.sa_flags & SA_SIGINFO) == 0 && old.sa_handler == SIG_DFL)
      sigaction(sig, &sa, nullptr);
  }
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &g_job_signals, &before);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  if (pthread_create(&thread, &attr, job_control, nullptr) != 0) {
    // Without the thread Ctrl-Z and fg keep their default actions, and
    // the handlers give the terminal back before an ending signal ends it.
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  pthread_attr_destroy(&attr);
}

void on_window_change(int) { g_window_changed.store(true); }

void refresh_window_size() {
  if (!g_window_changed.exchange(false)) return;
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    g_cols = ws.ws_col;
    g_rows = ws.ws_row;
  }
}

long long monotonic_ms() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The length of a cursor report (ESC [ digits ; digits R) at the start of
// text; 0 when text starts with none, -1 when text could still become one.
int report_length(std::string_view text) {
  std::size_t i = 0;
  auto expect = [&](char c) {
    if (i == text.size()) return -1;
    return text[i] == c ? (++i, 1) : 0;
  };
  int r = expect('\x1b');
  if (r <= 0) return r;
  if ((r = expect('[')) <= 0) return r;
  for (int part = 0; part < 2; ++part) {
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 6)
      ++i, ++digits;
    if (i == text.size()) return -1;
    if (digits == 0) return 0;
    if ((r = expect(part == 0 ? ';' : 'R')) <= 0) return r;
  }
  return static_cast<int>(i);
}

}  // namespace

const Caps& caps() {
  if (!g_probed) probe();
  return g_caps;
}

std::string clear_string() {
  // A terminal that cannot clear (TERM=dumb) shows the clear as a line end.
  std::string s = cap("clear");
  return s.empty() ? "\n" : padded(s, window_rows());
}

std::string cursor_to(int row, int col) {
  if (!g_caps.out_tty) return "";
  if (g_caps.ansi) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
  }
  std::string cup = cap("cup");
  if (cup.empty()) return "";
  const char* s = with_params(cup, row, col);
  return s ? padded(s) : "";
}

bool can_place_cursor() { return g_caps.ansi || !cap("cup").empty(); }

std::string hide_cursor() { return padded(cap("civis")); }
std::string show_cursor() { return padded(cap("cnorm")); }
std::string reset_colors() { return padded(cap("sgr0")); }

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
      out += padded(cap("bold"));
    }
  }
  if (g_caps.ansi) {
    out += "\x1b[3" + std::to_string(index) + "m";
  } else {
    const char* s = with_params(cap("setaf"), index);
    if (s) out += padded(s);
  }
  return out;
}

void note_color(const std::string& seq) {
  std::lock_guard<std::mutex> lock(g_mode_mu);
  g_colour = seq;
}

std::string scroll_line() {
  std::string s = cap("ind");
  return s.empty() ? "\n" : padded(s);
}

std::string query_cursor() { return cap("u7"); }

void enter_raw() {
  if (!caps().in_tty || !g_have_original || g_raw.load()) return;
  std::lock_guard<std::mutex> lock(g_mode_mu);
  g_ours = true;
  apply_mode(TCSAFLUSH);
  g_raw.store(true);
}

void leave_raw() {
  std::lock_guard<std::mutex> lock(g_mode_mu);
  g_raw.store(false);
  // Also ends the unechoed wait for a late cursor report.
  g_ours = false;
  apply_mode();
}

bool raw_active() { return g_raw.load(); }

int window_cols() {
  refresh_window_size();
  return g_cols;
}

int window_rows() {
  refresh_window_size();
  return g_rows;
}

bool cursor_position(int& row, int& col, std::string& typed) {
  std::string ask = query_cursor();
  if (ask.empty() || !caps().in_tty || !g_have_original) return false;
  // Unechoed and byte by byte while the answer is awaited, so the answer
  // never shows and keys typed meanwhile can be kept.
  {
    std::lock_guard<std::mutex> lock(g_mode_mu);
    g_ours = true;
    apply_mode();
  }
  write_all(STDOUT_FILENO, ask.data(), ask.size());
  // One deadline for the whole wait, however many keys arrive meanwhile.
  const long long deadline = monotonic_ms() + kReportWaitMs;
  std::string got;
  bool ok = false;
  for (;;) {
    long long left = deadline - monotonic_ms();
    if (left <= 0 || !input_within(STDIN_FILENO, static_cast<int>(left))) break;
    char buf[64];
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
    std::size_t esc = got.find('\x1b');
    while (esc != std::string::npos) {
      int len = report_length(std::string_view(got).substr(esc));
      if (len > 0) {
        // report_length has checked the form: two numbers of up to six digits.
        int r = 0, k = 0;
        // NOLINTNEXTLINE(cert-err33-c,cert-err34-c)
        std::sscanf(got.c_str() + esc, "\x1b[%d;%dR", &r, &k);
        row = r - 1;
        col = k - 1;
        got.erase(esc, static_cast<std::size_t>(len));
        ok = true;
        break;
      }
      if (len < 0) break;  // the rest of it is still on its way
      esc = got.find('\x1b', esc + 1);
    }
    if (ok) break;
  }
  typed += got;
  if (ok) {
    std::lock_guard<std::mutex> lock(g_mode_mu);
    g_ours = g_raw.load();
    apply_mode();
  } else {
    // The answer may still come: the terminal stays unechoed until the
    // next read, which looks for it first (take_late_report).
    g_report_due.store(true);
  }
  return ok;
}

bool report_due() { return g_report_due.load(); }

void take_late_report(std::string& typed) {
  if (!g_report_due.load()) return;
  std::string got;
  for (;;) {
    if (!input_within(STDIN_FILENO, 0)) break;
    char buf[256];
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  drop_reports(got);
  typed += got;
  // A line is read in the terminal's own line mode, echo included.
  std::lock_guard<std::mutex> lock(g_mode_mu);
  g_ours = g_raw.load();
  apply_mode();
}

bool drop_reports(std::string& text) {
  bool dropped = false;
  std::size_t esc = text.find('\x1b');
  while (esc != std::string::npos) {
    int len = report_length(std::string_view(text).substr(esc));
    if (len > 0) {
      text.erase(esc, static_cast<std::size_t>(len));
      dropped = true;
      g_report_due.store(false);
    } else {
      ++esc;
    }
    esc = text.find('\x1b', esc);
  }
  return dropped;
}

void flush_typed_input() {
  if (caps().in_tty) tcflush(STDIN_FILENO, TCIFLUSH);
}

void restore_now() {
  g_report_due.store(false);
  leave_raw();
  if (g_restore.len > 0) write_all(STDOUT_FILENO, g_restore.data, g_restore.len);
}

void install_restore() {
  caps();
  if (!g_caps.in_tty && !g_caps.out_tty) return;
  start_job_control();
  struct sigaction winch {};
  winch.sa_handler = on_window_change;
  sigemptyset(&winch.sa_mask);
  winch.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &winch, nullptr);
}

void wait_ready(int fd, bool writing) {
  fd_set ready;
  FD_ZERO(&ready);
  FD_SET(fd, &ready);
  // An error (the descriptor gone) shows in the read or write that follows.
  (void)select(fd + 1, writing ? nullptr : &ready, writing ? &ready : nullptr, nullptr,
               nullptr);
}

bool input_within(int fd, int timeout_ms) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(fd, &readable);
  struct timeval wait {
    timeout_ms / 1000, (timeout_ms % 1000) * 1000
  };
  return select(fd + 1, &readable, nullptr, nullptr, &wait) > 0;
}

}  // namespace con::term
