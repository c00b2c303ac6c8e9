// The console's input helpers, discards, writes and in-memory screen, with
// scripted CP949 input.  Literals here are CP949, as in the programs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <climits>
#include <string>
#include <vector>

#include "console.h"
#include "pacing.h"
#include "platform.h"

namespace {

std::unique_ptr<con::Console> console_with(const std::string& input) {
  return con::Console::memory(input);
}

// What is left of the input after a step, read to the end.
std::string rest(con::Console& con) {
  std::string left;
  for (int ch; (ch = con.get_char()) != con::kEof;) left.push_back(static_cast<char>(ch));
  return left;
}

struct NumberCase {
  const char* input;
  bool ok;
  int value;  // the variable starts at 77
  const char* left;
};

TEST(ReadNumber, ReadsSignedNumbersAndLeavesWhatFollows) {
  const NumberCase cases[] = {
      {"42\n", true, 42, "\n"},
      {"  \t\n\n 7 8\n", true, 7, " 8\n"},
      {"-0\n", true, 0, "\n"},
      {"+5\n", true, 5, "\n"},
      {"-12abc\n", true, -12, "abc\n"},
      {"5abc", true, 5, "abc"},
      {"abc\n", false, 77, "abc\n"},
      {"  -x\n", false, 77, "-x\n"},
      {"+\n", false, 77, "+\n"},
      {"", false, 77, ""},
      {"   \n", false, 77, ""},
      {"2147483647\n", true, INT_MAX, "\n"},
      {"-2147483648\n", true, INT_MIN, "\n"},
      // Beyond 32 bits the number saturates; all its digits are taken.
      {"99999999999999999999 1\n", true, INT_MAX, " 1\n"},
      {"-99999999999\n", true, INT_MIN, "\n"},
      {"한글\n", false, 77, "한글\n"},
  };
  for (const NumberCase& tc : cases) {
    auto c = console_with(tc.input);
    int value = 77;
    EXPECT_EQ(c->read_number(value), tc.ok) << tc.input;
    EXPECT_EQ(value, tc.value) << tc.input;
    EXPECT_EQ(rest(*c), tc.left) << tc.input;
  }
}

TEST(ReadMenuChoice, NumberThenRestOfLineStaysForTheNextRead) {
  auto c = console_with("2 1234\n");
  EXPECT_EQ(c->read_menu_choice(), 2);
  int next = 0;
  ASSERT_TRUE(c->read_number(next));
  EXPECT_EQ(next, 1234);
}

TEST(ReadMenuChoice, WordOfLettersGivesMinusOneAndIsDiscarded) {
  auto c = console_with("abc def\n3\n");
  EXPECT_EQ(c->read_menu_choice(), -1);
  EXPECT_EQ(c->read_menu_choice(), 3);
  EXPECT_EQ(c->read_menu_choice(), -1);  // end of input
  EXPECT_TRUE(c->input_ended());
}

constexpr con::RangePrompt kMeetroom{"> %s(%d-%d) : ", "@ 유효한 번호가 아닙니다!", true,
                                     0, false};
constexpr con::RangePrompt kRentcar{"==> %s(%d-%d) : ", "# 유효 번호가 아닙니다.", true,
                                    -1, false};
constexpr con::RangePrompt kMatrix{"> %s(%d-%d) : ", "@ 유효한 숫자가 아닙니다!\n", false,
                                   -1, true};

struct RangeCase {
  const con::RangePrompt* form;
  const char* input;
  int min, max;
  int result;
  const char* shown;  // after the prompt
  const char* left;
};

TEST(GetCheckRange, PromptsChecksAndRefusesInEachForm) {
  const RangeCase cases[] = {
      {&kMeetroom, "3\n", 1, 5, 3, "", "\n"},
      {&kMeetroom, "9\n", 1, 5, 0, "@ 유효한 번호가 아닙니다!\n", "\n"},
      {&kMeetroom, "abc\n", 1, 5, 0, "@ 유효한 번호가 아닙니다!\n", "abc\n"},
      // Letters count as a typed 0, which a range from 0 accepts silently.
      {&kMeetroom, "abc\n", 0, 5, 0, "", "abc\n"},
      {&kRentcar, "abc\n", 1, 6, -1, "# 유효 번호가 아닙니다.\n", "abc\n"},
      {&kRentcar, "-0\n", 0, 6, 0, "", "\n"},
      {&kRentcar, "+5\n", 1, 6, 5, "", "\n"},
      {&kRentcar, "5abc\n", 1, 6, 5, "", "abc\n"},
      {&kMatrix, "7abc\nnext\n", 1, 8, 7, "", "next\n"},
      {&kMatrix, "21 5\nnext\n", 5, 20, -1, "@ 유효한 숫자가 아닙니다!\n", "next\n"},
      {&kMatrix, "xyz\nnext\n", 5, 20, -1, "@ 유효한 숫자가 아닙니다!\n", "next\n"},
  };
  for (const RangeCase& tc : cases) {
    auto c = console_with(tc.input);
    int got = c->get_checkRange(*tc.form, "번호", tc.min, tc.max);
    EXPECT_EQ(got, tc.result) << tc.input;
    char prompt[64];
    ASSERT_GT(
        std::snprintf(prompt, sizeof prompt, tc.form->format, "번호", tc.min, tc.max), 0);
    EXPECT_EQ(c->output(), std::string(prompt) + tc.shown) << tc.input;
    EXPECT_EQ(rest(*c), tc.left) << tc.input;
  }
}

TEST(GetCheckRange, PromptShowsWhatAndBounds) {
  auto c = console_with("5\n");
  c->get_checkRange(kMatrix, "NxN 행렬의 N", 5, 20);
  EXPECT_EQ(c->output(), "> NxN 행렬의 N(5-20) : ");
}

// A prompt that must not take the end of input for an answer.
TEST(AskInRange, TheEndOfInputIsNoAnswer) {
  struct Case {
    const con::RangePrompt* form;
    const char* input;
    int min, max;
    bool answered;
    int value;
  };
  const Case cases[] = {
      {&kRentcar, "4\n", 1, 6, true, 4},
      {&kRentcar, "9\nmore\n", 1, 6, true, -1},  // refused, but input goes on
      {&kRentcar, "", 1, 6, false, -1},
      {&kRentcar, "9", 1, 6, false, -1},    // refused, and the input ends
      {&kMeetroom, "", 0, 9999, false, 0},  // 0 in range, nothing typed
      {&kMeetroom, "7", 0, 9999, true, 7},  // a last line without its end
  };
  for (const Case& tc : cases) {
    auto c = console_with(tc.input);
    int value = 99;
    EXPECT_EQ(c->ask_in_range(*tc.form, "번호", tc.min, tc.max, value), tc.answered)
        << tc.input;
    EXPECT_EQ(value, tc.value) << tc.input;
  }
}

TEST(AskInRange, AsksAgainUntilInRangeOrTheInputEnds) {
  auto c = console_with("0\nabc\n21\n6\nnext\n");
  int value = 0;
  EXPECT_TRUE(c->ask_until_in_range(kMatrix, "N", 5, 20, value));
  EXPECT_EQ(value, 6);
  EXPECT_EQ(c->output(),
            "> N(5-20) : @ 유효한 숫자가 아닙니다!\n"
            "> N(5-20) : @ 유효한 숫자가 아닙니다!\n"
            "> N(5-20) : @ 유효한 숫자가 아닙니다!\n"
            "> N(5-20) : ");
  EXPECT_EQ(rest(*c), "next\n");
  auto d = console_with("abc\n");
  EXPECT_FALSE(d->ask_until_in_range(kMatrix, "N", 5, 20, value));
  EXPECT_EQ(value, -1);
}

TEST(InputOver, SkipsBlanksAndLineEndsOnly) {
  auto c = console_with(" \n\t\r\n 3\n");
  EXPECT_FALSE(c->input_over());
  EXPECT_EQ(rest(*c), "3\n");
  auto d = console_with(" \n\t\n");
  EXPECT_TRUE(d->input_over());
  EXPECT_TRUE(d->input_ended());
}

struct YesNoCase {
  const char* input;
  bool yes;
  const char* left;
};

TEST(ReadYesNo, FirstByteOfTheNextLineDecides) {
  // Each answer follows "3" read by a number prompt; the discard drops
  // the rest of that line.
  const YesNoCase cases[] = {
      {"\nyes\n", true, "es\n"},  {"\nY\n", true, "\n"}, {"\nn\n", false, "\n"},
      {"\n y\n", false, "y\n"},   {"\n\n", false, ""},   {"\n", false, ""},
      {" junk\ny\n", true, "\n"},
  };
  for (const YesNoCase& tc : cases) {
    auto c = console_with(std::string("3") + tc.input);
    int n;
    c->read_number(n);
    EXPECT_EQ(c->read_yes_no(), tc.yes) << tc.input;
    EXPECT_EQ(rest(*c), tc.left) << tc.input;
  }
}

TEST(Pause, DropsTypedAheadAndWaitsForTheNextLine) {
  auto c = console_with("5 typed ahead\nanything\nlast\n");
  int n;
  c->read_number(n);
  c->PAUSE();
  EXPECT_EQ(c->output(), "");
  EXPECT_EQ(rest(*c), "nything\nlast\n");
}

TEST(Discard, DropsOnlyTheRestOfTheCurrentLine) {
  auto c = console_with("12 34\n56\n");
  int n;
  c->read_number(n);
  c->discard_input();
  EXPECT_EQ(rest(*c), "56\n");

  // At the start of a line there is nothing typed ahead to drop.
  auto d = console_with("first\nsecond\n");
  std::string line;
  d->read_line(line, 100);
  d->discard_input();
  EXPECT_EQ(rest(*d), "second\n");

  // At end of input it returns at once.
  auto e = console_with("");
  e->discard_input();
  EXPECT_EQ(e->get_char(), con::kEof);
  EXPECT_TRUE(e->input_ended());
}

TEST(LineEnds, LfCrLfAndALoneCrEachEndOneLine) {
  struct Case {
    const char* input;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\nb\n", {"a", "b"}},         {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},         {"a\r\r\nb", {"a", "", "b"}},
      {"\r\n\r\nx\n", {"", "", "x"}},
  };
  for (const Case& tc : cases) {
    auto c = console_with(tc.input);
    std::vector<std::string> lines;
    for (std::string line; c->read_line(line, 100);) lines.push_back(line);
    EXPECT_EQ(lines, tc.lines) << tc.input;
  }
  // A number and a yes/no answer typed with CR LF, as a Windows editor
  // saves them.
  auto c = console_with("12\r\ny\r\n");
  int n = 0;
  ASSERT_TRUE(c->read_number(n));
  EXPECT_EQ(n, 12);
  EXPECT_TRUE(c->read_yes_no());
  EXPECT_EQ(rest(*c), "\n");
}

#ifdef _WIN32
int make_pipe(int fds[2]) { return _pipe(fds, 4096, _O_BINARY); }
constexpr const char* kNowhere = "NUL";
#else
int make_pipe(int fds[2]) { return pipe(fds); }
constexpr const char* kNowhere = "/dev/null";
#endif

TEST(LineEnds, CrLfCutBetweenTwoReadsIsOneLineEnd) {
  int fds[2];
  ASSERT_EQ(make_pipe(fds), 0);
  int nowhere = open(kNowhere, O_WRONLY);
  auto c = con::Console::over_descriptors(fds[0], nowhere, false);
  ASSERT_EQ(write(fds[1], "x\r", 2), 2);
  std::string line;
  ASSERT_TRUE(c->read_line(line, 100));  // the CR ended it; no wait for more
  EXPECT_EQ(line, "x");
  ASSERT_EQ(write(fds[1], "\ny\n", 3), 3);
  close(fds[1]);
  ASSERT_TRUE(c->read_line(line, 100));
  EXPECT_EQ(line, "y");
  EXPECT_FALSE(c->read_line(line, 100));
  c.reset();
  close(fds[0]);
  close(nowhere);
}

TEST(PlatformPause, OnAPipeTakesAKeyTheProgramHasNotLookedAt) {
  // The line end after the number belongs to the number's read.
  auto c = console_with("4\nx\nrest\n");
  int n = 0;
  c->read_number(n);
  c->platform_pause();
  EXPECT_EQ(rest(*c), "\nrest\n");
  // After a whole line was read there is nothing of it left to drop.
  auto d = console_with("line\nkey\n");
  std::string line;
  d->read_line(line, 100);
  d->platform_pause();
  EXPECT_EQ(rest(*d), "ey\n");
}

TEST(ReadLine, FgetsFormKeepsTheLineEndAndNeverPassesTheBuffer) {
  auto c = console_with("abc\n0123456789ABCDEF\n\nlast");
  char buf[8];
  ASSERT_TRUE(c->read_line(buf, sizeof buf));
  EXPECT_STREQ(buf, "abc\n");
  ASSERT_TRUE(c->read_line(buf, sizeof buf));
  EXPECT_STREQ(buf, "0123456");  // seven bytes and the terminator
  ASSERT_TRUE(c->read_line(buf, sizeof buf));
  EXPECT_STREQ(buf, "789ABCD");
  ASSERT_TRUE(c->read_line(buf, sizeof buf));
  EXPECT_STREQ(buf, "EF\n");
  ASSERT_TRUE(c->read_line(buf, sizeof buf));
  EXPECT_STREQ(buf, "\n");
  ASSERT_TRUE(c->read_line(buf, sizeof buf));
  EXPECT_STREQ(buf, "last");
  EXPECT_FALSE(c->read_line(buf, sizeof buf));
  EXPECT_STREQ(buf, "");
}

TEST(ReadLine, WholeLineFormCutsAtTheLimitAndDropsTheRest) {
  std::string big(100 * 1024, 'x');
  auto c = console_with("한글 a b\n" + big + "\nnext\n\n");
  std::string line;
  ASSERT_TRUE(c->read_line(line, 99));
  EXPECT_EQ(line, "한글 a b");
  ASSERT_TRUE(c->read_line(line, 99));
  EXPECT_EQ(line, std::string(99, 'x'));
  ASSERT_TRUE(c->read_line(line, 99));
  EXPECT_EQ(line, "next");
  ASSERT_TRUE(c->read_line(line, 99));
  EXPECT_EQ(line, "");
  EXPECT_FALSE(c->read_line(line, 99));
}

TEST(ReadWord, SkipsBlanksAndLeavesTheRestOfALongWord) {
  auto c = console_with("  \n alpha beta\nverylongword\n");
  std::string w;
  ASSERT_TRUE(c->read_word(w, 20));
  EXPECT_EQ(w, "alpha");
  ASSERT_TRUE(c->read_word(w, 20));
  EXPECT_EQ(w, "beta");
  ASSERT_TRUE(c->read_word(w, 4));
  EXPECT_EQ(w, "very");
  ASSERT_TRUE(c->read_word(w, 20));
  EXPECT_EQ(w, "longword");
  EXPECT_FALSE(c->read_word(w, 20));
}

TEST(ReadChar, SkipBlanksFormAndPlainForm) {
  auto c = console_with(" \n\t yn\n");
  EXPECT_EQ(c->read_char_skip_blanks(), 'y');
  EXPECT_EQ(c->get_char(), 'n');
  EXPECT_EQ(c->get_char(), '\n');
  EXPECT_EQ(c->read_char_skip_blanks(), con::kEof);
  EXPECT_EQ(c->get_key(), con::kEof);
}

TEST(Write, LineAddsOneLineEndPlainAddsNothingFormatCountsBytes) {
  auto c = console_with("");
  c->line("\n[ 로그인 ]\n");
  c->write("> 비밀번호 : ");
  c->print("|%10s|%-6s|%3d|", "가나", "다", -5);
  c->put_char('!');
  EXPECT_EQ(c->output(), "\n[ 로그인 ]\n\n> 비밀번호 : |      가나|다    | -5|!");
}

TEST(Screen, ClearCursorAndColourActOnATerminalOnly) {
  auto t = con::Console::memory("", nullptr, {.terminal = true});
  t->write("old text\nmore");
  t->clear_screen();
  t->set_color(con::kBrightGreen);
  t->write("Sys:");
  t->move_cursor(10, 3);
  t->set_color(con::kYellow);
  t->write("소:");
  t->move_cursor(2, 40);  // the buffer grows downward
  t->write("@");
  auto rows = t->screen();
  ASSERT_EQ(rows.size(), 41u);
  EXPECT_EQ(rows[0], "Sys:");
  EXPECT_EQ(rows[3], "          소:");
  EXPECT_EQ(rows[40], "  @");
  EXPECT_EQ(t->color_at(0, 0), con::kBrightGreen);
  EXPECT_EQ(t->color_at(10, 3), con::kYellow);
  EXPECT_EQ(t->cursor_x(), 3);
  EXPECT_EQ(t->cursor_y(), 40);

  // Not a terminal: the same calls add nothing to the text.
  auto p = console_with("");
  p->write("a");
  p->clear_screen();
  p->move_cursor(5, 5);
  p->set_color(con::kYellow);
  p->write("b");
  EXPECT_FALSE(p->is_terminal());
  EXPECT_EQ(p->output(), "ab");
  EXPECT_TRUE(p->screen().empty());
}

TEST(Screen, TypedControlBytesAreShownOnATerminalAndKeptElsewhere) {
  // A name typed with the sequence that retitles a terminal's window, then
  // written back whole, and cut to nine bytes (where it would stay open
  // and swallow what follows), with the programs' own line end and tab.
  const std::string typed = "\x1b]2;PWNED\x07";
  auto t = con::Console::memory(typed + "\n", nullptr, {.terminal = true});
  std::string name;
  ASSERT_TRUE(t->read_line(name, 100));
  EXPECT_EQ(name, typed);  // what the program keeps is what was typed
  t->print("이름 : %s\n\t%s|", name.c_str(), name.substr(0, 9).c_str());
  t->write(std::string("\x7f\r\b\0", 4));
  EXPECT_EQ(t->output(), std::string("이름 : ^[]2;PWNED^G\n\t^[]2;PWNED|^?^M^H^@"));
  EXPECT_EQ(t->screen()[0], "이름 : ^[]2;PWNED^G");

  // On a pipe or a file every byte goes out as written.
  auto p = console_with(typed + "\n");
  ASSERT_TRUE(p->read_line(name, 100));
  p->print("이름 : %s\n", name.c_str());
  EXPECT_EQ(p->output(), "이름 : " + typed + "\n");
}

TEST(Clock, SleepsAreRecordedNotSlept) {
  con::RecordingClock clock(1000);
  auto c = con::Console::memory("", &clock);
  c->sleep_ms(30);
  c->sleep_ms(2000);
  EXPECT_EQ(clock.sleeps(), (std::vector<int>{30, 2000}));
  EXPECT_EQ(c->now(), 1002);
}

// Every backend's waits end at these deadlines (times in any one unit).
TEST(Clock, PacedDeadlines) {
  struct Case {
    const char* what;
    long long now, last, length, deadline;
  };
  const Case cases[] = {
      {"the first wait", 5000, 0, 30, 5030},
      {"right after the last: from its deadline", 1010, 1000, 30, 1030},
      {"drawing took less than the wait: still from the deadline", 1029, 1000, 30, 1030},
      {"started a whole wait late: from now", 1030, 1000, 30, 1060},
      {"clock stepped back an hour: the wait, from now", 1000, 3601000, 30, 1030},
      {"clock stepped back a little: no longer than the wait", 990, 1000, 30, 1020},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(con::pacing::next_deadline(c.now, c.last, c.length), c.deadline) << c.what;
  }
}

#ifndef _WIN32
// A run of sleeps is paced against deadlines on the monotonic clock: it
// never ends before the sum of its lengths, however the system's sleep is
// woken (the time left is slept again).
TEST(Clock, PosixSleepsNeverEndEarly) {
  auto now_ms = [] {
    struct timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 +
           static_cast<double>(ts.tv_nsec) / 1e6;
  };
  double start = now_ms();
  for (int ms : {1, 20, 20, 20, 39}) con::platform::sleep_ms(ms);
  EXPECT_GE(now_ms() - start, 100.0);
}
#endif

TEST(Random, SeededWithOneUntilSrandAndRepeatable) {
  auto a = console_with("");
  auto b = console_with("");
  std::vector<int> first, again;
  for (int i = 0; i < 50; ++i) first.push_back(a->rand());
  b->srand(1);
  for (int i = 0; i < 50; ++i) again.push_back(b->rand());
  EXPECT_EQ(first, again);
  for (int v : first) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 32767);
  }
  b->srand(7);
  int x = b->rand();
  b->srand(7);
  EXPECT_EQ(b->rand(), x);
  EXPECT_NE(std::vector<int>(first.begin(), first.begin() + 5),
            std::vector<int>({x, b->rand(), b->rand(), b->rand(), b->rand()}));
}

}  // namespace
