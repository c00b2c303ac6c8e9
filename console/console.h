// The console every program talks through.
//
// Inside the programs all text is CP949 bytes: what they write and what the
// user types.  The console converts to and from the user's encoding at its
// edge (UTF-8 unless the locale is CP949/UHC/EUC-KR), pads characters that a
// terminal draws one column wide so every two-byte character takes two
// columns, and provides the few terminal services the programs need.
//
// One console per process (Console::process()).  Tests build their own over
// in-memory input and output with Console::memory(), or over descriptors
// of their own with Console::over_descriptors().
//
// Some names break this code's naming on purpose: OUT, PAUSE and
// get_checkRange here, and in the programs Name_cheak, e_cnt and their
// like.  They are the names the original programs gave these operations
// and fields, kept so that each program still reads line by line against
// its original; they are not slips to be tidied away.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace con {

constexpr int kEof = -1;

// Blanks and line ends: what number and word reads skip.
bool is_blank(int c);

// Text attributes as the programs name them: foreground bits 1 blue,
// 2 green, 4 red, 8 bright, on black.
enum Color : int {
  kGray = 7,
  kBrightGreen = 10,
  kYellow = 14,
  kBrightWhite = 15,
};

// Where waits and the time of day come from.  The process console sleeps
// for real; tests use RecordingClock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual void sleep_ms(int ms) = 0;
  virtual std::time_t now() = 0;
};

// Records every sleep instead of sleeping, and lets time move only when a
// test says so (or by the slept amount).
class RecordingClock : public Clock {
 public:
  explicit RecordingClock(std::time_t start = 0) : time_(start) {}
  void sleep_ms(int ms) override;
  std::time_t now() override;
  void set_now(std::time_t t);
  std::vector<int> sleeps() const;
  long long total_slept_ms() const;

 private:
  mutable std::mutex mu_;
  std::time_t time_;
  long long slept_ms_ = 0;
  std::vector<int> sleeps_;
};

// How a program's range-checked prompt behaves: its prompt format (taking
// what, min and max in that order), its refusal text and how it is written,
// its refusal value, and whether the rest of the typed line is dropped after
// every read.
struct RangePrompt {
  const char* format;
  const char* refusal;
  bool refusal_as_line;
  int refusal_value;
  bool discard_after_read;
};

struct MemoryOptions {
  // Behave as a terminal: clearing, cursor placement and colours act on an
  // in-memory screen (screen(), color_at()) instead of being ignored, and
  // typed control bytes are written as a terminal gets them (^[).
  bool terminal = false;
};

class Console {
 public:
  // The console of this process, over standard input and output.
  static Console& process();
  // A console over in-memory CP949 input.  Output is kept as CP949 bytes
  // (output(), screen()).  The clock may be null: a RecordingClock is used.
  static std::unique_ptr<Console> memory(std::string input_cp949, Clock* clock = nullptr,
                                         MemoryOptions options = {});
  // A console over the given input and output descriptors, used as a pipe
  // or a file is used: plain text, no terminal effects, no raw keys.  The
  // other side speaks UTF-8 when utf8 is true, CP949 otherwise.  The
  // descriptors stay the caller's.  The clock may be null: a RecordingClock
  // is used.
  static std::unique_ptr<Console> over_descriptors(int in_fd, int out_fd, bool utf8,
                                                   Clock* clock = nullptr);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // ---- writing (CP949 text) -------------------------------------------
  // On a terminal a control byte other than the line end and the tab, which
  // only typed text holds, is shown as the terminal's echo shows it (^[ for
  // ESC), never obeyed; on a pipe or a file every byte goes out as written.
  void write(std::string_view text);  // plain write (printf of the text)
  void line(std::string_view text);   // line write (puts): text, then "\n"
  void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void vprint(const char* format, va_list args);
  void put_char(int c);
  void OUT();  // flush: everything written so far reaches the screen

  // ---- reading (CP949 bytes) ------------------------------------------
  // Next byte of input, or kEof.  Input arrives a line at a time.
  int get_char();
  int peek_char();
  // Puts one byte back in front of the input (as ungetc).
  void unget_char(int c);
  // True once input has ended and every byte has been read.
  bool input_ended();
  // Skips blanks and line ends (as read_number would); true when nothing
  // but them was left, so a menu can end as if its leaving item were
  // chosen.
  bool input_over();

  // Skips blanks, tabs and line ends, then reads an optionally signed
  // decimal number; the byte after it stays unread.  With no digits nothing
  // is stored, the offending bytes stay unread, and the result is false.
  // Numbers beyond 32 bits saturate at INT_MIN / INT_MAX.
  bool read_number(int& value);
  // -1 when no number was typed (the typed line is then discarded).
  int read_menu_choice();
  // The program's range-checked prompt (see RangePrompt).
  int get_checkRange(const RangePrompt& form, std::string_view what, int min, int max);
  // get_checkRange into value, for a prompt that must not take the end of
  // input for an answer: false when input ended with the prompt
  // unanswered (value is then what get_checkRange gives for no number).
  bool ask_in_range(const RangePrompt& form, std::string_view what, int min, int max,
                    int& value);
  // Asks again while the answer is refused, until one is in range (true)
  // or input ends (false).
  bool ask_until_in_range(const RangePrompt& form, std::string_view what, int min,
                          int max, int& value);
  // Discards typed-ahead input, then one byte without skipping blanks:
  // yes for "Y" or "y".  The rest of that line stays unread.
  bool read_yes_no();
  // OUT, discard typed-ahead input, then wait for one line end (Enter):
  // the programs' own pause, silent and line by line.  Compare
  // platform_pause, the system's "press any key" pause.
  void PAUSE();

  // As fgets: at most size - 1 bytes, up to and including the line end when
  // it fits; the rest of a longer line stays unread.  Always terminated.
  // False (buf empty) when input had ended before any byte.
  bool read_line(char* buf, std::size_t size);
  // A whole line without its line end.  At most max_bytes are kept; the
  // rest of a longer line is read and dropped.  False at end of input with
  // nothing read.
  bool read_line(std::string& out, std::size_t max_bytes);
  // As scanf("%s"): skips blanks and line ends, then reads up to max_bytes
  // bytes of one word.  The rest of a longer word and the byte after the
  // word stay unread.  False at end of input before a word.
  bool read_word(std::string& out, std::size_t max_bytes);
  // As scanf(" %c"): the next byte that is not a blank or line end.
  int read_char_skip_blanks();
  // Drops the rest of the line already typed, its line end included, and on
  // a terminal everything typed but not yet read.  Never waits.
  void discard_input();

  // ---- terminal -----------------------------------------------------
  // True when standard output is a terminal: only then do clearing,
  // cursor placement, colours and window size have any effect.
  bool is_terminal() const;
  void clear_screen();
  // 0-based column and row in the screen buffer, which grows downward from
  // the first row the program wrote; rows below the window scroll it.
  void move_cursor(int x, int y);
  void set_color(int attribute);
  void set_window_size(int cols, int rows);
  // Writes the platform's press-a-key line and waits for one key, any key,
  // without Enter (on a pipe, the next byte typed after the line): the
  // system's own pause.  Compare PAUSE, which waits for a whole line.
  void platform_pause();
  // One key, unechoed, without waiting for Enter; kEof at end of input.
  int get_key();
  // Keep the keyboard raw (unechoed, unbuffered) from begin_keys to
  // end_keys, so a game can read keys in a loop; get_key alone enters and
  // leaves raw mode around its own read.  While the keys are held, get_key
  // does not flush: the game's own drawing decides when output goes out.
  void begin_keys();
  void end_keys();

  // ---- time and chance ----------------------------------------------
  void sleep_ms(int ms);  // flushes output first
  std::time_t now();
  std::tm local_time(std::time_t t);
  // 0 to 32767; as seeded with 1 until srand.  Safe from several threads.
  int rand();
  void srand(unsigned seed);

  // ---- in-memory consoles only -------------------------------------
  // Everything written, as CP949 bytes (terminal effects not included).
  std::string output() const;
  // Clears output() so a test can look at what comes next.
  void clear_output();
  // The in-memory screen of a terminal-like memory console: one string of
  // CP949 bytes per row, trailing blanks removed.
  std::vector<std::string> screen() const;
  int color_at(int col, int row) const;
  int cursor_x() const;
  int cursor_y() const;
  Clock& clock();

 private:
  Console(Clock* clock, std::unique_ptr<Clock> owned_clock);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Conversions used at the console's edge (exposed for tests and fuzzing).
namespace enc {

// Streams CP949 to UTF-8.  A lead byte at the end of one chunk waits for
// its trail byte in the next.  With pad_narrow, a two-byte character that a
// terminal draws one column wide is followed by a blank.
class Cp949ToUtf8 {
 public:
  explicit Cp949ToUtf8(bool pad_narrow);
  std::string feed(std::string_view cp949);
  std::string finish();  // a dangling lead byte becomes "?"

 private:
  bool pad_;
  std::string pending_;
};

// Streams UTF-8 to CP949.  A character split across chunks converts once
// whole; a character CP949 lacks, or a byte that is not UTF-8, becomes "?".
class Utf8ToCp949 {
 public:
  std::string feed(std::string_view utf8);
  std::string finish();

 private:
  std::string pending_;
};

// The length of the longest start of text, at most max_bytes long, that
// ends on a whole CP949 character (a lead byte takes its trail with it).
std::size_t whole_prefix(std::string_view text, std::size_t max_bytes);

// True for a code point a terminal draws two columns wide.
bool is_wide(char32_t cp);

// Whole-text helpers.
std::string to_utf8(std::string_view cp949, bool pad_narrow = false);
std::string to_cp949(std::string_view utf8);

// True when the user's locale wants CP949 bytes unchanged.
bool locale_is_cp949();

}  // namespace enc

// The user's encoding, for programs that write a file the user reads
// (the address book): CP949 unchanged under a CP949 locale, UTF-8 otherwise.
std::string to_user_encoding(std::string_view cp949);

// The machine's physical memory in bytes, or 0 when the system does not say
// (a program that sizes a table by the user's count asks first).
unsigned long long physical_memory();

// What became of a block given to append_text_block.
enum class Appended : int {
  kWhole,       // the whole block is at the end of the file
  kNotOpened,   // the file could not be opened (or made): nothing written
  kNotWritten,  // opened, but the block could not be written whole
};
// Appends a block of CP949 text to the text file at path (made when
// missing), in the user's encoding and with the platform's line ends.  The
// block lands whole or not at all, also when other runs append at the same
// time; on failure standard error gets one line naming the file and the
// system's reason.  An empty block only makes sure the file exists.
Appended append_text_block(const char* path, std::string_view cp949);

}  // namespace con
