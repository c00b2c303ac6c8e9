/*
 * Tests the slot machine from its scoring formula up to whole threaded games. The early cases set
 * Slotline fields directly and call one function at a time, while the press tests feed keys to
 * take_key and compare the board before and after. Random digits are predicted by a second memory
 * console that yields the same sequence, so both must be drawn from in step. The last group goes
 * through run with scripted input, and checks the final state, the output and the input left over.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "console.h"
#include "slotline.h"

namespace slotline {
namespace {

using Grid = std::array<std::array<int, kCols>, kRows>;

// What the screen shows, digit by digit.
Grid shown(const Slotline& g) {
  // Reading through shown_digit applies the row views and the stopped columns, so comparisons hold
  // for what is visible, however the digits are stored.
  Grid grid{};
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) grid[r][c] = shown_digit(g, r, c);
  return grid;
}

// A pay line of five digits with the first `stops` of them stopped; every
// other cell holds 7 so that reading the wrong one shows.
void set_pay_line(Slotline& g, std::array<int, kCols> d, int stops) {
  for (auto& row : g.slot_digits) row.fill(7);
  for (auto& row : g.stopped_digits) row.fill(7);
  g.stop_count = stops;
  // The pay row is pointed at storage row 8, not its own, so a score that skips row_view reads 7s.
  // Scrolling digits are packed from index 0: with two stops, column 2 comes from
  // slot_digits[8][0].
  g.row_view[kPayRow] = RowView{8, 0};
  for (int c = 0; c < kCols; ++c) {
    if (c < stops)
      g.stopped_digits[kPayRow][c] = d[c];
    else
      g.slot_digits[8][c - stops] = d[c];
  }
}

TEST(SlotlineScore, PayLineExamples) {
  struct Case {
    std::array<int, kCols> digits;
    int score;
  };
  // A score is the digit sum plus a bonus for each digit equal to its left neighbour, growing with
  // the run: 1 2 4 4 4 gives 15 + 4 + 16 = 35, while 4 4 1 4 4 gives 17 + 4 + 4 = 25.
  const Case cases[] = {
      {{1, 2, 3, 4, 4}, 18},
      {{1, 2, 4, 4, 4}, 35},
      {{4, 4, 1, 4, 4}, 25},  // the run breaks and starts again
      {{1, 1, 1, 1, 1}, 9},
      {{9, 9, 9, 9, 9}, 43053417},  // 45 + 9 + 81 + 6561 + 43046721
      {{5, 5, 3, 3, 3}, 36},
      {{1, 2, 3, 4, 5}, 15},
      {{0, 0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    // The same digits must score the same whether they come from the scrolling array, the stopped
    // array or both.
    for (int stops : {0, 2, 5}) {
      Slotline g;
      set_pay_line(g, c.digits, stops);
      EXPECT_EQ(line_score(g), c.score)
          << c.digits[0] << c.digits[1] << c.digits[2] << c.digits[3] << c.digits[4]
          << " with " << stops << " stopped";
    }
  }
}

TEST(SlotlineScore, PairBonusIsThePowerOfTwoPowers) {
  struct Case {
    int a, n, bonus;
  };
  // For n of at least 1 the bonus is a to the power 2^(n-1), so 2 with n = 4 gives 2^8 = 256. With
  // n = 0 there is no pair and the bonus is 0.
  const Case cases[] = {
      {7, 0, 0},   {7, 1, 7},        {3, 2, 9}, {3, 3, 81},
      {2, 4, 256}, {9, 4, 43046721}, {0, 3, 0}, {1, 4, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pair_bonus(c.a, c.n), c.bonus) << c.a << " run " << c.n;
}

TEST(SlotlineLevels, ChancesAndPause) {
  // Both tables fall linearly: chances are 15 - level and pauses are 750 - 100 * level, so level 3
  // gives 12 chances and 450 ms.
  const int chances[] = {14, 13, 12, 11, 10, 9, 8};
  const int pauses[] = {650, 550, 450, 350, 250, 150, 50};
  for (int level = 1; level <= 7; ++level) {
    EXPECT_EQ(chances_for(level), chances[level - 1]) << level;
    EXPECT_EQ(pause_ms(level), pauses[level - 1]) << level;
  }
}

TEST(SlotlineBoard, NewLineDrawsFromTheGeneratorRowByRow) {
  auto con = con::Console::memory("");
  auto same = con::Console::memory("");
  Slotline g;
  // A moved view is planted here so that the test fails if new_line refills the digits without
  // resetting the views.
  g.row_view[3] = RowView{9, 2};
  new_line(g, *con);
  for (int r = 0; r < kRows; ++r) {
    EXPECT_EQ(g.row_view[r].row, r);
    EXPECT_EQ(g.row_view[r].start, 0);
    for (int c = 0; c < kCols; ++c)
      EXPECT_EQ(g.slot_digits[r][c], same->rand() % 10) << r << "," << c;
  }
}

// Every key pressed through a game: five stops and a sixth press per line.
TEST(SlotlinePresses, LinesOfSixPresses) {
  auto con = con::Console::memory("");
  auto generator = con::Console::memory("");  // the same sequence, to compare
  // Each call stands for one draw by the game. A draw too many or too few on either side shifts
  // every later comparison.
  auto next_random = [&] { return generator->rand() % 10; };
  Slotline g;
  g.level = 3;
  g.chances = chances_for(3);
  new_line(g, *con);
  // Skips the 55 draws that new_line has just used for its 11 rows of 5.
  for (int i = 0; i < kRows * kCols; ++i) next_random();

  auto play_stops = [&](int line) {
    for (int s = 0; s < kCols; ++s) {
      // Moves the views off their starting order, so a stop that confused storage rows with shown
      // rows would be caught.
      spin_rows(g);
      Grid before = shown(g);
      int pay_score = line_score(g);
      int total_before = g.total_score;
      take_key(g, *con, ' ');
      SCOPED_TRACE("line " + std::to_string(line) + ", stop " + std::to_string(s + 1));
      EXPECT_EQ(g.stop_count, s + 1);
      Grid after = shown(g);
      for (int r = 0; r < kRows; ++r)
        EXPECT_EQ(g.stopped_digits[r][s], before[r][s]) << "row " << r;
      for (int r = 0; r + 1 < kRows; ++r) EXPECT_EQ(after[r], before[r]) << "row " << r;
      std::vector<int> fresh;
      fresh.reserve(kCols - s);
      // A stop draws one digit for each column that was still scrolling, including the one being
      // stopped. At the first stop that is five draws for four visible places, so the last digit
      // drawn is not shown yet; skipping it here would put the generator out of step.
      for (int j = 0; j < kCols - s; ++j) fresh.push_back(next_random());
      for (int c = 0; c < kCols; ++c)
        EXPECT_EQ(after[kRows - 1][c], c <= s ? before[kRows - 1][c] : fresh[c - s - 1])
            << "bottom row, column " << c;
      // Only the fifth stop adds to the total, and it adds the score the pay line had just before
      // the press.
      EXPECT_EQ(g.total_score, s == kCols - 1 ? total_before + pay_score : total_before);

      // Stopped columns stand still while the others scroll up.
      spin_rows(g);
      Grid spun = shown(g);
      for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
          EXPECT_EQ(spun[r][c], c <= s ? after[r][c] : after[(r + 1) % kRows][c])
              << r << "," << c;
    }
  };
  // Consumes a full board of draws, so it has to run exactly once after each sixth press and
  // before any other use of the generator.
  auto expect_new_line = [&] {
    EXPECT_EQ(g.stop_count, 0);
    for (int r = 0; r < kRows; ++r) {
      EXPECT_EQ(g.row_view[r].row, r);
      EXPECT_EQ(g.row_view[r].start, 0);
      for (int c = 0; c < kCols; ++c) EXPECT_EQ(g.slot_digits[r][c], next_random());
    }
  };

  play_stops(1);
  int first = g.total_score;
  EXPECT_GT(first, 0);
  EXPECT_EQ(g.skill_score, 0.0);
  // Five stops cost no chance. The sixth press takes one, updates the skill score and deals the
  // next board.
  EXPECT_EQ(g.chances, 12);
  take_key(g, *con, ' ');
  EXPECT_DOUBLE_EQ(g.skill_score, first);
  EXPECT_EQ(g.chances, 11);
  expect_new_line();

  // Keys other than the space bar and "q" change nothing.
  Grid board = shown(g);
  const int ignored[] = {'x', 'Q', '\n', '1', 0xB0};
  for (int key : ignored) {
    take_key(g, *con, key);
    EXPECT_FALSE(game_over(g)) << key;
  }
  EXPECT_EQ(shown(g), board);
  EXPECT_EQ(g.stop_count, 0);
  EXPECT_EQ(g.total_score, first);

  play_stops(2);
  int both = g.total_score;
  take_key(g, *con, ' ');
  // The skill score is the total divided by the lines finished, which is two by now.
  EXPECT_DOUBLE_EQ(g.skill_score, both / 2.0);
  EXPECT_EQ(g.chances, 10);
  expect_new_line();

  // "q" in the middle of a line ends the game and scores nothing.
  take_key(g, *con, ' ');
  take_key(g, *con, ' ');
  take_key(g, *con, 'q');
  EXPECT_TRUE(game_over(g));
  EXPECT_EQ(g.total_score, both);
  EXPECT_DOUBLE_EQ(g.skill_score, both / 2.0);
  EXPECT_EQ(g.chances, 10);
  EXPECT_EQ(g.stop_count, 2);
}

TEST(SlotlinePresses, LastLineEndsTheGame) {
  auto con = con::Console::memory("");
  Slotline g;
  g.level = 7;
  // Level 7 starts with 8 chances, so using up this one makes eight lines played and a skill score
  // of 80 / 8 = 10.
  g.chances = 1;  // the eighth and last line
  g.stop_count = kCols;
  g.total_score = 80;
  EXPECT_FALSE(game_over(g));
  take_key(g, *con, ' ');
  EXPECT_EQ(g.chances, 0);
  EXPECT_DOUBLE_EQ(g.skill_score, 10.0);
  EXPECT_TRUE(game_over(g));
}

// Fourteen lines of 9 9 9 9 9 at level 1: the largest total a game can
// reach still fits, and every line counts in the skill score.
TEST(SlotlinePresses, FourteenLargestLines) {
  auto con = con::Console::memory("");
  Slotline g;
  g.level = 1;
  g.chances = chances_for(1);
  for (int line = 0; line < 14; ++line) {
    // The board has to be set again in every round because the second press replaces it with
    // random digits. Starting from four stops makes the first press the scoring one.
    set_pay_line(g, {9, 9, 9, 9, 9}, 4);
    take_key(g, *con, ' ');  // the fifth stop scores the line
    take_key(g, *con, ' ');  // the next line
  }
  // 14 * 43053417, which is below the 32-bit signed limit of 2147483647.
  EXPECT_EQ(g.total_score, 602747838);
  EXPECT_DOUBLE_EQ(g.skill_score, 43053417.0);
  EXPECT_EQ(g.chances, 0);
  EXPECT_TRUE(game_over(g));
}

TEST(SlotlinePresses, EndOfInputEndsAsQ) {
  auto con = con::Console::memory("");
  Slotline g;
  g.level = 2;
  g.chances = 13;
  take_key(g, *con, con::kEof);
  EXPECT_TRUE(game_over(g));
  EXPECT_EQ(g.chances, 13);
}

// Rows 0 to 10 show (r + j) % 10 in the scrolling columns, 7 in the two
// stopped ones.
void fill_sample(Slotline& g, int stops) {
  for (int r = 0; r < kRows; ++r) {
    g.row_view[r] = RowView{r, 0};
    for (int j = 0; j < kCols; ++j) g.slot_digits[r][j] = (r + j) % 10;
    g.stopped_digits[r].fill(7);
  }
  g.stop_count = stops;
}

TEST(SlotlineScreen, BoardAndPanel) {
  auto con = con::Console::memory("");
  Slotline g;
  // The pay line reads 7 7 5 6 7, so the panel's line score is 32 + 7 = 39. The total, chances and
  // skill score are printed as stored, which is why they need not agree with each other.
  fill_sample(g, 2);
  g.total_score = 120;
  g.chances = 9;
  g.skill_score = 60;
  draw_board(g, *con);
  show_scores(g, *con);
  EXPECT_EQ(con->output(),
            "    7    7    0    1    2\n"
            "    7    7    1    2    3\n"
            "    7    7    2    3    4\n"
            "    7    7    3    4    5\n"
            "    7    7    4    5    6\n"
            "\n"
            "=========================\n"
            "    7    7  > 5    6    7  <<\n"
            "=========================\n"
            "    7    7    6    7    8\n"
            "    7    7    7    8    9\n"
            "    7    7    8    9    0\n"
            "    7    7    9    0    1\n"
            "    7    7    0    1    2\n"
            "\n"
            "현재 줄의 점수 39\n"
            "총 점수 : 120\n"
            "남은 기회9\n"
            "당신의 실력 점수... : 60.000000\n"
            "선형회귀를 기반으로한 다음 예측 점수 : \n"
            "\n"
            " <space bar>를 누르세요! <'q'>를 누르면 꺼집니다\n"
            "\n"
            "\n");
}

TEST(SlotlineScreen, PayLineMarks) {
  struct Case {
    int stops;
    const char* pay_row;
  };
  const Case cases[] = {
      {0, "  > 5    6    7    8    9  <<"},
      {1, "    7  > 5    6    7    8  <<"},
      {4, "    7    7    7    7  > 5  <<"},
      {5, "    7    7    7    7    7  <<"},  // all stopped: no mark
  };
  for (const Case& c : cases) {
    // A terminal console keeps a screen, so rows can be picked by index: five digit rows and a
    // blank come first, which puts the pay row at index 7 between its two rules.
    auto con = con::Console::memory("", nullptr, con::MemoryOptions{.terminal = true});
    Slotline g;
    fill_sample(g, c.stops);
    draw_board(g, *con);
    std::vector<std::string> screen = con->screen();
    ASSERT_GT(screen.size(), 8u);
    EXPECT_EQ(screen[6], "=========================");
    EXPECT_EQ(screen[7], c.pay_row) << c.stops;
    EXPECT_EQ(screen[8], "=========================");
  }
}

const std::string kRulesAndPrompt =
    "===================규칙설명====================\n"
    " 위쪽 방향으로 돌아가는 슬롯 머신 게임 같은 문자가 이웃한 갯수가 많을 수록 점수가 "
    "배로 증가!\n"
    " \n"
    " ex) 12344 ====> 1 + 2 + 3 + 16 = 22점\n"
    " ex) 12444 ====> 1 + 2 + 64 = 67점\n"
    " 난이도 선택 <1~7> : ";
const std::string kRefusedAndPrompt =
    "이상한 수를 입력하신거 같습니다 다시 입력해주세요...\n난이도 선택 <1~7> : ";

TEST(SlotlineStart, DifficultyPrompt) {
  struct Case {
    std::string input;
    int refusals;
    int level;  // 0: input ended first
  };
  // Leading blanks and text after a valid number are accepted. Each refused line costs one refusal
  // however long it is, so 100000 letters or an overflowing number still repeat the prompt just
  // once.
  const Case cases[] = {
      {"1\n", 0, 1},
      {"7\n", 0, 7},
      {"3x\n", 0, 3},
      {"  5 6\n", 0, 5},
      {"0\n8\n-1\nabc\n99999999999\n2\n", 5, 2},
      {std::string(100000, 'k') + "\n" + std::string(100000, '4') + "\n4\n", 2, 4},
      {"", 0, 0},
      {"abc", 1, 0},
      {"9\n", 1, 0},
  };
  for (const Case& c : cases) {
    // The extra blank serves as the first key after the prompt. In the cases that end early it is
    // trailing input that must not count as another refusal.
    auto con = con::Console::memory(c.input + " ");
    Slotline g;
    bool started = read_level(g, *con);
    std::string expected = kRulesAndPrompt;
    for (int i = 0; i < c.refusals; ++i) expected += kRefusedAndPrompt;
    std::string what = c.input.substr(0, 40);
    EXPECT_EQ(con->output(), expected) << what;
    EXPECT_EQ(started, c.level != 0) << what;
    if (c.level != 0) {
      EXPECT_EQ(g.level, c.level) << what;
      EXPECT_EQ(g.chances, 15 - c.level) << what;
      // The rest of the line typed at the prompt is gone: the next key is
      // the one typed after it.
      EXPECT_EQ(con->get_key(), ' ') << what;
    }
  }
}

// Sleeps for real, briefly, so the display thread paces itself in tests.
class NapClock : public con::Clock {
 public:
  // The requested pause is ignored, so tests take the same short nap at every level.
  void sleep_ms(int) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::time_t now() override { return 0; }
};

struct Finished {
  int status;
  std::string output;
  int next_input;
};

Finished play(Slotline& g, const std::string& input) {
  // Declared before the console, which is given its address, so that it is destroyed after it.
  NapClock clock;
  auto con = con::Console::memory(input, &clock);
  int status = run(*con, g);
  // Braced initializers are evaluated left to right; get_char comes last and fetches the first
  // byte that run left unread.
  return {status, con->output(), con->get_char()};
}

// What follows the last score panel (or the prompt) of a run.
std::string last_screen(const std::string& out) {
  std::string panel_end = "꺼집니다\n\n\n";
  std::size_t at = out.rfind(panel_end);
  if (at != std::string::npos) return out.substr(at + panel_end.size());
  return out.substr(out.rfind(" : ") + 3);
}

TEST(SlotlineThreads, PlaysEveryChance) {
  Slotline g;
  // Level 7 gives 8 lines of 6 presses each, so the input runs out exactly as the last chance is
  // used.
  Finished f = play(g, "7\n" + std::string(6 * 8, ' '));
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(g.chances, 0);
  EXPECT_EQ(g.stop_count, 0);
  EXPECT_DOUBLE_EQ(g.skill_score, g.total_score / 8.0);
  // The game ends on a freshly drawn board without the panel.
  std::string last = last_screen(f.output);
  EXPECT_NE(last.find("  > "), std::string::npos) << last;
  EXPECT_EQ(last.find("현재 줄의 점수"), std::string::npos) << last;
  // 11 rows of five 5-wide fields, 10 line ends for the ordinary rows, 4 bytes for the closing
  // mark, and two 25-byte rules with their line ends plus those of the blank line and the pay row:
  // 343 bytes, exactly one board.
  EXPECT_EQ(last.size(), 11u * 25 + 10 + 4 + 2 * 27) << last;
}

TEST(SlotlineThreads, QuitLeavesLaterKeysUnread) {
  Slotline g;
  // Two stops and then the quit key; the blank after it must still be waiting in the input.
  Finished f = play(g, "4\n  q ");
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(g.stop_count, 2);
  EXPECT_EQ(g.chances, 11);
  EXPECT_EQ(g.total_score, 0);
  EXPECT_EQ(g.skill_score, 0.0);
  EXPECT_EQ(f.next_input, ' ');
  EXPECT_EQ(last_screen(f.output).find("현재 줄의 점수"), std::string::npos);
}

TEST(SlotlineThreads, EndOfInputEndsTheGame) {
  Slotline g;
  Finished f = play(g, "5\n");
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(g.chances, 10);
  EXPECT_EQ(g.stop_count, 0);
}

TEST(SlotlineThreads, EndOfInputAtThePrompt) {
  Slotline g;
  Finished f = play(g, "");
  EXPECT_EQ(f.status, 0);
  // Input that ends at the prompt draws no board; run only adds a line end.
  EXPECT_EQ(f.output, kRulesAndPrompt + "\n");
}

}  // namespace
}  // namespace slotline
