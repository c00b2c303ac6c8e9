// The console's operations on Windows, through the console API itself.
//
// A console window is driven by calls that act at once (cursor, colour,
// clearing), so every screen operation first writes out the text the core
// has gathered, then makes its call: the order the program wrote in is
// kept.  Text for a console goes in and out as UTF-16 (WriteConsoleW,
// ReadConsoleW, ReadConsoleInputW), so Korean shows whatever code page the
// console has.  Pipes and files carry the user's encoding: CP949 unchanged
// when the ANSI code page is 949, UTF-8 otherwise.
//
// Consoles differ in the cells they give symbols such as ω, ― or ●: two on
// a console of code page 949, as the programs' pictures expect, one in
// Windows Terminal and under other code pages, and a console's font may
// give one symbol two cells and another one.  Each symbol is measured the
// first time it is drawn, and where it takes one cell a blank follows it,
// as on a POSIX terminal.
//
// A click in a console window with QuickEdit on starts a selection, and
// the console then stops every write until the selection ends: a game
// reading single keys or a picture drawn at a pace would freeze.  QuickEdit
// is off while a program reads single keys or sleeps between the steps of
// a picture, and on again when it reads a typed line, waits at the pause,
// or ends (also by Ctrl-C or the window closing).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// <windows.h> defines OUT as an empty macro; here it is the console's flush.
#undef OUT
#include <io.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "codepage.h"
#include "console.h"
#include "pacing.h"
#include "platform.h"

namespace con::platform {
namespace {

constexpr WORD kNormalColor = 7;

// What the standard handles are, learnt once, and how the console was
// found, so every way out can put it back.
struct Std {
  HANDLE in = INVALID_HANDLE_VALUE;
  HANDLE out = INVALID_HANDLE_VALUE;
  bool in_console = false;
  bool out_console = false;
  bool err_console = false;
  DWORD in_mode = 0;  // the input mode as found
  bool colors = true;
  // The core's text is CP949 (see text_is_cp949); a pipe or file on the
  // other side of a console then takes UTF-8 converted here.
  bool cp949 = false;
  bool pipe_utf8 = false;
};

bool is_console(HANDLE h) {
  DWORD mode = 0;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

Std probe() {
  Std s;
  s.in = GetStdHandle(STD_INPUT_HANDLE);
  s.out = GetStdHandle(STD_OUTPUT_HANDLE);
  s.in_console = s.in != nullptr && s.in != INVALID_HANDLE_VALUE &&
                 GetConsoleMode(s.in, &s.in_mode) != 0;
  s.out_console = is_console(s.out);
  s.err_console = is_console(GetStdHandle(STD_ERROR_HANDLE));
  const char* no_color = std::getenv("NO_COLOR");
  s.colors = no_color == nullptr || *no_color == '\0';
  bool ansi_949 = enc::system_wants_cp949();
  s.cp949 = ansi_949 || s.in_console || s.out_console;
  s.pipe_utf8 = s.cp949 && !ansi_949;
  return s;
}

const Std& std_handles() {
  static const Std s = probe();
  return s;
}

HANDLE handle_of(int fd) {
  if (fd == kStdin) return std_handles().in;
  if (fd == kStdout) return std_handles().out;
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

std::atomic<bool> g_raw{false};
// The program sleeps between the steps of a picture (set by a sleep, and
// cleared when it next reads a line or waits at the pause).
std::atomic<bool> g_paced{false};
// Set once the program is on its way out after Ctrl-C, Ctrl-Break or the
// window closing: the console has been restored and stays so.
std::atomic<bool> g_leaving{false};

// ---- text conversion at the console's edge ---------------------------------

std::wstring utf8_to_wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                              nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                      n);
  return wide;
}

std::string wide_to_utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                              nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                      n, nullptr, nullptr);
  return utf8;
}

// The console's UTF-16 to the core's CP949, through the same tables as
// every other conversion (they come from code page 949), so a character
// CP949 lacks becomes "?" as it does on a pipe.  A surrogate pair split
// across two reads waits for its second half.
class WideToCp949 {
 public:
  std::string feed(std::wstring_view wide) {
    std::wstring text = pending_;
    text.append(wide);
    pending_.clear();
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
      pending_.assign(1, text.back());
      text.pop_back();
    }
    return conv_.feed(wide_to_utf8(text));
  }

 private:
  std::wstring pending_;
  enc::Utf8ToCp949 conv_;
};

// ---- the cells a symbol takes -------------------------------------------------

// What the console gives each symbol, learnt the first time the symbol is
// drawn: 0 not yet measured, 1 one cell, 2 two cells.  CP949 lies wholly
// in the basic plane.
std::array<std::atomic<unsigned char>, 0x10000> g_symbol_cells{};
std::mutex g_measuring;

// The cells the console gives the symbol c.  It is written at the top left
// of a screen buffer of its own, never shown, so measuring cannot flicker,
// and the cursor tells where the next cell is.  A console that cannot be
// asked is taken to give two, as the console the programs were drawn for
// does.
unsigned char measure_symbol(wchar_t c) {
  static HANDLE scratch = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                                    FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                    nullptr, CONSOLE_TEXTMODE_BUFFER,
                                                    nullptr);
  if (scratch == INVALID_HANDLE_VALUE) return 2;
  DWORD done = 0;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  bool one = SetConsoleCursorPosition(scratch, COORD{0, 0}) &&
             WriteConsoleW(scratch, &c, 1, &done, nullptr) && done == 1 &&
             GetConsoleScreenBufferInfo(scratch, &info) && info.dwCursorPosition.X == 1 &&
             info.dwCursorPosition.Y == 0;
  return one ? 1 : 2;
}

// Whether c is a symbol the console draws one cell wide where the programs
// expect two: every two-byte character of CP949 takes two cells in the
// pictures, and only those a terminal may draw narrow are measured (Hangul
// and other wide characters take two everywhere).
bool takes_one_cell(wchar_t c) {
  if (c < 0x80 || (c >= 0xD800 && c <= 0xDFFF) || enc::is_wide(c)) return false;
  std::atomic<unsigned char>& cells = g_symbol_cells[c];
  unsigned char known = cells.load(std::memory_order_relaxed);
  if (known == 0) {
    std::lock_guard<std::mutex> lock(g_measuring);
    known = cells.load(std::memory_order_relaxed);
    if (known == 0) {
      known = measure_symbol(c);
      cells.store(known, std::memory_order_relaxed);
    }
  }
  return known == 1;
}

// Text for a console window: a blank after each symbol it draws one cell
// wide, so pictures and tables keep their shape.
std::wstring console_text(std::string_view cp949, enc::Cp949ToUtf8& conv) {
  std::wstring wide = utf8_to_wide(conv.feed(cp949));
  std::wstring padded;
  padded.reserve(wide.size() + wide.size() / 8);
  for (wchar_t c : wide) {
    padded.push_back(c);
    if (takes_one_cell(c)) padded.push_back(L' ');
  }
  return padded;
}

// ---- the input mode -----------------------------------------------------------

// Changes of the input mode come from two threads (slotline's keys and its
// paced drawing): one at a time.
std::mutex g_mode_lock;

// The input mode for what the program does now: the mode as found, with
// single keys unechoed while keys are read raw, and QuickEdit off while
// keys are read raw or a picture is drawn at a pace.
DWORD wanted_input_mode() {
  DWORD mode = std_handles().in_mode;
  if (g_raw) {
    // Keys come one by one, unechoed; Ctrl-C still reaches its handler.
    mode &= ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
    mode |= ENABLE_PROCESSED_INPUT;
  }
  if (g_raw || g_paced) {
    // QuickEdit changes only along with the extended flag.
    mode |= ENABLE_EXTENDED_FLAGS;
    mode &= ~static_cast<DWORD>(ENABLE_QUICK_EDIT_MODE);
  }
  return mode;
}

void apply_input_mode() {
  const Std& s = std_handles();
  if (!s.in_console || g_leaving) return;
  SetConsoleMode(s.in, wanted_input_mode());
}

// A picture is drawn at a pace, or is done: QuickEdit follows.
void set_paced(bool paced) {
  if (!std_handles().in_console || g_paced.load() == paced) return;
  std::lock_guard<std::mutex> lock(g_mode_lock);
  if (g_paced.exchange(paced) != paced) apply_input_mode();
}

// ---- the console as found, and putting it back ------------------------------

void restore_console() {
  const Std& s = std_handles();
  if (s.out_console) {
    SetConsoleTextAttribute(s.out, kNormalColor);
    CONSOLE_CURSOR_INFO cursor;
    if (GetConsoleCursorInfo(s.out, &cursor)) {
      cursor.bVisible = TRUE;
      SetConsoleCursorInfo(s.out, &cursor);
    }
  }
  if (s.in_console) {
    // After any change another thread is making: the mode as found is the
    // last one set.
    std::lock_guard<std::mutex> lock(g_mode_lock);
    SetConsoleMode(s.in, s.in_mode);
    g_raw = false;
    g_paced = false;
  }
}

// Runs on a thread of its own when Ctrl-C, Ctrl-Break or closing the
// window ends the program: the console is restored first.  Ctrl-C and
// Ctrl-Break then end the process with the status the system gives them;
// for the window closing the system ends it.
BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      g_leaving = true;
      restore_console();
      ExitProcess(STATUS_CONTROL_C_EXIT);
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      g_leaving = true;
      restore_console();
      return FALSE;
    default: return FALSE;
  }
}

// ---- writing ------------------------------------------------------------------

bool write_wide(HANDLE h, std::wstring_view wide) {
  const wchar_t* p = wide.data();
  std::size_t left = wide.size();
  while (left > 0) {
    DWORD chunk = static_cast<DWORD>(left < 8192 ? left : 8192);
    DWORD done = 0;
    if (!WriteConsoleW(h, p, chunk, &done, nullptr) || done == 0) return false;
    p += done;
    left -= done;
  }
  return true;
}

// The last row the program has reached since the screen was last cleared
// (or since it started), -1 for none yet.
std::atomic<int> g_last_row{-1};

void note_cursor_row(HANDLE h) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(h, &info)) return;
  int row = info.dwCursorPosition.Y;
  if (row > g_last_row) g_last_row = row;
}

bool write_console(HANDLE h, std::string_view cp949) {
  static enc::Cp949ToUtf8 conv(false);
  if (!write_wide(h, console_text(cp949, conv))) return false;
  note_cursor_row(h);
  return true;
}

// A text for standard error, UTF-16: through the console's own text path
// when standard error is a console, so it reads right whatever the code
// page; anywhere else as bytes in the user's encoding (CP949 when the ANSI
// code page is 949, UTF-8 otherwise), with "\n" line ends, as standard
// output has them.  A character CP949 lacks becomes "?" there.
void write_error_wide(std::wstring_view text) {
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (std_handles().err_console) {
    write_wide(err, text);
    return;
  }
  std::string bytes = wide_to_utf8(text);
  if (enc::system_wants_cp949()) bytes = enc::to_cp949(bytes);
  DWORD done = 0;
  WriteFile(err, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
}

// A CP949 text for standard error.
void write_error_text(std::string_view cp949) {
  if (std_handles().err_console) {
    enc::Cp949ToUtf8 conv(false);
    write_wide(GetStdHandle(STD_ERROR_HANDLE), console_text(cp949, conv));
    return;
  }
  std::string bytes = to_user_encoding(cp949);
  DWORD done = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), bytes.data(),
            static_cast<DWORD>(bytes.size()), &done, nullptr);
}

// One line on standard error: what failed (CP949), and the system's
// reason.  The reason comes as UTF-16 in the user's language and goes out
// as it came, so a French "Accès refusé" keeps its accents.
void tell_failure(std::string_view what, DWORD error) {
  wchar_t reason[512] = L"";
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM |
                                    FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, error, 0, reason,
                                sizeof reason / sizeof reason[0], nullptr);
  std::wstring text = utf8_to_wide(enc::to_utf8(what)) + L": ";
  if (length > 0) {
    text.append(reason, length);
  } else {
    text += std::to_wstring(error);
  }
  while (!text.empty() &&
         (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.pop_back();
  write_error_wide(text + L"\n");
}

// A write that failed for a reason other than a closed pipe: the user is
// told what failed, and the program ends with status 1, never 0.
[[noreturn]] void output_failed(DWORD error) {
  restore_console();
  tell_failure("출력을 쓰지 못했습니다", error);
  ExitProcess(1);
}

bool write_file(HANDLE h, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    DWORD chunk = static_cast<DWORD>(left < (1u << 20) ? left : (1u << 20));
    DWORD done = 0;
    if (!WriteFile(h, p, chunk, &done, nullptr)) {
      DWORD error = GetLastError();
      // The reader of the pipe has gone.
      if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE) return false;
      output_failed(error);
    }
    p += done;
    left -= done;
  }
  return true;
}

// Screen operations act at once: what the program wrote before them must
// be on the screen first.
void write_pending(std::string& pending) {
  if (pending.empty()) return;
  if (!write_output(kStdout, pending)) output_gone();
  pending.clear();
}

// ---- reading ------------------------------------------------------------------

// After Ctrl-C interrupted a read, its handler is on its way to end the
// program: this thread waits for it.  Should no handler come (Ctrl-C is
// ignored in this console), the program reads on, as though nothing had
// been typed.
void wait_for_ctrl_c_handler() {
  for (int waited = 0; waited < 2000 || g_leaving; waited += 50) Sleep(50);
}

// Bytes converted from the console but not yet handed to the core.
std::string g_in_ready;
bool g_in_ended = false;

// One line typed in the console, as CP949.  A line that starts with
// Ctrl-Z ends the input, as it does for every console program; text
// typed before a Ctrl-Z later in the line is kept, and the input ends
// after it.
bool read_console_line() {
  static WideToCp949 conv;
  const Std& s = std_handles();
  // A typed line is text the user may want to select and copy.
  set_paced(false);
  wchar_t buf[4096];
  for (;;) {
    DWORD got = 0;
    // A read that Ctrl-C interrupts may still succeed, with no characters:
    // only the error it leaves tells it from the end of input.
    SetLastError(ERROR_SUCCESS);
    BOOL ok = ReadConsoleW(s.in, buf, sizeof buf / sizeof buf[0], &got, nullptr);
    DWORD error = GetLastError();
    if (g_leaving || ((!ok || got == 0) && error == ERROR_OPERATION_ABORTED)) {
      wait_for_ctrl_c_handler();
      continue;
    }
    if (!ok || got == 0) return false;
    std::wstring line(buf, got);
    std::size_t ctrl_z = line.find(L'\x1a');
    if (ctrl_z != std::wstring::npos) {
      line.resize(ctrl_z);
      g_in_ended = true;
    }
    // Enter arrives as CR LF: one line end, as the core knows it.
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, L"\r\n") == 0) {
      line.erase(line.size() - 2, 1);
    }
    g_in_ready += conv.feed(line);
    return true;
  }
}

bool read_pipe(HANDLE h) {
  static enc::Utf8ToCp949 conv;
  char buf[8192];
  DWORD got = 0;
  if (!ReadFile(h, buf, sizeof buf, &got, nullptr) || got == 0) {
    // A character cut off by the end becomes "?".
    if (std_handles().pipe_utf8) g_in_ready += conv.finish();
    g_in_ended = true;
    return false;
  }
  std::string_view bytes(buf, got);
  g_in_ready += std_handles().pipe_utf8 ? conv.feed(bytes) : std::string(bytes);
  return true;
}

long take_ready(char* buf, std::size_t size) {
  std::size_t n = g_in_ready.size() < size ? g_in_ready.size() : size;
  g_in_ready.copy(buf, n);
  g_in_ready.erase(0, n);
  return static_cast<long>(n);
}

// ---- keys ---------------------------------------------------------------------

// The character a key event brings, 0 for none.  A character typed with
// Alt and the number pad arrives when Alt is let go.
wchar_t char_of(const KEY_EVENT_RECORD& key) {
  if (key.bKeyDown) return key.uChar.UnicodeChar;
  if (key.wVirtualKeyCode == VK_MENU) return key.uChar.UnicodeChar;
  return 0;
}

// A key that ends the pause, as the system's own pause takes it: every
// key pressed, arrows and function keys included, but not a modifier or
// a lock key pressed alone.
bool ends_pause(const KEY_EVENT_RECORD& key) {
  if (!key.bKeyDown) return false;
  switch (key.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL: return false;
    default: return true;
  }
}

// ---- the console window ---------------------------------------------------------

bool buffer_info(CONSOLE_SCREEN_BUFFER_INFO& info) {
  return GetConsoleScreenBufferInfo(std_handles().out, &info) != 0;
}

}  // namespace

bool output_is_terminal() { return std_handles().out_console; }
bool input_is_terminal() { return std_handles().in_console; }
bool text_is_cp949() { return std_handles().cp949; }

void start_process() {
  std_handles();
  SetConsoleCtrlHandler(on_console_event, TRUE);
  // The core resets colours and gives the keys back at a normal end; the
  // input mode as found comes back here as well, whatever changed it.
  std::atexit([] {
    if (!g_leaving) {
      const Std& s = std_handles();
      if (s.in_console) SetConsoleMode(s.in, s.in_mode);
    }
  });
}

bool console_closes_at_end() {
  const Std& s = std_handles();
  if (!s.in_console || !s.out_console) return false;
  // A console started for this program alone (a double-click, the Start
  // menu) lists this process only; one shared with cmd, PowerShell or a
  // script lists them too.
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

// Standard error is written here whatever it is: the C library's text
// mode would end a line on a pipe with CR LF, where standard output has
// "\n".
bool write_error_line(std::string_view cp949) {
  write_error_text(cp949);
  return true;
}

// The C library hands main the command line in the ANSI code page, in
// which Hangul is "?" unless that is 949.  Windows keeps it as UTF-16: an
// argument of this process's own command line is taken from there and
// converted as typed text is, so only a character CP949 lacks becomes "?".
// The narrow form names the argument: the first one spelled so is the one
// asked for, since equal narrow forms would have been taken alike.  The
// system's own parser lives in shell32, loaded only here, so a program
// that is not refusing an argument needs no more than kernel32 and the C
// library.
std::string argument_to_cp949(std::string_view argument) {
  using Parse = LPWSTR*(WINAPI*)(LPCWSTR, int*);
  HMODULE shell = LoadLibraryW(L"shell32.dll");
  auto parse = shell == nullptr ? nullptr
                                : reinterpret_cast<Parse>(reinterpret_cast<void*>(
                                      GetProcAddress(shell, "CommandLineToArgvW")));
  int count = 0;
  LPWSTR* wide = parse == nullptr ? nullptr : parse(GetCommandLineW(), &count);
  if (wide != nullptr) {
    std::string converted;
    bool found = false;
    if (count == __argc) {
      for (int i = 1; i < count && !found; ++i) {
        found = __argv[i] != nullptr && argument == __argv[i];
        if (found) converted = enc::to_cp949(wide_to_utf8(wide[i]));
      }
    }
    LocalFree(wide);
    if (found) return converted;
  }
  if (enc::system_wants_cp949()) return std::string(argument);
  int n = MultiByteToWideChar(CP_ACP, 0, argument.data(),
                              static_cast<int>(argument.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, argument.data(), static_cast<int>(argument.size()),
                      text.data(), n);
  return enc::to_cp949(wide_to_utf8(text));
}

bool input_ready(int fd) {
  if (fd == kStdin && (!g_in_ready.empty() || g_in_ended)) return true;
  HANDLE h = handle_of(fd);
  if (fd == kStdin && std_handles().in_console) {
    DWORD events = 0;
    return GetNumberOfConsoleInputEvents(h, &events) && events > 0;
  }
  if (GetFileType(h) == FILE_TYPE_DISK) return true;  // a file never waits
  // When in doubt the answer is "would wait": output then goes out before
  // the read, which costs a write and never leaves a prompt unseen.
  DWORD available = 0;
  return PeekNamedPipe(h, nullptr, 0, nullptr, &available, nullptr) && available > 0;
}

long read_input(int fd, char* buf, std::size_t size) {
  if (fd != kStdin) {
    DWORD got = 0;
    if (!ReadFile(handle_of(fd), buf, static_cast<DWORD>(size), &got, nullptr)) return 0;
    return static_cast<long>(got);
  }
  const Std& s = std_handles();
  while (g_in_ready.empty() && !g_in_ended) {
    if (s.in_console) {
      if (!read_console_line()) g_in_ended = true;
    } else {
      read_pipe(s.in);
    }
  }
  return take_ready(buf, size);
}

bool write_output(int fd, std::string_view bytes) {
  if (g_leaving) return true;
  if (fd != kStdout) return write_file(handle_of(fd), bytes);
  const Std& s = std_handles();
  if (s.out_console) return write_console(s.out, bytes);
  if (s.pipe_utf8) {
    static enc::Cp949ToUtf8 conv(true);
    return write_file(s.out, conv.feed(bytes));
  }
  return write_file(s.out, bytes);
}

void output_gone() {
  restore_console();
  // Nobody reads any more: end quietly, as a filter whose reader left.
  ExitProcess(1);
}

void note_text(std::string_view) {}

// The screen is emptied as "cls" leaves it: the window at the top of the
// buffer, the cursor at its first cell.  Only the rows that can hold
// anything are filled: those the window shows now and will show, and those
// the program has reached since the last clear, not the whole buffer
// (9001 rows of 120 cells by default), which a game redrawing every 50 ms
// would fill each time.
void clear(std::string& pending) {
  write_pending(pending);
  if (g_leaving) return;
  HANDLE out = std_handles().out;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!buffer_info(info)) return;
  SHORT height = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
  int last = g_last_row;
  for (int row : {static_cast<int>(info.dwCursorPosition.Y),
                  static_cast<int>(info.srWindow.Bottom), height - 1}) {
    if (row > last) last = row;
  }
  if (last >= info.dwSize.Y) last = info.dwSize.Y - 1;
  DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(last + 1);
  COORD origin{0, 0};
  DWORD done = 0;
  FillConsoleOutputCharacterW(out, L' ', cells, origin, &done);
  FillConsoleOutputAttribute(out, info.wAttributes, cells, origin, &done);
  SMALL_RECT window = info.srWindow;
  window.Bottom = static_cast<SHORT>(height - 1);
  window.Top = 0;
  SetConsoleWindowInfo(out, TRUE, &window);
  SetConsoleCursorPosition(out, origin);
  g_last_row = 0;
}

void place_cursor(std::string& pending, int x, int y) {
  write_pending(pending);
  if (g_leaving) return;
  HANDLE out = std_handles().out;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!buffer_info(info)) return;
  if (x > 0x7FFE) x = 0x7FFE;
  if (y > 0x7FFE) y = 0x7FFE;
  // A cell beyond the buffer: the buffer grows to hold it, so the text
  // lands where the program placed it.
  if (x >= info.dwSize.X || y >= info.dwSize.Y) {
    COORD size{static_cast<SHORT>(x >= info.dwSize.X ? x + 1 : info.dwSize.X),
               static_cast<SHORT>(y >= info.dwSize.Y ? y + 1 : info.dwSize.Y)};
    SetConsoleScreenBufferSize(out, size);
  }
  // The console scrolls its window to show the cursor.
  SetConsoleCursorPosition(out, COORD{static_cast<SHORT>(x), static_cast<SHORT>(y)});
  if (y > g_last_row) g_last_row = y;
}

bool set_color(std::string& pending, int attribute) {
  if (!std_handles().colors) return false;
  write_pending(pending);
  if (g_leaving) return true;
  SetConsoleTextAttribute(std_handles().out, static_cast<WORD>(attribute & 0xFF));
  return true;
}

void reset_color(std::string& pending) {
  write_pending(pending);
  if (g_leaving) return;
  SetConsoleTextAttribute(std_handles().out, kNormalColor);
}

void show_cursor(std::string& pending, bool visible) {
  write_pending(pending);
  if (g_leaving) return;
  CONSOLE_CURSOR_INFO cursor;
  if (!GetConsoleCursorInfo(std_handles().out, &cursor)) return;
  cursor.bVisible = visible ? TRUE : FALSE;
  SetConsoleCursorInfo(std_handles().out, &cursor);
}

// Buffer and window of cols by rows, as "mode con" makes them.  A window
// never lies outside its buffer, so the order matters: the window first
// shrinks to what both the old and the new buffer hold, then the buffer
// takes its size, then the window grows to it.  Each step is checked, and
// a failed step puts back what the steps before it changed, so the
// window is never left smaller than it was.
void set_window_size(std::string& pending, int cols, int rows) {
  write_pending(pending);
  if (g_leaving) return;
  HANDLE out = std_handles().out;
  CONSOLE_SCREEN_BUFFER_INFO was;
  if (!buffer_info(was)) return;
  COORD largest = GetLargestConsoleWindowSize(out);
  if (largest.X > 0 && cols > largest.X) cols = largest.X;
  if (largest.Y > 0 && rows > largest.Y) rows = largest.Y;
  if (cols < 1 || rows < 1) return;
  auto width = static_cast<SHORT>(cols);
  auto height = static_cast<SHORT>(rows);
  SHORT now_width = static_cast<SHORT>(was.srWindow.Right - was.srWindow.Left + 1);
  SHORT now_height = static_cast<SHORT>(was.srWindow.Bottom - was.srWindow.Top + 1);
  SMALL_RECT fits{0, 0, static_cast<SHORT>((now_width < width ? now_width : width) - 1),
                  static_cast<SHORT>((now_height < height ? now_height : height) - 1)};
  if (!SetConsoleWindowInfo(out, TRUE, &fits)) return;
  if (!SetConsoleScreenBufferSize(out, COORD{width, height})) {
    SetConsoleWindowInfo(out, TRUE, &was.srWindow);
    return;
  }
  SMALL_RECT window{0, 0, static_cast<SHORT>(width - 1), static_cast<SHORT>(height - 1)};
  if (!SetConsoleWindowInfo(out, TRUE, &window)) {
    if (SetConsoleScreenBufferSize(out, was.dwSize))
      SetConsoleWindowInfo(out, TRUE, &was.srWindow);
  }
  // Rows past the new buffer are gone.
  if (g_last_row >= height) g_last_row = height - 1;
}

void raw_keys_on() {
  if (!std_handles().in_console) return;
  std::lock_guard<std::mutex> lock(g_mode_lock);
  if (!g_raw.exchange(true)) apply_input_mode();
}

void raw_keys_off() {
  if (!std_handles().in_console) return;
  std::lock_guard<std::mutex> lock(g_mode_lock);
  if (g_raw.exchange(false)) apply_input_mode();
}

bool raw_keys_active() { return g_raw.load(); }

long read_key(char* buf, std::size_t size) {
  static WideToCp949 conv;
  static std::string ready;
  const Std& s = std_handles();
  while (ready.empty()) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(s.in, &record, 1, &got)) return 0;
    if (got == 0 || record.EventType != KEY_EVENT) continue;
    wchar_t ch = char_of(record.Event.KeyEvent);
    if (ch != 0) ready += conv.feed(std::wstring_view(&ch, 1));
  }
  std::size_t n = ready.size() < size ? ready.size() : size;
  ready.copy(buf, n);
  ready.erase(0, n);
  return static_cast<long>(n);
}

bool read_pause_key() {
  const Std& s = std_handles();
  // The last screen stays to be read, and copied.
  set_paced(false);
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(s.in, &record, 1, &got)) return false;
    if (got == 1 && record.EventType == KEY_EVENT && ends_pause(record.Event.KeyEvent)) {
      return true;
    }
  }
}

void discard_typed_input() {
  if (!std_handles().in_console) return;
  // The rest of a line longer than one read goes too.
  g_in_ready.clear();
  FlushConsoleInputBuffer(std_handles().in);
}

// The deadline the calling thread's last wait ended at, in milliseconds
// since the system started; 0 before its first wait.
static thread_local long long t_deadline_ms = 0;

void sleep_ms(int ms) {
  if (ms <= 0) return;
  set_paced(true);
  auto now = static_cast<long long>(GetTickCount64());
  t_deadline_ms = pacing::next_deadline(now, t_deadline_ms, ms);
  // Sleep, not a wait with a timeout: the same call a sped-up test clock
  // speeds up.
  if (t_deadline_ms > now) Sleep(static_cast<DWORD>(t_deadline_ms - now));
}

std::tm local_time(std::time_t t) {
  std::tm tm{};
  localtime_s(&tm, &t);
  return tm;
}

// ---- files ------------------------------------------------------------------

namespace {

// A text file's lines end in CR LF.
std::string with_crlf(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(c);
  }
  return bytes;
}

// The part of a block that did get written is cut off again, but only
// while it still ends the file: anything appended after it is left alone.
void take_back(HANDLE file, LARGE_INTEGER start, DWORD written) {
  LARGE_INTEGER size{};
  if (written == 0 || !GetFileSizeEx(file, &size)) return;
  if (size.QuadPart != start.QuadPart + written) return;
  if (SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) SetEndOfFile(file);
}

// Writes the block at the end of the file.  The C library's append mode
// seeks to the end, then writes, so runs appending at the same time take
// turns from the seek to the end of the write (or its taking back) by
// locking one byte far beyond any file; readers are never kept out.
// 0 when the block is there whole, otherwise the system's reason.
DWORD write_at_end(HANDLE file, const std::string& bytes) {
  OVERLAPPED turn{};
  turn.Offset = MAXDWORD;
  turn.OffsetHigh = 0x7FFFFFFF;
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &turn)) return GetLastError();
  DWORD error = 0;
  LARGE_INTEGER zero{}, start{};
  DWORD done = 0;
  if (!SetFilePointerEx(file, zero, &start, FILE_END)) {
    error = GetLastError();
  } else if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done,
                        nullptr)) {
    error = GetLastError();
  } else if (done != bytes.size()) {
    error = ERROR_DISK_FULL;
  }
  if (error != 0) take_back(file, start, done);
  UnlockFileEx(file, 0, 1, 0, &turn);
  return error;
}

}  // namespace

Appended append_block(const char* path, std::string_view bytes) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    tell_failure(path + std::string(" 파일을 열 수 없습니다"), error);
    return Appended::kNotOpened;
  }
  DWORD error = bytes.empty() ? 0 : write_at_end(file, with_crlf(bytes));
  if (!CloseHandle(file) && error == 0) error = GetLastError();
  if (error == 0) return Appended::kWhole;
  tell_failure(path + std::string(" 파일에 쓰지 못했습니다"), error);
  return Appended::kNotWritten;
}

// ---- the system -------------------------------------------------------------

unsigned long long physical_memory() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return status.ullTotalPhys;
}

// The console window converts by itself, and the ANSI code page stands
// where a POSIX locale would.
std::string_view environment_help() {
  return "환경:\n"
         "  NO_COLOR                비어 있지 않으면 색을 쓰지 않습니다.\n"
         "  ANSI 코드 페이지        파이프와 파일의 인코딩을 정합니다. 949(한국어)이면\n"
         "                          CP949를 그대로, 그 밖이면 UTF-8로 읽고 씁니다.\n"
         "                          콘솔 창에는 코드 페이지와 상관없이 한글이 바르게\n"
         "                          나옵니다.\n";
}

}  // namespace con::platform
