// What the console core needs from the system it runs on.  The core (line
// buffer, dialogue helpers, screen model, memory console, generator) knows
// no platform; one backend per platform provides these operations:
// console/posix/ (terminfo, termios, signals), console/win/ (the Windows
// console API) and console/web/ (a terminal on a web page).  Used by
// console.cpp, and by args.cpp for standard error.
//
// Screen operations and pending output.  The core gathers what the program
// writes in its pending-output buffer and writes it out at a flush (before
// every wait for input, every sleep, and at the end).  Every screen
// operation receives that buffer, so its effect keeps its place among the
// text around it:
//  - where the effect is a control string (POSIX), the operation appends
//    the string to `pending`, and a cleared-and-redrawn screen goes out in
//    one write;
//  - where the effect is a call that acts at once (the Windows console),
//    the operation first writes `pending` out (write_output, then clear it)
//    and then makes the call.
// Screen operations are called only when output_is_terminal() is true, with
// the core's output lock held; text is CP949 in the core's pending buffer
// only when text_is_cp949() says so (see there).
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace con {
// What became of an appended block (console.h).
enum class Appended : int;
}  // namespace con

namespace con::platform {

// The standard input and output, as the descriptors read_input and
// write_output take.
constexpr int kStdin = 0;
constexpr int kStdout = 1;

// ---- what the standard handles are (asked once, then kept) ---------------

// Standard output is a terminal (a console window): only then are the
// screen operations called.  On a pipe or a file the programs write plain
// text.
bool output_is_terminal();
// Standard input is a terminal: only then are keys read raw (read_key) and
// typed-ahead input discarded (discard_typed_input).
bool input_is_terminal();
// True when the bytes read_input delivers and write_output takes for the
// standard handles are CP949 unchanged; false when they are UTF-8 (the core
// then converts, and pads characters a terminal draws one column wide).  A
// backend that converts by itself (the Windows console: WriteConsoleW,
// ReadConsoleW) answers true for a console.
bool text_is_cp949();

// Called once when the process console is made: arranges that every way
// out the core does not see (signals on POSIX; Ctrl-C, Ctrl-Break and
// closing the window on Windows) restores the keyboard mode, shows the
// cursor and resets colours, and that a closed output shows as a failed
// write_output instead of killing the program unseen.
void start_process();

// ---- input and output ----------------------------------------------------

// Reads what is available from descriptor fd, at most size bytes, waiting
// for at least one: a terminal delivers one line per read.  Returns the
// count, or 0 at end of input (and on a read error).  Interrupted reads
// are retried; a descriptor left non-blocking is waited on as a blocking
// one is, and its "nothing yet" is no end of input.
long read_input(int fd, char* buf, std::size_t size);
// True when a read of descriptor fd would not wait: input has arrived (or
// the input has ended).  On a pipe or a file the core writes its pending
// output only before a read that would wait, so a script that answers at
// once costs no write per prompt, and a person at the other end of a pipe
// still sees every prompt before answering it.
bool input_ready(int fd);
// Writes all of bytes to descriptor fd, waiting for a slow reader also
// when the descriptor was left non-blocking.  False when the output is gone for
// good (the pipe's reader left, the terminal went away): the core then
// calls output_gone.  Any other failure (a full disk, an I/O error) is told
// on standard error in one line naming it, and the program ends with
// status 1 after the terminal is given back.
bool write_output(int fd, std::string_view bytes);
// The output is gone: gives the keyboard back and ends the program as a
// filter whose pipe closed ends (on POSIX by SIGPIPE).
[[noreturn]] void output_gone();

// ---- the screen (only when output_is_terminal()) -------------------------

// Text the cursor moved over: written by the program, or typed and echoed
// by a terminal in line mode.  A backend that must map screen-buffer rows
// onto a terminal window (POSIX) follows the cursor with it; a console that
// has the screen buffer natively (Windows) ignores it.
void note_text(std::string_view cp949);
// Empties the screen; the cursor goes to column 0, row 0 of the screen
// buffer.
void clear(std::string& pending);
// The next character lands at column x, row y (0-based, both >= 0),
// absolute in a screen buffer that grows downward from the row where the
// program began; a row below the window scrolls the window down to it.
void place_cursor(std::string& pending, int x, int y);
// Later text takes the colour of the attribute: foreground bits 1 blue,
// 2 green, 4 red, 8 bright, on black.  False when the output has no
// colours (NO_COLOR, TERM=dumb, no colour capability): nothing was done.
bool set_color(std::string& pending, int attribute);
// Colours back to the normal 7 (grey on black).
void reset_color(std::string& pending);
// Shows or hides the cursor.
void show_cursor(std::string& pending, bool visible);
// A window of cols columns by rows rows, where the terminal can be resized.
void set_window_size(std::string& pending, int cols, int rows);

// ---- keys (only when input_is_terminal()) --------------------------------

// Raw keys: each key reaches read_key at once, unechoed, without waiting
// for Enter; Ctrl-C still interrupts.  Turning them on when they are on,
// or off when they are off, does nothing.
void raw_keys_on();
void raw_keys_off();
bool raw_keys_active();
// The bytes of at least one key from standard input (CP949 or UTF-8 as
// text_is_cp949 says), waiting for one.  0 at end of input.
long read_key(char* buf, std::size_t size);
// The platform pause's key: waits for one key press that the system's own
// pause takes, keys without a character (arrows, F1) included, but not a
// modifier alone; the whole key is consumed.  False at end of input.
bool read_pause_key();
// Drops everything typed on the terminal but not yet read.  Never waits.
void discard_typed_input();

// ---- files -----------------------------------------------------------------

// Appends one block of text to the file at path, made when missing: the
// bytes in the user's encoding with "\n" line ends, which the file gets as
// the platform's text line ends (CR LF on Windows).  The block lands whole
// or not at all: several runs appending at once take turns, so blocks never
// cut into each other, and a block the system would take only in part (a
// full disk) is taken back, the file cut to where it ended before, as long
// as that part is still the file's end.  On failure one line on standard
// error names the file and the system's reason.  An empty block only makes
// sure the file exists.
Appended append_block(const char* path, std::string_view bytes);

// ---- the console window and standard error -------------------------------

// True when the console window goes away as soon as the program ends: it
// was opened for this program alone (a double-click, a Start-menu entry),
// not shared with the shell that started it.  The program then waits for
// a key first, so its last screen can be read.
bool console_closes_at_end();
// Writes a CP949 line to standard error and returns true, where the
// backend writes standard error itself (Windows: UTF-16 on a console, the
// user's encoding with "\n" line ends elsewhere).  False, having written
// nothing, elsewhere: the caller writes bytes in the user's encoding.
bool write_error_line(std::string_view cp949);
// A command-line argument, which arrives in the system's encoding (the
// locale's codeset, the ANSI code page), as CP949; characters CP949 lacks
// become "?".  Windows takes an argument of the process's own command line
// from its UTF-16 form, in which nothing is lost.
std::string argument_to_cp949(std::string_view argument);

// ---- the system -----------------------------------------------------------

// The machine's physical memory in bytes, or 0 when the system does not say.
unsigned long long physical_memory();
// The "환경:" section of --help (CP949): what this platform's build honours.
std::string_view environment_help();

// ---- time ------------------------------------------------------------------

// The calling thread waits ms milliseconds (interruptions do not shorten
// the wait); 0 or less returns at once.  Waits that follow each other are
// paced against deadlines, not from whenever the previous one ended: a
// wait that starts less than ms after the previous deadline ends ms after
// that deadline, so a picture of 400 cells of 30 ms takes 12 s, not 12 s
// plus the time spent drawing.
void sleep_ms(int ms);
// Local calendar time of t.
std::tm local_time(std::time_t t);

}  // namespace con::platform
