// Fuzzes the console's input reader: every read helper, over the same bytes
// given twice, once whole to an in-memory console and once to a console
// that reads a pipe-like descriptor in arbitrary pieces, as a program on a
// pipe gets them.  Both must agree on every result; every read stays inside
// its buffer; and a loop over a helper that a program loops on (menu,
// yes/no, the discarding range prompt, line and word reads, PAUSE) reaches
// the end of input in at most one pass per byte.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
  }
}

// The input of the pipe console is a packet socket: every packet the
// writer sends arrives as one read, so the pieces are exactly the chosen
// ones.  One writer thread serves every run (a thread per run would grow
// the sanitizer's books without end).
class Writer {
 public:
  Writer() : thread_([this] { serve(); }) {}

  // Sends BYTES in PIECES to FD, then ends the stream, while the caller
  // reads the other end.
  void start(int fd, const std::string& bytes, const std::vector<std::size_t>& pieces) {
    std::lock_guard<std::mutex> lock(mu_);
    fd_ = fd;
    bytes_ = bytes;
    pieces_ = pieces;
    busy_ = true;
    cv_.notify_all();
  }

  void wait() {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait(lock, [this] { return !busy_; });
  }

 private:
  void serve() {
    for (;;) {
      std::unique_lock<std::mutex> lock(mu_);
      cv_.wait(lock, [this] { return busy_; });
      std::size_t pos = 0;
      std::size_t k = 0;
      while (pos < bytes_.size()) {
        std::size_t n = pieces_.empty() ? bytes_.size() : pieces_[k++ % pieces_.size()];
        n = std::min(n, bytes_.size() - pos);
        if (send(fd_, bytes_.data() + pos, n, MSG_NOSIGNAL) < 0) break;
        pos += n;
      }
      shutdown(fd_, SHUT_WR);
      busy_ = false;
      cv_.notify_all();
    }
  }

  std::mutex mu_;
  std::condition_variable cv_;
  bool busy_ = false;
  int fd_ = -1;
  std::string bytes_;
  std::vector<std::size_t> pieces_;
  std::thread thread_;
};

struct Feeder {
  int fds[2] = {-1, -1};
  Writer& writer;

  Feeder(Writer& w, const std::string& bytes, const std::vector<std::size_t>& pieces)
      : writer(w) {
    check(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) == 0, "socketpair");
    writer.start(fds[1], bytes, pieces);
  }

  ~Feeder() {
    // The reader may stop early: closing its end lets a blocked writer go.
    close(fds[0]);
    writer.wait();
    close(fds[1]);
  }
};

// What the consoles write (prompts) is of no interest here.
int g_null = -1;

const con::RangePrompt kKeepForm{"> %s(%d-%d) : ", "@ no", true, -1, false};
const con::RangePrompt kDiscardForm{"> %s(%d-%d) : ", "@ no\n", false, -1, true};

bool is_blank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One step a program could take; its visible result as text, so the two
// consoles can be compared.
std::string step(con::Console& con, int op, int a, int b) {
  char note[64];
  switch (op) {
    case 0: return "c" + std::to_string(con.get_char());
    case 1: return "p" + std::to_string(con.peek_char());
    case 2: {
      int v = a;
      bool ok = con.read_number(v);
      check(ok || v == a, "a failed read_number changed its variable");
      std::snprintf(note, sizeof note, "n%d:%d", ok, v);
      return note;
    }
    case 3: return "m" + std::to_string(con.read_menu_choice());
    case 4:
    case 5: {
      int lo = std::min(a, b), hi = std::max(a, b);
      int v = con.get_checkRange(op == 4 ? kKeepForm : kDiscardForm, "x", lo, hi);
      check(v == -1 || (v >= lo && v <= hi), "range prompt result out of range");
      return "r" + std::to_string(v);
    }
    case 6: return con.read_yes_no() ? "y" : "N";
    case 7: con.PAUSE(); return "P";
    case 8: {
      std::size_t size = 1 + static_cast<unsigned>(a) % 64;
      // Exactly the buffer's size, so a byte beyond it is caught.
      std::unique_ptr<char[]> buf(new char[size]);
      std::memset(buf.get(), 'Z', size);
      bool ok = con.read_line(buf.get(), size);
      check(std::memchr(buf.get(), '\0', size) != nullptr,
            "read_line left its buffer unterminated");
      check(ok || buf[0] == '\0', "read_line at end of input stored bytes");
      const char* nl = static_cast<const char*>(std::memchr(buf.get(), '\n', size));
      check(nl == nullptr || (nl + 1 < buf.get() + size && nl[1] == '\0'),
            "read_line went past a line end");
      return "l" + std::to_string(ok) + std::string(buf.get(), size);
    }
    case 9: {
      std::size_t max = static_cast<unsigned>(a) % 65;
      std::string s = "junk";
      bool ok = con.read_line(s, max);
      check(s.size() <= max, "read_line kept more than its limit");
      check(s.find('\n') == std::string::npos, "read_line kept a line end");
      check(ok || s.empty(), "read_line at end of input kept bytes");
      return "L" + std::to_string(ok) + s;
    }
    case 10: {
      std::size_t max = 1 + static_cast<unsigned>(a) % 32;
      std::string s = "junk";
      bool ok = con.read_word(s, max);
      check(s.size() <= max, "read_word kept more than its limit");
      check(ok == !s.empty(), "read_word result disagrees with the word");
      for (char ch : s)
        check(!is_blank(static_cast<unsigned char>(ch)), "read_word kept a blank");
      return "w" + std::to_string(ok) + s;
    }
    case 11: {
      int ch = con.read_char_skip_blanks();
      check(!is_blank(ch), "read_char_skip_blanks returned a blank");
      return "s" + std::to_string(ch);
    }
    default: con.discard_input(); return "d";
  }
}

// Helpers a program loops on until input ends: each pass must consume.
constexpr int kLoopOps[] = {3, 5, 6, 7, 8, 9, 10, 11, 0};

// The steps, then passes of the loop helper: as many as `passes` says, or,
// when it is 0, at least one and on until the input has ended (counting
// them into `passes`).  One more pass follows, which meets the end of
// input: a pipe learns of its end only by reading.
std::vector<std::string> run(con::Console& con, const std::vector<int>& ops, int loop_op,
                             std::size_t& passes, std::size_t input_size) {
  std::vector<std::string> seen;
  for (std::size_t i = 0; i + 2 < ops.size(); i += 3) {
    seen.push_back(step(con, ops[i], ops[i + 1], ops[i + 2]));
  }
  if (passes == 0) {
    // Each pass consumes at least a byte or meets the end.
    do {
      check(++passes <= input_size + 1, "a read loop spins without consuming input");
      seen.push_back(step(con, loop_op, 7, 3));
    } while (!con.input_ended());
  } else {
    for (std::size_t i = 0; i < passes; ++i) seen.push_back(step(con, loop_op, 7, 3));
  }
  seen.push_back(step(con, loop_op, 7, 3));
  check(con.input_ended(), "the input did not end where it should");
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::signal(SIGPIPE, SIG_IGN);
  g_null = open("/dev/null", O_WRONLY);
  check(g_null >= 0, "open /dev/null");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider fdp(data, size);
  bool utf8 = fdp.ConsumeBool();
  int loop_op = kLoopOps[fdp.ConsumeIntegralInRange<int>(0, std::size(kLoopOps) - 1)];
  std::vector<int> ops;
  int count = fdp.ConsumeIntegralInRange<int>(0, 24);
  for (int i = 0; i < count; ++i) {
    ops.push_back(fdp.ConsumeIntegralInRange<int>(0, 12));
    ops.push_back(fdp.ConsumeIntegralInRange<int>(-3, 40));
    ops.push_back(fdp.ConsumeIntegralInRange<int>(-3, 40));
  }
  std::vector<std::size_t> pieces;
  int piece_count = fdp.ConsumeIntegralInRange<int>(0, 8);
  for (int i = 0; i < piece_count; ++i) {
    pieces.push_back(fdp.ConsumeIntegralInRange<std::size_t>(1, 64));
  }
  std::string input = fdp.ConsumeRemainingBytesAsString();

  // What the program sees is CP949; on a UTF-8 locale the console converts
  // the typed bytes first.
  std::string cp949 = utf8 ? con::enc::to_cp949(input) : input;
  auto memory = con::Console::memory(cp949);
  std::size_t passes = 0;
  std::vector<std::string> expected = run(*memory, ops, loop_op, passes, cp949.size());

  std::vector<std::string> got;
  {
    static Writer* writer = new Writer;  // lives as long as the process
    Feeder feeder(*writer, input, pieces);
    auto piped = con::Console::over_descriptors(feeder.fds[0], g_null, utf8);
    got = run(*piped, ops, loop_op, passes, input.size());
  }
  if (got != expected) {
    std::size_t i = 0;
    while (i < got.size() && i < expected.size() && got[i] == expected[i]) ++i;
    std::fprintf(stderr, "step %zu: pipe gave %s, whole input gave %s\n", i,
                 i < got.size() ? got[i].c_str() : "(nothing)",
                 i < expected.size() ? expected[i].c_str() : "(nothing)");
    check(false, "reading in pieces differs from reading the whole input");
  }
  return 0;
}
