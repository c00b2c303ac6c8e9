#include "console.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform.h"

namespace con {

bool is_blank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// ---- clocks ---------------------------------------------------------------

void RecordingClock::sleep_ms(int ms) {
  std::lock_guard<std::mutex> lock(mu_);
  sleeps_.push_back(ms);
  if (ms > 0) {
    slept_ms_ += ms;
  }
}

std::time_t RecordingClock::now() {
  std::lock_guard<std::mutex> lock(mu_);
  return time_ + static_cast<std::time_t>(slept_ms_ / 1000);
}

void RecordingClock::set_now(std::time_t t) {
  std::lock_guard<std::mutex> lock(mu_);
  time_ = t;
  slept_ms_ = 0;
}

std::vector<int> RecordingClock::sleeps() const {
  std::lock_guard<std::mutex> lock(mu_);
  return sleeps_;
}

long long RecordingClock::total_slept_ms() const {
  std::lock_guard<std::mutex> lock(mu_);
  long long total = 0;
  for (int ms : sleeps_) total += ms > 0 ? ms : 0;
  return total;
}

namespace {

class SystemClock : public Clock {
 public:
  void sleep_ms(int ms) override { platform::sleep_ms(ms); }
  std::time_t now() override { return std::time(nullptr); }
};

constexpr std::size_t kFlushAt = 64 * 1024;

// The press-a-key line of the platform pause.
constexpr const char* kPauseLine = "계속하려면 아무 키나 누르십시오 . . . ";

// A control byte other than the line end and the tab, which are all the
// programs' own texts hold: one that came from input (a typed name a
// listing repeats, a line of a piped file).
bool typed_control(char ch) {
  auto c = static_cast<unsigned char>(ch);
  return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7F;
}

// Text as a terminal must receive it: a typed control byte would act as a
// command there (ESC starts a sequence that retitles the window, or one
// left open swallows the text after it), so it is shown the way the
// terminal's own echo and `cat -v` show it: ^[ for ESC, ^G for BEL, ^?
// for DEL.  The programs keep the bytes as typed, and a pipe or a file
// gets them unchanged; this is only how a terminal shows them.  Either
// text itself, or `shown` holding the visible form.
std::string_view visible(std::string_view text, std::string& shown) {
  if (std::none_of(text.begin(), text.end(), typed_control)) return text;
  shown.clear();
  shown.reserve(text.size() + 16);
  for (char ch : text) {
    if (typed_control(ch)) {
      shown += '^';
      shown += static_cast<char>(static_cast<unsigned char>(ch) ^ 0x40);
    } else {
      shown += ch;
    }
  }
  return shown;
}

}  // namespace

// ---- the console's state --------------------------------------------------

struct Console::Impl {
  bool memory = false;
  bool terminal = false;  // effects act (process: stdout is a tty)
  bool in_tty = false;    // input is a terminal: raw keys, typed-ahead input
  int in_fd = platform::kStdin;
  int out_fd = platform::kStdout;
  Clock* clock = nullptr;
  std::unique_ptr<Clock> owned_clock;

  // Input: CP949 bytes read but not yet taken.  Lock order: in_mu, then
  // out_mu (a read flushes output before it waits).
  std::mutex in_mu;
  std::string in;
  std::size_t in_pos = 0;
  bool in_eof = false;
  bool skip_to_line_end = false;  // a discard met a line not yet all read
  bool after_cr = false;          // the last byte read was a CR: an LF next ends no line
  bool line_start = true;         // the byte before in[0] ended a line
  std::size_t seen = 0;           // bytes of in[] a read has looked at
  std::unique_ptr<enc::Utf8ToCp949> in_conv;
  std::unique_ptr<enc::Utf8ToCp949> key_conv;
  std::string keys;  // converted bytes of keys read raw, not yet taken
  std::atomic<bool> keys_held{false};

  // Output.
  std::mutex out_mu;
  std::string out;  // process: bytes for the terminal; memory: transcript
  std::unique_ptr<enc::Cp949ToUtf8> out_conv;
  bool cursor_hidden = false;
  bool colors_used = false;
  // Text written since the program last took input, and whether the last
  // text ended a line: what a console that closes at the end must let the
  // user read first.
  std::atomic<bool> unread_output{false};  // set under out_mu, cleared under in_mu
  bool at_line_start = true;

  // The in-memory screen of a terminal-like memory console, and where its
  // cursor stands.
  int row = 0;
  int col = 0;
  std::vector<std::string> grid;
  std::vector<std::vector<unsigned char>> grid_colors;
  int cur_color = kGray;

  std::mutex rand_mu;
  unsigned long rand_state = 1;

  // The other side speaks UTF-8: text is converted both ways.
  void convert_utf8() {
    out_conv = std::make_unique<enc::Cp949ToUtf8>(true);
    in_conv = std::make_unique<enc::Utf8ToCp949>();
    key_conv = std::make_unique<enc::Utf8ToCp949>();
  }

  // -- input --
  void one_line_end(std::string& got);
  bool fill();
  int next();
  int peek(std::size_t ahead = 0);
  void drop_rest_of_line();
  bool pause_key();

  // -- output (out_mu held) --
  void emit_text(std::string_view cp949);
  void flush_locked();
  void finish_output();
  void grid_put(std::string_view cp949);
  void ensure_row(int r);
};

// LF, CR LF and a lone CR each end one line: every line end becomes one
// LF, also when a CR LF is cut between two reads.
void Console::Impl::one_line_end(std::string& got) {
  std::size_t w = 0;
  for (char c : got) {
    if (after_cr && c == '\n') {
      after_cr = false;
      continue;
    }
    after_cr = c == '\r';
    got[w++] = after_cr ? '\n' : c;
  }
  got.resize(w);
}

bool Console::Impl::fill() {
  if (in_eof) return false;
  if (memory) {
    in_eof = true;
    return false;
  }
  // What was written must be seen before the program waits for an answer.
  // On a pipe or a file it waits only when the answer has not arrived yet:
  // a script's answers then cost no write per prompt.
  if (terminal || !platform::input_ready(in_fd)) {
    std::lock_guard<std::mutex> lock(out_mu);
    flush_locked();
  }
  char buf[8192];
  for (;;) {
    long n = platform::read_input(in_fd, buf, sizeof buf);
    std::string got;
    if (n <= 0) {
      in_eof = true;
      if (in_conv) got = in_conv->finish();
    } else {
      got = in_conv ? in_conv->feed(std::string_view(buf, n)) : std::string(buf, n);
    }
    one_line_end(got);
    if (!got.empty()) unread_output = false;
    if (skip_to_line_end) {
      std::size_t nl = got.find('\n');
      if (nl == std::string::npos) {
        got.clear();
      } else {
        got.erase(0, nl + 1);
        skip_to_line_end = false;
      }
    }
    if (in_pos > 0 && in_pos == in.size()) {
      line_start = in.back() == '\n';
      in.clear();
      in_pos = 0;
      seen = 0;
    }
    in += got;
    // The terminal echoed what was typed, Enter included: the cursor moved.
    if (terminal && in_tty && !platform::raw_keys_active() && !got.empty()) {
      std::lock_guard<std::mutex> lock(out_mu);
      platform::note_text(got);
    }
    if (!got.empty()) return true;
    if (in_eof) return false;
  }
}

int Console::Impl::peek(std::size_t ahead) {
  while (in_pos + ahead >= in.size()) {
    if (!fill()) return kEof;
  }
  seen = std::max(seen, in_pos + ahead + 1);
  return static_cast<unsigned char>(in[in_pos + ahead]);
}

int Console::Impl::next() {
  int c = peek();
  if (c != kEof) ++in_pos;
  return c;
}

void Console::Impl::drop_rest_of_line() {
  if (!memory && in_tty) {
    // A terminal delivers one line per read: what is buffered is the line
    // being read, and the rest of what was typed goes with tcflush.
    in.clear();
    in_pos = 0;
    seen = 0;
    line_start = true;
    return;
  }
  bool at_line_start = in_pos == 0 ? line_start : in[in_pos - 1] == '\n';
  // A line counts as read into the buffer once a read has looked at it.
  if (at_line_start && seen <= in_pos) return;
  std::size_t nl = in.find('\n', in_pos);
  if (nl != std::string::npos) {
    in_pos = nl + 1;
    return;
  }
  in.clear();
  in_pos = 0;
  seen = 0;
  line_start = true;
  // The rest of a line that has not all arrived is dropped as it comes.
  if (!in_eof) skip_to_line_end = true;
}

void Console::Impl::ensure_row(int r) {
  while (static_cast<int>(grid.size()) <= r) {
    grid.emplace_back();
    grid_colors.emplace_back();
  }
}

void Console::Impl::grid_put(std::string_view cp949) {
  for (char ch : cp949) {
    if (ch == '\n') {
      ++row;
      col = 0;
      continue;
    }
    if (ch == '\r') {
      col = 0;
      continue;
    }
    if (ch == '\t') {
      col = (col / 8 + 1) * 8;
      continue;
    }
    ensure_row(row);
    std::string& line = grid[row];
    auto& colors = grid_colors[row];
    if (static_cast<int>(line.size()) <= col) {
      line.resize(col + 1, ' ');
      colors.resize(col + 1, static_cast<unsigned char>(kGray));
    }
    line[col] = ch;
    colors[col] = static_cast<unsigned char>(cur_color);
    ++col;
  }
}

void Console::Impl::emit_text(std::string_view cp949) {
  // Every text a program writes passes here, and none of the console's own
  // control strings does: typed control bytes are made visible here, once,
  // for every program and every backend.
  std::string shown;
  if (terminal) cp949 = visible(cp949, shown);
  if (memory) {
    out.append(cp949);
    if (terminal) grid_put(cp949);
    return;
  }
  if (terminal) platform::note_text(cp949);
  if (!cp949.empty()) {
    unread_output = true;
    at_line_start = cp949.back() == '\n';
  }
  if (out_conv) {
    out += out_conv->feed(cp949);
  } else {
    out.append(cp949);
  }
  // A long stream of text with no wait in between must not pile up; a
  // cleared-and-redrawn screen is far smaller than this.
  if (out.size() >= kFlushAt) flush_locked();
}

void Console::Impl::flush_locked() {
  if (memory) return;
  if (cursor_hidden) {
    platform::show_cursor(out, true);
    cursor_hidden = false;
  }
  if (!platform::write_output(out_fd, out)) platform::output_gone();
  out.clear();
}

// ---- construction ---------------------------------------------------------

Console::Console(Clock* clock, std::unique_ptr<Clock> owned_clock)
    : impl_(std::make_unique<Impl>()) {
  impl_->owned_clock = std::move(owned_clock);
  impl_->clock = clock ? clock : impl_->owned_clock.get();
}

// What the program wrote reaches the screen and the terminal is left as it
// was found (out_mu held).
void Console::Impl::finish_output() {
  if (colors_used) platform::reset_color(out);
  flush_locked();
  if (in_tty) platform::raw_keys_off();
}

Console::~Console() {
  if (!impl_->memory) {
    std::lock_guard<std::mutex> lock(impl_->out_mu);
    impl_->finish_output();
  }
}

Console& Console::process() {
  static Console* console = [] {
    auto* c = new Console(nullptr, std::make_unique<SystemClock>());
    Impl& m = *c->impl_;
    m.terminal = platform::output_is_terminal();
    m.in_tty = platform::input_is_terminal();
    if (!platform::text_is_cp949()) m.convert_utf8();
    platform::start_process();
    // Whatever way the program ends normally, it ends as a destroyed
    // console would.  A console window that closes with the program stays
    // until a key is pressed, unless the program's last act was to read
    // (its own pause, a menu's leaving item) and nothing followed.  (atexit
    // fails only when its table is full, which a program's first handlers
    // never meet.)
    (void)std::atexit([] {
      Console& self = Console::process();
      Impl& m = *self.impl_;
      if (m.terminal && m.in_tty && m.unread_output &&
          platform::console_closes_at_end()) {
        if (!m.at_line_start) self.write("\n");
        // Keys pressed while the last screen was drawn must not close it.
        self.discard_input();
        self.platform_pause();
      }
      std::lock_guard<std::mutex> lock(m.out_mu);
      m.finish_output();
    });
    return c;
  }();
  return *console;
}

std::unique_ptr<Console> Console::over_descriptors(int in_fd, int out_fd, bool utf8,
                                                   Clock* clock) {
  std::unique_ptr<Clock> owned;
  if (clock == nullptr) owned = std::make_unique<RecordingClock>();
  std::unique_ptr<Console> c(new Console(clock, std::move(owned)));
  Impl& m = *c->impl_;
  m.in_fd = in_fd;
  m.out_fd = out_fd;
  if (utf8) m.convert_utf8();
  return c;
}

std::unique_ptr<Console> Console::memory(std::string input_cp949, Clock* clock,
                                         MemoryOptions options) {
  std::unique_ptr<Clock> owned;
  if (clock == nullptr) owned = std::make_unique<RecordingClock>();
  std::unique_ptr<Console> c(new Console(clock, std::move(owned)));
  Impl& m = *c->impl_;
  m.memory = true;
  m.terminal = options.terminal;
  m.in = std::move(input_cp949);
  m.one_line_end(m.in);
  return c;
}

// ---- writing --------------------------------------------------------------

void Console::write(std::string_view text) {
  std::lock_guard<std::mutex> lock(impl_->out_mu);
  impl_->emit_text(text);
}

void Console::line(std::string_view text) {
  std::lock_guard<std::mutex> lock(impl_->out_mu);
  impl_->emit_text(text);
  impl_->emit_text("\n");
}

void Console::vprint(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  char small[512];
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof small) {
    write(std::string_view(small, n));
    return;
  }
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  if (std::vsnprintf(big.data(), big.size(), format, args) != n) return;
  big.resize(n);
  write(big);
}

void Console::print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprint(format, args);
  va_end(args);
}

void Console::put_char(int c) {
  char ch = static_cast<char>(c);
  write(std::string_view(&ch, 1));
}

void Console::OUT() {
  std::lock_guard<std::mutex> lock(impl_->out_mu);
  // On a pipe or a file the text goes out when the program waits (for
  // input that has not arrived, or in a sleep) and at the end.
  if (impl_->terminal) impl_->flush_locked();
}

// ---- reading --------------------------------------------------------------

int Console::get_char() {
  std::lock_guard<std::mutex> lock(impl_->in_mu);
  return impl_->next();
}

int Console::peek_char() {
  std::lock_guard<std::mutex> lock(impl_->in_mu);
  return impl_->peek();
}

void Console::unget_char(int c) {
  if (c == kEof) return;
  std::lock_guard<std::mutex> lock(impl_->in_mu);
  Impl& m = *impl_;
  if (m.in_pos > 0) {
    m.in[--m.in_pos] = static_cast<char>(c);
  } else {
    m.in.insert(m.in.begin(), static_cast<char>(c));
  }
}

bool Console::input_ended() {
  std::lock_guard<std::mutex> lock(impl_->in_mu);
  Impl& m = *impl_;
  return m.in_eof && m.in_pos >= m.in.size();
}

bool Console::input_over() {
  std::lock_guard<std::mutex> lock(impl_->in_mu);
  Impl& m = *impl_;
  for (;;) {
    int c = m.peek();
    if (c == kEof) return true;
    if (!is_blank(c)) return false;
    m.next();
  }
}

bool Console::read_number(int& value) {
  std::lock_guard<std::mutex> lock(impl_->in_mu);
  Impl& m = *impl_;
  while (is_blank(m.peek())) m.next();
  std::size_t ahead = 0;
  int c = m.peek();
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    ahead = 1;
  }
  c = m.peek(ahead);
  if (c < '0' || c > '9') return false;  // sign and all stay unread
  m.in_pos += ahead;
  long long magnitude = 0;
  while ((c = m.peek()) >= '0' && c <= '9') {
    m.next();
    if (magnitude <= static_cast<long long>(INT_MAX) + 1) {
      magnitude = magnitude * 10 + (c - '0');
    }
  }
  long long v = negative ? -magnitude : magnitude;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  value = static_cast<int>(v);
  return true;
}

int Console::read_menu_choice() {
  int choice = -1;
  if (!read_number(choice)) {
    discard_input();
    return -1;
  }
  return choice;
}

int Console::get_checkRange(const RangePrompt& form, std::string_view what, int min,
                            int max) {
  int input = 0;
  print(form.format, std::string(what).c_str(), min, max);
  OUT();
  read_number(input);
  if (form.discard_after_read) discard_input();
  if (input < min || input > max) {
    if (form.refusal_as_line) {
      line(form.refusal);
    } else {
      write(form.refusal);
    }
    return form.refusal_value;
  }
  return input;
}

bool Console::ask_in_range(const RangePrompt& form, std::string_view what, int min,
                           int max, int& value) {
  value = get_checkRange(form, what, min, max);
  // What get_checkRange gives when no number came at all: a typed 0, or
  // the refusal when 0 lies outside the range.
  int unanswered = min <= 0 && 0 <= max ? 0 : form.refusal_value;
  return !(input_ended() && value == unanswered);
}

bool Console::ask_until_in_range(const RangePrompt& form, std::string_view what, int min,
                                 int max, int& value) {
  do {
    if (!ask_in_range(form, what, min, max, value)) return false;
  } while (value == form.refusal_value);
  return true;
}

bool Console::read_yes_no() {
  discard_input();
  int c = get_char();
  return c == 'Y' || c == 'y';
}

void Console::PAUSE() {
  OUT();
  discard_input();
  get_char();
}

bool Console::read_line(char* buf, std::size_t size) {
  if (size == 0) return false;
  std::lock_guard<std::mutex> lock(impl_->in_mu);
  std::size_t n = 0;
  while (n + 1 < size) {
    int c = impl_->next();
    if (c == kEof) break;
    buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buf[n] = '\0';
  return n > 0;
}

bool Console::read_line(std::string& out, std::size_t max_bytes) {
  std::lock_guard<std::mutex> lock(impl_->in_mu);
  out.clear();
  bool any = false;
  for (;;) {
    int c = impl_->next();
    if (c == kEof) break;
    any = true;
    if (c == '\n') break;
    if (out.size() < max_bytes) out.push_back(static_cast<char>(c));
  }
  return any;
}

bool Console::read_word(std::string& out, std::size_t max_bytes) {
  std::lock_guard<std::mutex> lock(impl_->in_mu);
  Impl& m = *impl_;
  out.clear();
  while (is_blank(m.peek())) m.next();
  if (m.peek() == kEof) return false;
  int c;
  while (out.size() < max_bytes && (c = m.peek()) != kEof && !is_blank(c)) {
    out.push_back(static_cast<char>(m.next()));
  }
  return true;
}

int Console::read_char_skip_blanks() {
  std::lock_guard<std::mutex> lock(impl_->in_mu);
  while (is_blank(impl_->peek())) impl_->next();
  return impl_->next();
}

void Console::discard_input() {
  std::lock_guard<std::mutex> lock(impl_->in_mu);
  impl_->drop_rest_of_line();
  if (!impl_->memory) {
    impl_->keys.clear();
    if (impl_->in_tty) platform::discard_typed_input();
  }
}

// ---- terminal -------------------------------------------------------------

bool Console::is_terminal() const { return impl_->terminal; }

void Console::clear_screen() {
  std::lock_guard<std::mutex> lock(impl_->out_mu);
  Impl& m = *impl_;
  if (!m.terminal) return;
  if (m.memory) {
    m.row = m.col = 0;
    m.grid.clear();
    m.grid_colors.clear();
    return;
  }
  // The redrawn screen goes out with the next flush; the cursor stays
  // hidden until then so the drawing does not flicker.
  if (!m.cursor_hidden) {
    platform::show_cursor(m.out, false);
    m.cursor_hidden = true;
  }
  platform::clear(m.out);
}

void Console::move_cursor(int x, int y) {
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  Impl& m = *impl_;
  if (!m.terminal) return;
  if (m.memory) {
    std::lock_guard<std::mutex> lock(m.out_mu);
    m.row = y;
    m.col = x;
    return;
  }
  // Placing the cursor may ask the terminal where it is, and read the
  // answer from the input.
  std::scoped_lock lock(m.in_mu, m.out_mu);
  platform::place_cursor(m.out, x, y);
}

void Console::set_color(int attribute) {
  std::lock_guard<std::mutex> lock(impl_->out_mu);
  Impl& m = *impl_;
  if (!m.terminal) return;
  m.cur_color = attribute;
  if (m.memory) return;
  if (platform::set_color(m.out, attribute)) m.colors_used = true;
}

void Console::set_window_size(int cols, int rows) {
  std::lock_guard<std::mutex> lock(impl_->out_mu);
  Impl& m = *impl_;
  // An in-memory screen has no window to resize.
  if (!m.terminal || m.memory) return;
  platform::set_window_size(m.out, cols, rows);
}

void Console::platform_pause() {
  write(kPauseLine);
  if (!impl_->in_tty) {
    {
      // The key must be one typed after the line appeared: the rest of a
      // line a read has already taken (its line end at least) belongs to
      // that read, as in the console's own runtime.
      std::lock_guard<std::mutex> lock(impl_->in_mu);
      impl_->drop_rest_of_line();
    }
    get_key();
  } else {
    std::lock_guard<std::mutex> lock(impl_->in_mu);
    impl_->pause_key();
  }
  write("\n");
  OUT();
  impl_->unread_output = false;
}

// The pause's key on a terminal (in_mu held): any key the system's own
// pause takes, those without a character included.  A key already read
// and not yet taken counts.
bool Console::Impl::pause_key() {
  // While a game holds the keys its display thread owns the screen.
  if (!keys_held) {
    std::lock_guard<std::mutex> out_lock(out_mu);
    flush_locked();
  }
  if (!keys.empty()) {
    keys.erase(0, 1);
    return true;
  }
  bool was_raw = platform::raw_keys_active();
  platform::raw_keys_on();
  bool got = platform::read_pause_key();
  if (!was_raw && !keys_held) platform::raw_keys_off();
  return got;
}

int Console::get_key() {
  Impl& m = *impl_;
  std::lock_guard<std::mutex> lock(m.in_mu);
  if (m.memory || !m.in_tty) return m.next();
  // While a game holds the keys its display thread owns the screen: a
  // flush from here could send out half of a redrawn board.
  if (!m.keys_held) {
    std::lock_guard<std::mutex> out_lock(m.out_mu);
    m.flush_locked();
  }
  // Keys bypass the line buffer, as a console's key read bypasses the
  // buffered standard input.
  bool was_raw = platform::raw_keys_active();
  platform::raw_keys_on();
  int key = kEof;
  while (m.keys.empty()) {
    char buf[64];
    long n = platform::read_key(buf, sizeof buf);
    if (n <= 0) break;
    std::string_view got(buf, static_cast<std::size_t>(n));
    m.keys += m.key_conv ? m.key_conv->feed(got) : std::string(got);
  }
  if (!m.keys.empty()) {
    key = static_cast<unsigned char>(m.keys[0]);
    m.keys.erase(0, 1);
    m.unread_output = false;
  }
  if (!was_raw && !m.keys_held) platform::raw_keys_off();
  return key;
}

void Console::begin_keys() {
  if (impl_->memory) return;
  OUT();
  impl_->keys_held = true;
  if (impl_->in_tty) platform::raw_keys_on();
}

void Console::end_keys() {
  if (impl_->memory) return;
  impl_->keys_held = false;
  if (impl_->in_tty) platform::raw_keys_off();
}

// ---- time and chance ------------------------------------------------------

void Console::sleep_ms(int ms) {
  {
    std::lock_guard<std::mutex> lock(impl_->out_mu);
    impl_->flush_locked();
  }
  impl_->clock->sleep_ms(ms);
}

std::time_t Console::now() { return impl_->clock->now(); }

std::tm Console::local_time(std::time_t t) { return platform::local_time(t); }

int Console::rand() {
  std::lock_guard<std::mutex> lock(impl_->rand_mu);
  impl_->rand_state = (impl_->rand_state * 214013UL + 2531011UL) & 0xFFFFFFFFUL;
  return static_cast<int>((impl_->rand_state >> 16) & 0x7FFF);
}

void Console::srand(unsigned seed) {
  std::lock_guard<std::mutex> lock(impl_->rand_mu);
  impl_->rand_state = seed;
}

// ---- in-memory consoles ---------------------------------------------------

std::string Console::output() const {
  std::lock_guard<std::mutex> lock(impl_->out_mu);
  return impl_->memory ? impl_->out : std::string();
}

void Console::clear_output() {
  std::lock_guard<std::mutex> lock(impl_->out_mu);
  if (impl_->memory) impl_->out.clear();
}

std::vector<std::string> Console::screen() const {
  std::lock_guard<std::mutex> lock(impl_->out_mu);
  std::vector<std::string> rows = impl_->grid;
  for (std::string& r : rows) {
    std::size_t end = r.find_last_not_of(' ');
    r.resize(end == std::string::npos ? 0 : end + 1);
  }
  return rows;
}

int Console::color_at(int col, int row) const {
  std::lock_guard<std::mutex> lock(impl_->out_mu);
  const Impl& m = *impl_;
  if (row < 0 || row >= static_cast<int>(m.grid_colors.size())) return kGray;
  const auto& colors = m.grid_colors[row];
  if (col < 0 || col >= static_cast<int>(colors.size())) return kGray;
  return colors[col];
}

int Console::cursor_x() const { return impl_->col; }
int Console::cursor_y() const { return impl_->row; }
Clock& Console::clock() { return *impl_->clock; }

// ---- files ----------------------------------------------------------------

unsigned long long physical_memory() { return platform::physical_memory(); }

Appended append_text_block(const char* path, std::string_view cp949) {
  return platform::append_block(path, to_user_encoding(cp949));
}

}  // namespace con
