// The worm: it moves one cell per step over an N x N board, steering itself
// towards a random target, and grows by one cell at every target reached.
#include "matrixfill.h"

namespace matrixfill {

namespace {

constexpr std::string_view kRule = "-----------------------------------------\n";

enum Condition { kAlways, kDxZero, kDyZero, kDxPos, kDxNeg, kDyPos, kDyNeg };

struct SteerRule {
  Condition when;
  int direction;
  Condition also;
};

// Tried top to bottom; the first rule that holds and whose direction is free
// wins.  The horizontal distance is closed first.
constexpr std::array<SteerRule, 24> steer_rules = {{
    {kDxZero, kUp, kDyNeg},    {kDxZero, kDown, kDyPos},  {kDxZero, kRight, kAlways},
    {kDxZero, kLeft, kAlways}, {kDyZero, kRight, kDxPos}, {kDyZero, kLeft, kDxNeg},
    {kDyZero, kUp, kAlways},   {kDyZero, kDown, kAlways}, {kDxPos, kRight, kAlways},
    {kDxPos, kUp, kDyNeg},     {kDxPos, kDown, kDyPos},   {kDxPos, kLeft, kAlways},
    {kDxNeg, kLeft, kAlways},  {kDxNeg, kUp, kDyNeg},     {kDxNeg, kDown, kDyPos},
    {kDxNeg, kRight, kAlways}, {kDyPos, kDown, kAlways},  {kDyPos, kRight, kDxPos},
    {kDyPos, kLeft, kDxNeg},   {kDyPos, kUp, kAlways},    {kDyNeg, kUp, kAlways},
    {kDyNeg, kRight, kDxPos},  {kDyNeg, kLeft, kDxNeg},   {kDyNeg, kDown, kAlways},
}};

// The directions tried from each heading: every one but turning back.
constexpr std::array<std::array<bool, 4>, 4> tried_from = {{
    /* right */ {true, false, true, true},
    /* left  */ {false, true, true, true},
    /* up    */ {true, true, true, false},
    /* down  */ {true, true, false, true},
}};

bool holds(Condition c, Point delta) {
  switch (c) {
    case kAlways: return true;
    case kDxZero: return delta.x == 0;
    case kDyZero: return delta.y == 0;
    case kDxPos: return delta.x > 0;
    case kDxNeg: return delta.x < 0;
    case kDyPos: return delta.y > 0;
    case kDyNeg: return delta.y < 0;
  }
  return false;
}

// Truncating division and remainder: cell -1 is (-1, 0).
Point cell_point(int cell, int n) { return {cell % n, cell / n}; }

// True when one of the worm's entries from `first` on holds the cell.
bool on_worm(const MatrixFill& m, int cell, int first) {
  for (int i = first; i < m.worm_len; ++i)
    if (m.worm_cells[i] == cell) return true;
  return false;
}

bool free_cell_left(const MatrixFill& m) {
  int n = m.matrix_n;
  std::vector<bool> held(n * n, false);
  for (int i = 0; i < m.worm_len; ++i) held[m.worm_cells[i]] = true;
  for (bool h : held)
    if (!h) return true;
  return false;
}

void draw_worm_cell(con::Console& con, const MatrixFill& m, int cell, char mark) {
  Point p = cell_point(cell, m.matrix_n);
  draw_board_cell(con, m, p.x, p.y, mark, 0);
}

// The cell next to h in the direction, wrapping around the board's edge;
// with no direction, cell 0.
int proposed_cell(int h, int direction, int n) {
  Point p = cell_point(h, n);
  switch (direction) {
    case kRight: return p.x == n - 1 ? h - (n - 1) : h + 1;
    case kLeft: return p.x == 0 ? h + (n - 1) : h - 1;
    case kUp: return p.y == 0 ? h + n * (n - 1) : h - n;
    case kDown: return p.y == n - 1 ? h - n * (n - 1) : h + n;
    default: return 0;
  }
}

// A wrapped proposal is never one step away (N >= 5), so a move off the
// board ends the run.
bool is_one_step(int from, int to, int n) {
  int d = to - from;
  return d == 1 || d == -1 || d == n || d == -n;
}

}  // namespace

Dice console_dice(con::Console& con) {
  return {[&con] { con.srand(static_cast<unsigned>(con.now())); },
          [&con] { return con.rand(); }};
}

void run_worm(con::Console& con, MatrixFill& m, int n) {
  run_worm(con, m, n, console_dice(con));
}

void run_worm(con::Console& con, MatrixFill& m, int n, const Dice& dice) {
  init_worm(con, m, n);
  while (m.worm_running) {
    if (!worm_step(con, m, dice)) break;
    con.sleep_ms(900 / m.worm_speed);
  }
  finish_drawing(con, m);
  con.print("%d칸 중에서 %d칸이 채워졌습니다.\n", n * n, m.worm_len);
  con.write("손 볼게 많은 길 찾기 알고리즘입니다. ^0^;\n");
  m.worm_len = 0;
  m.worm_cells = {};  // the run's cell list ends with the run
  con.write(kRule);
}

void init_worm(con::Console& con, MatrixFill& m, int n) {
  m.matrix_n = n;
  m.worm_dir = kRight;
  m.worm_running = 1;
  m.target_cell = -1;
  m.worm_cells.assign(n * n, -1);
  m.worm_len = 5;
  for (int i = 0; i < m.worm_len; ++i) m.worm_cells[i] = 5 - i;
  // The head turns into "@" only with the first step.
  for (int i = 0; i < m.worm_len; ++i) draw_worm_cell(con, m, m.worm_cells[i], 'O');
  for (int i = -1; i <= n; ++i) {
    draw_board_cell(con, m, -1, i, '*', 0);
    draw_board_cell(con, m, n, i, '*', 0);
    draw_board_cell(con, m, i, -1, '*', 0);
    draw_board_cell(con, m, i, n, '*', 0);
  }
}

bool worm_step(con::Console& con, MatrixFill& m, const Dice& dice) {
  if (m.target_cell < 0 && !place_target(con, m, dice)) return false;
  if (!move_worm(con, m)) return false;
  if (target_reached(m)) {
    if (!grow_worm(con, m)) return false;
    m.target_cell = -1;
  }
  steer_worm(m);
  return true;
}

// One row lower than a fill picture's cell: row band_top holds the border.
void draw_board_cell(con::Console& con, const MatrixFill& m, int x, int y, char mark,
                     int pause) {
  move_cursor(con, m.origin_x + 2 * x, m.band_top + y + 2);
  con.print("%c", mark);
  if (pause > 0)
    con.sleep_ms(pause);
  else
    con.OUT();
}

// The generator is seeded anew at every placement, so placements within one
// second draw the same candidates; cells on the worm are passed over.  The
// search ends: 101 shares no factor with N x N, so the candidates of r = 0 to
// N x N - 1 cover every cell, and the generator yields every 15-bit value.
bool place_target(con::Console& con, MatrixFill& m, const Dice& dice) {
  if (!free_cell_left(m)) return false;
  int cells = m.matrix_n * m.matrix_n;
  dice.reseed();
  int v;
  do {
    v = dice.next() * 101 % cells;
  } while (on_worm(m, v, 0));
  m.target_cell = v;
  draw_worm_cell(con, m, v, '$');
  return true;
}

// A step that bites the worm's own body stays made and drawn, and ends the run.
int move_worm(con::Console& con, MatrixFill& m) {
  int n = m.matrix_n;
  int h = m.worm_cells[0];
  int p = proposed_cell(h, m.worm_dir, n);
  int moved = is_one_step(h, p, n) ? 1 : 0;
  if (moved) {
    erase_tail(con, m);
    for (int i = m.worm_len - 1; i >= 1; --i) m.worm_cells[i] = m.worm_cells[i - 1];
    m.worm_cells[0] = p;
    draw_head(con, m);
    if (bites_itself(m)) moved = 0;
  }
  draw_head(con, m);
  return moved;
}

int target_reached(const MatrixFill& m) { return on_worm(m, m.target_cell, 0) ? 1 : 0; }

// The new cell is not checked: it may lie away from the tail or on the worm.
bool grow_worm(con::Console& con, MatrixFill& m) {
  int n = m.matrix_n;
  if (m.worm_len >= n * n) return false;
  int t = m.worm_cells[m.worm_len - 1];
  int c = t % n == 0 ? t + n - 1 : t - 1;
  m.worm_cells[m.worm_len] = c;
  draw_worm_cell(con, m, c, 'O');
  ++m.worm_len;
  return true;
}

void steer_worm(MatrixFill& m) {
  int n = m.matrix_n;
  Point here = cell_point(m.worm_cells[0], n);
  Point there = cell_point(m.target_cell, n);
  Point delta = {there.x - here.x, there.y - here.y};
  std::array<bool, 4> open{};
  if (m.worm_dir >= 0 && m.worm_dir < 4)
    for (int d = 0; d < 4; ++d) open[d] = tried_from[m.worm_dir][d] && can_move(m, d);
  for (const SteerRule& r : steer_rules) {
    if (holds(r.when, delta) && holds(r.also, delta) && open[r.direction]) {
      m.worm_dir = r.direction;
      return;
    }
  }
  m.worm_dir = kNoDir;
}

// The tail counts as blocking, though it would move away.
int can_move(const MatrixFill& m, int direction) {
  int n = m.matrix_n;
  Point hp = cell_point(m.worm_cells[0], n);
  Point np = hp;
  switch (direction) {
    case kRight: ++np.x; break;
    case kLeft: --np.x; break;
    case kUp: --np.y; break;
    case kDown: ++np.y; break;
    default: return 0;
  }
  if (np.x < 0 || np.y < 0 || np.x >= n || np.y >= n) return 0;
  return on_worm(m, np.y * n + np.x, 1) ? 0 : 1;
}

int bites_itself(const MatrixFill& m) { return on_worm(m, m.worm_cells[0], 1) ? 1 : 0; }

void erase_tail(con::Console& con, const MatrixFill& m) {
  draw_worm_cell(con, m, m.worm_cells[m.worm_len - 1], ' ');
}

void draw_head(con::Console& con, const MatrixFill& m) {
  draw_worm_cell(con, m, m.worm_cells[0], '@');
  draw_worm_cell(con, m, m.worm_cells[1], 'O');
}

}  // namespace matrixfill
