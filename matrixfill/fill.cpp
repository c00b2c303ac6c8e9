// The menu loop, the drawing frame and the seven fill orders.
#include "matrixfill.h"

namespace matrixfill {

namespace {

constexpr int kCellPauseMs = 30;
constexpr int kBandRows = 23;
constexpr std::string_view kRule = "-----------------------------------------\n";

// The refusal is written with its own line end, and whatever follows the
// number on the typed line is dropped, so every prompt starts afresh.
constexpr con::RangePrompt kPromptForm = {"> %s(%d-%d) : ", "@ 유효한 숫자가 아닙니다!\n",
                                          false, -1, true};

void print_menu(con::Console& con) {
  con.write("NxN행렬을 채우는 순서를 보여주는 프로그램\n");
  con.write("채우기 방식 번호를 선택해주세요\n\n");
  con.write("===================목록==================\n\n");
  for (int i = 1; i <= static_cast<int>(fill_names.size()); ++i)
    con.print("%d번 : %.*s\n", i, static_cast<int>(fill_names[i - 1].name.size()),
              fill_names[i - 1].name.data());
  con.write("\n");
}

void draw_picture(con::Console& con, MatrixFill& m, const std::vector<Point>& cells) {
  for (const Point& p : cells) draw_fill_cell(con, m, p.x, p.y, '@');
  finish_drawing(con, m);
}

}  // namespace

const std::array<FillEntry, 8> fill_names = {{
    {"일반", fill_normal},
    {"지그재그", fill_zigzag},
    {"직각", fill_right_angle},
    {"직각지그재그", fill_right_angle_zigzag},
    {"경사", fill_diagonal},
    {"경사지그재그", fill_diagonal_zigzag},
    {"달팽이", fill_snail},
    {"지렁이(자율주행)", run_worm},
}};

void run_menu(con::Console& con, MatrixFill& m) {
  for (;;) {
    m.fill_choice = -1;
    m.matrix_n = -1;
    print_menu(con);
    // A refused answer is asked again.  The end of input is the program's
    // only way out: it has no exit entry.
    if (!con.ask_until_in_range(kPromptForm, "방식 선택", 1, 8, m.fill_choice)) break;
    if (!con.ask_until_in_range(kPromptForm, "NxN 행렬의 N", 5, 20, m.matrix_n)) break;
    fill_names[m.fill_choice - 1].action(con, m, m.matrix_n);
  }
  con.OUT();
}

void move_cursor(con::Console& con, int x, int y) { con.move_cursor(x - 1, y - 1); }

void draw_fill_cell(con::Console& con, MatrixFill& m, int x, int y, char mark) {
  move_cursor(con, m.origin_x + 2 * x, m.band_top + y + 1);
  con.print("%c", mark);
  con.sleep_ms(kCellPauseMs);  // flushes, so the mark is seen before the pause
}

// The rule goes on the last row of the band just used and leaves the cursor
// at the start of the next band, where the next cycle's text begins.
void finish_drawing(con::Console& con, MatrixFill& m) {
  m.band_top += kBandRows;
  move_cursor(con, 1, m.band_top);
  con.write(kRule);
}

std::vector<Point> normal_order(int n) {
  std::vector<Point> cells;
  cells.reserve(n * n);
  for (int k = 0; k < n * n; ++k) cells.push_back({k % n, k / n});
  return cells;
}

std::vector<Point> zigzag_order(int n) {
  std::vector<Point> cells;
  for (int k = 0; k < n * n; ++k) {
    int y = k / n;
    cells.push_back({y % 2 == 0 ? k % n : n - 1 - k % n, y});
  }
  return cells;
}

// Layer i holds the 2i + 1 cells whose larger coordinate is i: down column
// i, then left along row i.
std::vector<Point> right_angle_order(int n) {
  std::vector<Point> cells;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= 2 * i; ++j)
      cells.push_back(j <= i ? Point{i, j} : Point{2 * i - j, i});
  return cells;
}

// Odd layers run the other way: right along row i, then up column i.
std::vector<Point> right_angle_zigzag_order(int n) {
  std::vector<Point> cells;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= 2 * i; ++j) {
      if (i % 2 == 0)
        cells.push_back(j <= i ? Point{i, j} : Point{2 * i - j, i});
      else
        cells.push_back(j <= i ? Point{j, i} : Point{i, 2 * i - j});
    }
  return cells;
}

// Diagonal d holds the cells with x + y = d, drawn from the lower left up.
std::vector<Point> diagonal_order(int n) {
  std::vector<Point> cells;
  for (int d = 0; d <= 2 * n - 2; ++d) {
    if (d < n)
      for (int j = 0; j <= d; ++j) cells.push_back({j, d - j});
    else
      for (int k = 0; k <= 2 * n - d - 2; ++k)
        cells.push_back({d - n + 1 + k, n - 1 - k});
  }
  return cells;
}

// Odd diagonals run from the upper right down.
std::vector<Point> diagonal_zigzag_order(int n) {
  std::vector<Point> cells;
  for (int d = 0; d <= 2 * n - 2; ++d) {
    bool down = d % 2 == 1;
    if (d < n)
      for (int j = 0; j <= d; ++j)
        cells.push_back(down ? Point{d - j, j} : Point{j, d - j});
    else
      for (int k = 0; k <= 2 * n - d - 2; ++k)
        cells.push_back(down ? Point{n - 1 - k, d - n + 1 + k}
                             : Point{d - n + 1 + k, n - 1 - k});
  }
  return cells;
}

// The spiral's directions: 0 right, 1 down, 2 left, 3 up.
int step_offset(int direction, int n) {
  switch (direction) {
    case 0: return 1;
    case 1: return n;
    case 2: return -1;
    case 3: return -n;
    default: return 0;
  }
}

// Clockwise inward from the top left: runs of N, N-1, N-1, N-2, N-2, ..., 1, 1.
std::vector<Point> snail_order(int n) {
  std::vector<int> drawn;
  int direction = 0;
  int run = n;
  int index = -1;
  while (static_cast<int>(drawn.size()) < n * n && run > 0) {
    for (int i = 0; i < run; ++i) {
      index += step_offset(direction, n);
      drawn.push_back(index);
    }
    if (direction == 0 || direction == 2) --run;
    direction = (direction + 1) % 4;
  }
  std::vector<Point> cells;
  cells.reserve(drawn.size());
  for (int c : drawn) cells.push_back({c % n, c / n});
  return cells;
}

void fill_normal(con::Console& con, MatrixFill& m, int n) {
  draw_picture(con, m, normal_order(n));
}
void fill_zigzag(con::Console& con, MatrixFill& m, int n) {
  draw_picture(con, m, zigzag_order(n));
}
void fill_right_angle(con::Console& con, MatrixFill& m, int n) {
  draw_picture(con, m, right_angle_order(n));
}
void fill_right_angle_zigzag(con::Console& con, MatrixFill& m, int n) {
  draw_picture(con, m, right_angle_zigzag_order(n));
}
void fill_diagonal(con::Console& con, MatrixFill& m, int n) {
  draw_picture(con, m, diagonal_order(n));
}
void fill_diagonal_zigzag(con::Console& con, MatrixFill& m, int n) {
  draw_picture(con, m, diagonal_zigzag_order(n));
}
void fill_snail(con::Console& con, MatrixFill& m, int n) {
  draw_picture(con, m, snail_order(n));
}

}  // namespace matrixfill
