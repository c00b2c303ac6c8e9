// The console's operations in a web browser (Emscripten).
//
// The program runs in a worker (PROXY_TO_PTHREAD), so a read may block.
// The page plays the terminal: it draws an xterm.js terminal, acts as its
// line discipline (echo, erase, Enter, Ctrl-D, Ctrl-C) and puts what is
// typed into the input ring below, in the memory the page and the worker
// share; a read waits on the ring's event counter with a futex.  Output is
// UTF-8 with the common xterm control sequences, handed to the page's
// terminal in one call per flush, so a redrawn screen arrives whole.
#include "platform.h"

#include <emscripten.h>
#include <emscripten/threading.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console.h"
#include "pacing.h"
#include "text_cursor.h"

namespace con::platform {
namespace {

// What is typed, from the page to the program.  The page writes data at
// `head` and raises `events` after every change; the program takes data
// at `tail` (which the page moves only to drop what was typed ahead, while
// the program waits for it).  Both counters only grow (the position in
// `data` is the counter modulo its size).  The page reads `raw` to know
// whether to echo and edit lines.  The field offsets are known to the
// page (web/play.js): keep them in step.
constexpr std::uint32_t kRingSize = 1 << 16;
struct InputRing {
  std::atomic<std::uint32_t> events{0};
  std::atomic<std::uint32_t> head{0};
  std::atomic<std::uint32_t> tail{0};
  std::atomic<std::uint32_t> ended{0};      // Ctrl-D at the start of a line
  std::atomic<std::uint32_t> raw{0};        // keys go to the program at once
  std::atomic<std::uint32_t> discards{0};   // typed input dropped, times
  std::atomic<std::uint32_t> interrupt{0};  // Ctrl-C
  std::atomic<std::uint32_t> reading{0};    // the program waits for input
  std::atomic<std::uint32_t> writes{0};     // output handed to the page
  unsigned char data[kRingSize];
};
static_assert(sizeof(std::atomic<std::uint32_t>) == 4);
static_assert(offsetof(InputRing, data) == 36);

InputRing g_ring;

// The terminal is the page's, 100 columns by 32 rows when the program
// starts; set_window_size changes it.
constexpr int kCols = 100;
constexpr int kRows = 32;

// Where the cursor stands in the screen buffer, and which buffer row the
// top of the terminal shows.  The terminal starts empty, so the buffer's
// first row is the terminal's.  Touched only under the core's output lock.
struct Screen {
  int row = 0;
  int col = 0;
  int top = 0;
  int cols = kCols;
  int rows = kRows;
};
Screen g_screen;

// The page's colour setting stands for NO_COLOR, which a page has no
// environment to carry.
bool colors_wanted() {
  return MAIN_THREAD_EM_ASM_INT({ return Module.webConsole.noColor() ? 0 : 1; }) != 0;
}

// Ctrl-C typed on the page ends the program at its next wait, in
// whichever thread waits, the way the interrupt signal ends it on a
// terminal: at once, with status 130, running no destructors (a game's
// other thread may still be running); the page resets colours and cursor.
void end_if_interrupted() {
  if (g_ring.interrupt.load() != 0) std::_Exit(130);
}

// Waits until the page has put something in the ring or ended the input;
// returns the bytes waiting (0 when the input has ended and none wait).
std::uint32_t wait_for_input() {
  for (;;) {
    std::uint32_t seen = g_ring.events.load();
    end_if_interrupted();
    std::uint32_t waiting = g_ring.head.load() - g_ring.tail.load();
    if (waiting > 0 || g_ring.ended.load() != 0) {
      g_ring.reading.store(0);
      return waiting;
    }
    g_ring.reading.store(1);
    emscripten_futex_wait(&g_ring.events, seen, INFINITY);
  }
}

// Takes at most size bytes from the ring; with whole_line, stops after
// the first line end, as a terminal in line mode delivers one line per
// read.
long take_input(char* buf, std::size_t size, bool whole_line) {
  std::uint32_t waiting = wait_for_input();
  std::uint32_t tail = g_ring.tail.load();
  std::uint32_t n = 0;
  while (n < waiting && n < size) {
    char c = static_cast<char>(g_ring.data[(tail + n) % kRingSize]);
    buf[n++] = c;
    if (whole_line && c == '\n') break;
  }
  g_ring.tail.store(tail + n);
  return static_cast<long>(n);
}

// The deadline the calling thread's last wait ended at, in microseconds
// of the page's clock; 0 before its first wait.
thread_local long long t_deadline_us = 0;

long long now_us() { return static_cast<long long>(emscripten_get_now() * 1000.0); }

}  // namespace

bool output_is_terminal() { return true; }
bool input_is_terminal() { return true; }
bool text_is_cp949() { return false; }

void start_process() {
  // The page learns where the ring is; keys typed before now go in.
  MAIN_THREAD_EM_ASM({ Module.webConsole.attach(HEAPU8.buffer, $0); }, &g_ring);
}

long read_input(int fd, char* buf, std::size_t size) {
  if (fd != kStdin || size == 0) return 0;
  return take_input(buf, size, g_ring.raw.load() == 0);
}

bool input_ready(int fd) {
  if (fd != kStdin) return true;
  return g_ring.head.load() != g_ring.tail.load() || g_ring.ended.load() != 0;
}

bool write_output(int, std::string_view bytes) {
  if (bytes.empty()) return true;
  g_ring.writes.fetch_add(1);
  // The page takes a copy when it gets to it, and frees it; the program
  // goes on at once, so a paced picture keeps its own time however busy
  // the page is.  Calls to the page keep their order.
  auto* copy = static_cast<char*>(std::malloc(bytes.size()));
  if (copy == nullptr) {
    MAIN_THREAD_EM_ASM({ Module.webConsole.write(HEAPU8.slice($0, $0 + $1)); },
                       bytes.data(), bytes.size());
    return true;
  }
  std::memcpy(copy, bytes.data(), bytes.size());
  MAIN_THREAD_ASYNC_EM_ASM(
      {
        Module.webConsole.write(HEAPU8.slice($0, $0 + $1));
        _free($0);
      },
      copy, bytes.size());
  return true;
}

void output_gone() {
  // The page never goes away under a running program; if it did, there
  // is nobody to tell.
  std::_Exit(1);
}

void note_text(std::string_view cp949) {
  Screen& s = g_screen;
  for (char ch : cp949) {
    advance_cursor(s.row, s.col, ch, s.cols);
    if (s.row - s.top >= s.rows) s.top = s.row - s.rows + 1;
  }
}

void clear(std::string& pending) {
  // Also drops the scrolled-off lines, as a cleared console window has none.
  pending += "\x1b[H\x1b[2J\x1b[3J";
  g_screen.row = g_screen.col = 0;
  g_screen.top = 0;
}

void place_cursor(std::string& pending, int x, int y) {
  Screen& s = g_screen;
  int screen_row = y - s.top;
  if (screen_row >= s.rows) {
    // A row below the window: scroll down to it, as the console's window
    // follows its cursor.
    int lines = screen_row - s.rows + 1;
    pending += "\x1b[" + std::to_string(s.rows) + ";1H";
    pending.append(static_cast<std::size_t>(lines), '\n');
    s.top += lines;
    screen_row = s.rows - 1;
  }
  if (screen_row < 0) screen_row = 0;
  pending += "\x1b[" + std::to_string(screen_row + 1) + ";" + std::to_string(x + 1) + "H";
  s.row = y;
  s.col = x;
}

bool set_color(std::string& pending, int attribute) {
  static const bool colors = colors_wanted();
  if (!colors) return false;
  // Console attribute bits are blue 1, green 2, red 4; ANSI colour numbers
  // are red 1, green 2, blue 4.
  int ansi = ((attribute & 4) ? 1 : 0) | ((attribute & 2) ? 2 : 0) |
             ((attribute & 1) ? 4 : 0);
  int base = (attribute & 8) != 0 ? 90 : 30;
  pending += "\x1b[0;" + std::to_string(base + ansi) + "m";
  return true;
}

void reset_color(std::string& pending) { pending += "\x1b[0m"; }

void show_cursor(std::string& pending, bool visible) {
  pending += visible ? "\x1b[?25h" : "\x1b[?25l";
}

void set_window_size(std::string& pending, int cols, int rows) {
  if (cols < 1 || rows < 1) return;
  // The terminal changes size at once; what was written before keeps its
  // place.
  write_output(kStdout, pending);
  pending.clear();
  MAIN_THREAD_ASYNC_EM_ASM({ Module.webConsole.resize($0, $1); }, cols, rows);
  g_screen.cols = cols;
  g_screen.rows = rows;
}

void raw_keys_on() { g_ring.raw.store(1); }
void raw_keys_off() { g_ring.raw.store(0); }
bool raw_keys_active() { return g_ring.raw.load() != 0; }

long read_key(char* buf, std::size_t size) { return take_input(buf, size, false); }

bool read_pause_key() {
  // A key without a character comes as one sequence: all of it goes.
  char buf[64];
  return read_key(buf, sizeof buf) > 0;
}

// The page's terminal stays when the program ends.
bool console_closes_at_end() { return false; }

// Standard error reaches the page as UTF-8 bytes, as on a POSIX terminal.
bool write_error_line(std::string_view) { return false; }

std::string argument_to_cp949(std::string_view argument) {
  return enc::to_cp949(argument);
}

void discard_typed_input() {
  // What was typed ahead waits in the ring and, past what the ring holds
  // (a long paste), on the page: the page drops both and its half-typed
  // line, while this thread waits, so nothing slips in between and the
  // rest of a long line never comes as lines of its own.
  g_ring.discards.fetch_add(1);
  MAIN_THREAD_EM_ASM({ Module.webConsole.discard(); });
}

Appended append_block(const char* path, std::string_view bytes) {
  // The page keeps the file in the browser's storage, where it outlives
  // the page; it appends the whole block in one step or, when the storage
  // is full, nothing, and answers with the reason in Korean (empty for
  // none).
  char reason[256] = "";
  MAIN_THREAD_EM_ASM(
      {
        const decoder = new TextDecoder();
        const why = Module.webConsole.appendFile(
            decoder.decode(HEAPU8.slice($0, $0 + $1)),
            decoder.decode(HEAPU8.slice($2, $2 + $3)));
        stringToUTF8(why, $4, $5);
      },
      path, std::strlen(path), bytes.data(), bytes.size(), reason, sizeof reason);
  if (reason[0] == '\0') return Appended::kWhole;
  // As on the other systems: the program's name, what failed, and why.
  char name[64] = "";
  MAIN_THREAD_EM_ASM({ stringToUTF8(Module.thisProgram || "", $0, $1); }, name,
                     sizeof name);
  std::string text = (name[0] != '\0' ? std::string(name) + ": " : std::string()) + path +
                     to_user_encoding(" 파일에 쓰지 못했습니다") + ": " + reason + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  return Appended::kNotWritten;
}

void sleep_ms(int ms) {
  if (ms <= 0) return;
  long long now = now_us();
  t_deadline_us = pacing::next_deadline(now, t_deadline_us, ms * 1000LL);
  // A futex wait keeps to the millisecond, where the C library's
  // clock_nanosleep would not; keys typed meanwhile wake it early, Ctrl-C
  // ends the program.
  while ((now = now_us()) < t_deadline_us) {
    std::uint32_t seen = g_ring.events.load();
    end_if_interrupted();
    emscripten_futex_wait(&g_ring.events, seen,
                          static_cast<double>(t_deadline_us - now) / 1000.0);
  }
}

std::tm local_time(std::time_t t) {
  // The C library takes the time zone from the browser.
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// ---- the system -------------------------------------------------------------

// The memory the module may grow to, which is all a program here can have.
unsigned long long physical_memory() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<unsigned long long>(pages) *
         static_cast<unsigned long long>(page_size);
}

// No environment reaches a program on the page; its settings stand in.
std::string_view environment_help() {
  return "환경:\n"
         "  NO_COLOR                페이지의 \"색 없이\" 설정을 켜면 색을 쓰지\n"
         "                          않습니다.\n";
}

}  // namespace con::platform
