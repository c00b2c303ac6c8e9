// matrixfill: shows the order in which seven methods fill an N x N matrix,
// drawing "@" cell by cell to the right of the menu, and runs a worm that
// steers itself towards random targets on an N x N board.
#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "console.h"

namespace matrixfill {

struct Point {
  int x;  // column, 0 at the left
  int y;  // row, 0 at the top
  bool operator==(const Point&) const = default;
};

// Worm directions (worm_dir); not the spiral's numbering of step_offset.
enum WormDir : int { kNoDir = -1, kRight = 0, kLeft = 1, kUp = 2, kDown = 3 };

// Everything the program keeps between cycles and during a worm run.
struct MatrixFill {
  int fill_choice = -1;  // entry of this cycle, -1 while none is chosen
  int matrix_n = -1;     // N of this cycle (the worm's board size)
  int origin_x = 50;     // 1-based console column of a picture's column 0
  int band_top = 0;      // top row of the current 23-row drawing band

  std::vector<int> worm_cells;  // head first; entries beyond the worm are -1
  int worm_len = 0;
  int worm_dir = kRight;
  int target_cell = -1;
  int worm_running = 1;
  int worm_speed = 20;  // the step pause is 900 / worm_speed ms
};

// Where target candidates come from: `reseed` before every placement, then
// `next` (0 to 32767) for each candidate.
struct Dice {
  std::function<void()> reseed;
  std::function<int()> next;
};
// The console's generator, seeded with the time in whole seconds.
Dice console_dice(con::Console& con);

// ---- the menu --------------------------------------------------------
using FillAction = void (*)(con::Console&, MatrixFill&, int n);
struct FillEntry {
  std::string_view name;
  FillAction action;
};
extern const std::array<FillEntry, 8> fill_names;

// Runs cycles until input ends.
void run_menu(con::Console& con, MatrixFill& m);

// ---- the drawing frame (1-based console coordinates) -----------------
void move_cursor(con::Console& con, int x, int y);
void draw_fill_cell(con::Console& con, MatrixFill& m, int x, int y, char mark);
void finish_drawing(con::Console& con, MatrixFill& m);

// ---- the fill orders: the cells in the order they are drawn ------------
std::vector<Point> normal_order(int n);
std::vector<Point> zigzag_order(int n);
std::vector<Point> right_angle_order(int n);
std::vector<Point> right_angle_zigzag_order(int n);
std::vector<Point> diagonal_order(int n);
std::vector<Point> diagonal_zigzag_order(int n);
std::vector<Point> snail_order(int n);
int step_offset(int direction, int n);

void fill_normal(con::Console& con, MatrixFill& m, int n);
void fill_zigzag(con::Console& con, MatrixFill& m, int n);
void fill_right_angle(con::Console& con, MatrixFill& m, int n);
void fill_right_angle_zigzag(con::Console& con, MatrixFill& m, int n);
void fill_diagonal(con::Console& con, MatrixFill& m, int n);
void fill_diagonal_zigzag(con::Console& con, MatrixFill& m, int n);
void fill_snail(con::Console& con, MatrixFill& m, int n);

// ---- the worm ----------------------------------------------------------
void run_worm(con::Console& con, MatrixFill& m, int n);
void run_worm(con::Console& con, MatrixFill& m, int n, const Dice& dice);
void init_worm(con::Console& con, MatrixFill& m, int n);
// One pass of the step loop: a target if none, the step, growth on the
// target, steering.  False when the run is over.
bool worm_step(con::Console& con, MatrixFill& m, const Dice& dice);
void draw_board_cell(con::Console& con, const MatrixFill& m, int x, int y, char mark,
                     int pause);
// False when no cell outside the worm is left.
bool place_target(con::Console& con, MatrixFill& m, const Dice& dice);
int move_worm(con::Console& con, MatrixFill& m);
int target_reached(const MatrixFill& m);
// False when worm_cells has no room for another entry.
bool grow_worm(con::Console& con, MatrixFill& m);
void steer_worm(MatrixFill& m);
int can_move(const MatrixFill& m, int direction);
int bites_itself(const MatrixFill& m);
void erase_tail(con::Console& con, const MatrixFill& m);
void draw_head(con::Console& con, const MatrixFill& m);

}  // namespace matrixfill
