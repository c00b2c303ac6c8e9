#include "slotline.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>

namespace slotline {

namespace {

constexpr const char* kRules =
    "===================규칙설명====================\n"
    " 위쪽 방향으로 돌아가는 슬롯 머신 게임 같은 문자가 이웃한 갯수가 많을 수록 "
    "점수가 배로 증가!\n"
    " \n"
    " ex) 12344 ====> 1 + 2 + 3 + 16 = 22점\n"
    " ex) 12444 ====> 1 + 2 + 64 = 67점\n"
    " ";
constexpr const char* kLevelPrompt = "난이도 선택 <1~7> : ";
constexpr const char* kLevelRefused =
    "이상한 수를 입력하신거 같습니다 다시 입력해주세요...\n";

void append_format(std::string& out, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void append_format(std::string& out, const char* format, ...) {
  char buf[128];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  if (n > 0) out.append(buf, std::min<std::size_t>(n, sizeof buf - 1));
}

int random_digit(con::Console& con) { return con.rand() % 10; }

// The five digits of the pay line: the stopped ones, then the scrolling ones.
std::array<int, kCols> pay_line(const Slotline& g) {
  std::array<int, kCols> middleRow{};
  for (int c = 0; c < kCols; ++c) middleRow[c] = shown_digit(g, kPayRow, c);
  return middleRow;
}

}  // namespace

int chances_for(int level) { return 15 - level; }

int pause_ms(int level) { return (15 - 2 * level) * 50; }

int view_digit(const Slotline& g, int r, int j) {
  const RowView& v = g.row_view[r];
  return g.slot_digits[v.row][v.start + j];
}

int shown_digit(const Slotline& g, int r, int c) {
  if (c < g.stop_count) return g.stopped_digits[r][c];
  return view_digit(g, r, c - g.stop_count);
}

void new_line(Slotline& g, con::Console& con) {
  for (int r = 0; r < kRows; ++r) g.row_view[r] = RowView{r, 0};
  for (auto& row : g.slot_digits)
    for (int& digit : row) digit = random_digit(con);
}

void spin_rows(Slotline& g) {
  RowView top = g.row_view[0];
  for (int r = 0; r + 1 < kRows; ++r) g.row_view[r] = g.row_view[r + 1];
  g.row_view[kRows - 1] = top;
}

// a raised to 2^(n-1).  A line has five digits, so runs stop at 4 and the
// largest value is 9^8; longer runs are held at INT_MAX instead of
// overflowing.
int pair_bonus(int a, int n) {
  if (n <= 0) return 0;
  long long value = a;
  for (int i = 1; i < n; ++i) {
    value *= value;
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

int line_score(const Slotline& g) {
  std::array<int, kCols> d = pay_line(g);
  int score = 0;
  int run = 0;
  for (int i = 0; i + 1 < kCols; ++i) {
    if (d[i] == d[i + 1]) {
      ++run;
      score += pair_bonus(d[i], run);
    } else {
      run = 0;
    }
  }
  for (int digit : d) score += digit;
  return score;
}

void update_skill(Slotline& g) {
  int lines_finished = 15 - g.level - g.chances + 1;
  g.skill_score = static_cast<double>(g.total_score) / lines_finished;
}

void stop_column(Slotline& g, con::Console& con) {
  int s = g.stop_count;
  if (s == kCols) {
    update_skill(g);
    --g.chances;
    g.stop_count = 0;
    new_line(g, con);
    return;
  }
  for (int r = 0; r < kRows; ++r) g.stopped_digits[r][s] = view_digit(g, r, 0);
  // Moving the views on keeps the scrolling digits where they are; the
  // bottom row instead gets fresh digits in its scrolling columns.
  for (int r = 0; r + 1 < kRows; ++r) ++g.row_view[r].start;
  RowView bottom = g.row_view[kRows - 1];
  for (int j = 0; j <= kCols - 1 - s; ++j)
    g.slot_digits[bottom.row][bottom.start + j] = random_digit(con);
  g.stop_count = s + 1;
  if (g.stop_count == kCols) g.total_score += line_score(g);
}

void take_key(Slotline& g, con::Console& con, int key) {
  // The end of input leaves nothing more to play: it ends the game as "q".
  g.typed_char = key == con::kEof ? 'q' : static_cast<char>(key);
  if (g.typed_char == ' ') stop_column(g, con);
}

bool game_over(const Slotline& g) { return g.typed_char == 'q' || g.chances == 0; }

void draw_separator(std::string& frame) {
  frame += "\n";
  frame.append(25, '=');
  frame += "\n";
}

// The board and the panel are each composed first and written in one piece:
// the key thread's read flushes the output, and must never find half a
// board to show.
void draw_board(const Slotline& g, con::Console& con) {
  std::string frame;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      // ">" marks the column that the next press stops.
      bool marked = r == kPayRow && c == g.stop_count;
      append_format(frame, marked ? "  > %d" : "%5d", shown_digit(g, r, c));
    }
    frame += r == kPayRow ? "  <<" : "\n";
    if (r == kPayRow - 1 || r == kPayRow) draw_separator(frame);
  }
  con.clear_screen();
  con.write(frame);
}

void show_scores(const Slotline& g, con::Console& con) {
  std::string panel;
  append_format(panel, "\n현재 줄의 점수 %d\n", line_score(g));
  append_format(panel, "총 점수 : %d\n", g.total_score);
  append_format(panel, "남은 기회%d\n", g.chances);
  append_format(panel, "당신의 실력 점수... : %lf\n", g.skill_score);
  panel += "선형회귀를 기반으로한 다음 예측 점수 : \n";
  panel += "\n <space bar>를 누르세요! <'q'>를 누르면 꺼집니다\n\n\n";
  con.write(panel);
}

bool read_level(Slotline& g, con::Console& con) {
  con.write(kRules);
  for (;;) {
    con.write(kLevelPrompt);
    int level = 0;
    bool got = con.read_number(level);
    if (got && level >= kLowestLevel && level <= kHighestLevel) {
      g.level = level;
      g.chances = chances_for(level);
      // Whatever follows the number is not a game key.
      con.discard_input();
      return true;
    }
    if (!got && con.input_ended()) return false;
    con.write(kLevelRefused);
    con.discard_input();
  }
}

void display_thread(Slotline& g, con::Console& con) {
  for (;;) {
    int pause = 0;
    {
      std::lock_guard<std::mutex> hold(g.lock);
      draw_board(g, con);
      if (game_over(g)) {
        con.OUT();
        return;
      }
      spin_rows(g);
      show_scores(g, con);
      pause = pause_ms(g.level);
    }
    con.sleep_ms(pause);  // flushes the whole pass in one write
  }
}

void key_thread(Slotline& g, con::Console& con) {
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(g.lock);
      if (game_over(g)) return;
    }
    int key = con.get_key();  // blocks without holding the game
    std::lock_guard<std::mutex> hold(g.lock);
    take_key(g, con, key);
  }
}

int run(con::Console& con, Slotline& g) {
  if (!read_level(g, con)) {
    con.write("\n");  // leave the shell's prompt on a line of its own
    con.OUT();
    return 0;
  }
  new_line(g, con);
  con.begin_keys();
  std::thread display(display_thread, std::ref(g), std::ref(con));
  std::thread keys(key_thread, std::ref(g), std::ref(con));
  display.join();
  keys.join();
  con.end_keys();
  return 0;
}

}  // namespace slotline
