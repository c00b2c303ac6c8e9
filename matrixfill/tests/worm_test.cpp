// The worm: its start, steps, growth, targets, steering and report.
#include <gtest/gtest.h>

#include <string>

#include "matrixfill.h"

namespace {

using matrixfill::kDown;
using matrixfill::kLeft;
using matrixfill::kNoDir;
using matrixfill::kRight;
using matrixfill::kUp;
using matrixfill::MatrixFill;
using matrixfill::Point;

const std::string kRule(41, '-');

// Candidates as a test wants them; once the script runs out, 0, 1, 2, ...,
// which reach every cell, so a placement always ends.
struct Script {
  std::vector<int> values;
  std::size_t used = 0;
  int reseeds = 0;
  matrixfill::Dice dice() {
    return {[this] { ++reseeds; },
            [this] {
              int v = used < values.size() ? values[used]
                                           : static_cast<int>(used - values.size());
              ++used;
              return v;
            }};
  }
};

int cell(Point p, int n) { return p.y * n + p.x; }
Point point(int c, int n) { return {c % n, c / n}; }

MatrixFill worm_on(int n, const std::vector<Point>& body, int dir, int target) {
  MatrixFill m;
  m.matrix_n = n;
  m.worm_cells.assign(n * n, -1);
  for (std::size_t i = 0; i < body.size(); ++i) m.worm_cells[i] = cell(body[i], n);
  m.worm_len = static_cast<int>(body.size());
  m.worm_dir = dir;
  m.target_cell = target;
  return m;
}

std::vector<Point> worm_points(const MatrixFill& m) {
  std::vector<Point> out;
  out.reserve(m.worm_len);
  for (int i = 0; i < m.worm_len; ++i) out.push_back(point(m.worm_cells[i], m.matrix_n));
  return out;
}

char at(const con::Console& con, int col, int row) {
  auto screen = con.screen();
  if (row >= static_cast<int>(screen.size()) ||
      col >= static_cast<int>(screen[row].size()))
    return ' ';
  return screen[row][col];
}

// Board cell (x, y) of the first band, the border at -1 and N.
char board(const con::Console& con, int x, int y) { return at(con, 49 + 2 * x, y + 1); }

// The board with its border as the screen shows it: rows 0 to N + 1 from
// column 47, two columns per cell.
std::vector<std::string> picture(const con::Console& con, int n) {
  std::vector<std::string> rows;
  for (int row = 0; row <= n + 1; ++row) {
    std::string r;
    for (int col = 47; col <= 49 + 2 * n; ++col) r += at(con, col, row);
    rows.push_back(r);
  }
  return rows;
}

TEST(MatrixfillWormRun, OnSixBoardTheFirstStepLeavesTheBoard) {
  Script script{{0}};  // the target at (0, 0)
  con::RecordingClock clock;
  auto con = con::Console::memory("", &clock, {.terminal = true});
  MatrixFill m;
  matrixfill::run_worm(*con, m, 6, script.dice());

  std::vector<std::string> expected = {
      "* * * * * * * *", "* $ O O O O @ *", "*             *", "*             *",
      "*             *", "*             *", "*             *", "* * * * * * * *",
  };
  EXPECT_EQ(picture(*con, 6), expected);
  auto screen = con->screen();
  ASSERT_GE(screen.size(), 26u);
  for (int row = 8; row < 22; ++row) EXPECT_EQ(screen[row].size(), 0u) << "row " << row;
  EXPECT_EQ(screen[22], kRule);
  EXPECT_EQ(screen[23], "36칸 중에서 5칸이 채워졌습니다.");
  EXPECT_EQ(screen[24], "손 볼게 많은 길 찾기 알고리즘입니다. ^0^;");
  EXPECT_EQ(screen[25], kRule);
  const std::string report = kRule + "\n36칸 중에서 5칸이 채워졌습니다.\n" +
                             "손 볼게 많은 길 찾기 알고리즘입니다. ^0^;\n" + kRule + "\n";
  EXPECT_TRUE(con->output().ends_with(report));
  EXPECT_TRUE(clock.sleeps().empty());  // no step was made
  EXPECT_EQ(m.band_top, 23);
  EXPECT_EQ(m.worm_len, 0);
}

// N = 5: the head starts at (0, 1) apart from the body; with the target at
// (0, 0) it goes right, up (rule 14), left (rule 6) onto the target, grows
// at (3, 0), finds no way on and ends on the step without a direction.
TEST(MatrixfillWormRun, OnFiveBoardReachesTheFirstTargetAndGetsStuck) {
  Script script{{0, 24}};  // targets (0, 0), then (4, 4)
  con::RecordingClock clock;
  auto con = con::Console::memory("", &clock, {.terminal = true});
  MatrixFill m;
  matrixfill::run_worm(*con, m, 5, script.dice());

  std::vector<std::string> expected = {
      "* * * * * * *", "* @ O   O O *", "* O O       *", "*           *",
      "*           *", "*         $ *", "* * * * * * *",
  };
  EXPECT_EQ(picture(*con, 5), expected);
  auto screen = con->screen();
  ASSERT_GE(screen.size(), 26u);
  EXPECT_EQ(screen[23], "25칸 중에서 6칸이 채워졌습니다.");
  EXPECT_EQ(clock.sleeps(), (std::vector<int>{45, 45, 45}));
  EXPECT_EQ(script.reseeds, 2);
}

TEST(MatrixfillWormRun, StartsWithFiveCellsAndItsFirstStepOnFive) {
  auto con = con::Console::memory("", nullptr, {.terminal = true});
  MatrixFill m;
  matrixfill::init_worm(*con, m, 5);
  EXPECT_EQ(worm_points(m), (std::vector<Point>{{0, 1}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}));
  EXPECT_EQ(m.worm_dir, kRight);
  EXPECT_EQ(m.target_cell, -1);
  EXPECT_EQ(m.worm_cells.size(), 25u);
  EXPECT_EQ(board(*con, 0, 1), 'O');  // the head is "@" only from the first step

  EXPECT_EQ(matrixfill::move_worm(*con, m), 1);
  EXPECT_EQ(worm_points(m)[0], (Point{1, 1}));
  EXPECT_EQ(board(*con, 1, 1), '@');
  EXPECT_EQ(board(*con, 0, 1), 'O');
  EXPECT_EQ(board(*con, 1, 0), ' ');  // the old tail
}

// N = 7 with the first target at (2, 4): down by rule 15, left by rule 13,
// down by rule 2, the target on the ninth step.
TEST(MatrixfillWormRun, OnSevenBoardFindsTheTargetAtTwoFour) {
  Script script{{10}};  // 10 x 101 mod 49 = 30, cell (2, 4)
  auto con = con::Console::memory("", nullptr, {.terminal = true});
  MatrixFill m;
  matrixfill::init_worm(*con, m, 7);

  const Point heads[] = {{6, 0}, {6, 1}, {5, 1}, {4, 1}, {3, 1},
                         {2, 1}, {2, 2}, {2, 3}, {2, 4}};
  const int dirs[] = {kDown, kLeft, kLeft, kLeft, kLeft, kDown, kDown, kDown, kLeft};
  for (int step = 0; step < 9; ++step) {
    SCOPED_TRACE("step " + std::to_string(step + 1));
    ASSERT_TRUE(matrixfill::worm_step(*con, m, script.dice()));
    EXPECT_EQ(worm_points(m)[0], heads[step]);
    EXPECT_EQ(m.worm_dir, dirs[step]);
    if (step == 0) {
      EXPECT_EQ(board(*con, 2, 4), '$');
    }
    EXPECT_EQ(m.target_cell, step < 8 ? 30 : -1);
  }
  // Grown at (2, 1), a cell the worm already holds; both entries count.
  EXPECT_EQ(worm_points(m),
            (std::vector<Point>{{2, 4}, {2, 3}, {2, 2}, {2, 1}, {3, 1}, {2, 1}}));
  EXPECT_EQ(m.worm_len, 6);
  EXPECT_EQ(board(*con, 2, 4), '@');
  EXPECT_EQ(board(*con, 2, 3), 'O');
}

struct SteerCase {
  const char* what;
  std::vector<Point> body;
  int dir;
  Point target;  // {-1, 0} is no target (cell -1)
  int expected;
};

TEST(MatrixfillWormSteer, FollowsTheRulesInOrder) {
  const SteerCase cases[] = {
      // The body lies apart, so every direction around the head is free.
      {"no target aims at (-1, 0): left is not tried while moving right, up is",
       {{3, 2}, {6, 6}, {5, 6}, {4, 6}, {3, 6}},
       kRight,
       {-1, 0},
       kUp},
      {"in the target's column it turns towards its row",
       {{3, 2}, {2, 2}, {1, 2}, {0, 2}, {0, 3}},
       kRight,
       {3, 5},
       kDown},
      {"the tail blocks although it would move away",
       {{3, 2}, {2, 2}, {1, 2}, {1, 3}, {2, 3}, {3, 3}},
       kRight,
       {3, 6},
       kRight},
      {"left before up towards an upper-left target",
       {{3, 2}, {4, 2}, {5, 2}, {6, 2}, {6, 3}},
       kLeft,
       {0, 0},
       kLeft},
      {"the horizontal distance first",
       {{3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}},
       kUp,
       {5, 0},
       kRight},
      {"turning back counts as blocked",
       {{3, 2}, {6, 6}, {5, 6}, {4, 6}, {3, 6}},
       kRight,
       {0, 2},
       kUp},
      {"in the target's row with the way there blocked",
       {{3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}},
       kUp,
       {3, 4},
       kRight},
      {"no way forward: no direction",
       {{6, 0}, {5, 0}, {5, 1}, {6, 1}, {6, 2}},
       kRight,
       {0, 6},
       kNoDir},
      {"without a direction nothing is tried",
       {{3, 2}, {2, 2}, {1, 2}, {0, 2}, {0, 3}},
       kNoDir,
       {5, 2},
       kNoDir},
  };
  for (const SteerCase& c : cases) {
    SCOPED_TRACE(c.what);
    int target = c.target.x < 0 ? -1 : cell(c.target, 7);
    MatrixFill m = worm_on(7, c.body, c.dir, target);
    matrixfill::steer_worm(m);
    EXPECT_EQ(m.worm_dir, c.expected);
  }
}

struct MoveCase {
  const char* what;
  std::vector<Point> body;
  int dir;
  int moved;
  Point head;
};

TEST(MatrixfillWormMove, LeavingTheBoardOrBitingEndsTheRun) {
  const MoveCase cases[] = {
      {"off the right edge", {{6, 3}, {5, 3}, {4, 3}, {3, 3}, {2, 3}}, kRight, 0, {6, 3}},
      {"off the left edge", {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}, kLeft, 0, {0, 3}},
      {"off the top", {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}}, kUp, 0, {3, 0}},
      {"off the bottom", {{3, 6}, {3, 5}, {3, 4}, {3, 3}, {3, 2}}, kDown, 0, {3, 6}},
      {"into its own body", {{1, 1}, {1, 2}, {2, 2}, {2, 1}, {3, 1}}, kRight, 0, {2, 1}},
      {"down", {{3, 3}, {3, 2}, {3, 1}, {3, 0}, {4, 0}}, kDown, 1, {3, 4}},
      {"no direction from cell 1",
       {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}},
       kNoDir,
       1,
       {0, 0}},
      {"no direction from cell N",
       {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}},
       kNoDir,
       1,
       {0, 0}},
      {"no direction elsewhere",
       {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {6, 4}},
       kNoDir,
       0,
       {3, 3}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto con = con::Console::memory("", nullptr, {.terminal = true});
    MatrixFill m = worm_on(7, c.body, c.dir, -1);
    EXPECT_EQ(matrixfill::move_worm(*con, m), c.moved);
    std::vector<Point> now = worm_points(m);
    EXPECT_EQ(now[0], c.head);
    EXPECT_EQ(board(*con, c.head.x, c.head.y), '@');
    EXPECT_EQ(board(*con, now[1].x, now[1].y), 'O');
    if (c.head == c.body[0]) {
      EXPECT_EQ(now, c.body);  // a refused step changes nothing
    }
  }
}

TEST(MatrixfillWormGrow, NewCellIsLeftOfTheTailOrTheEndOfItsRow) {
  const std::pair<Point, Point> cases[] = {
      {{3, 1}, {2, 1}},
      {{0, 3}, {6, 3}},
      {{0, 0}, {6, 0}},
  };
  for (const auto& [tail, grown] : cases) {
    auto con = con::Console::memory("", nullptr, {.terminal = true});
    MatrixFill m = worm_on(7, {{3, 5}, {3, 4}, {2, 4}, {1, 4}, tail}, kRight, -1);
    ASSERT_TRUE(matrixfill::grow_worm(*con, m));
    EXPECT_EQ(m.worm_len, 6);
    EXPECT_EQ(worm_points(m)[5], grown) << "tail (" << tail.x << ", " << tail.y << ")";
    EXPECT_EQ(board(*con, grown.x, grown.y), 'O');
  }
}

// The cell list holds N x N entries: a worm that would need more ends its run.
TEST(MatrixfillWormGrow, AFullCellListEndsTheRun) {
  auto con = con::Console::memory("", nullptr, {.terminal = true});
  std::vector<Point> body = {{1, 0}};
  while (body.size() < 25) body.push_back({4, 4});
  MatrixFill m = worm_on(5, body, kLeft, 0);  // the target at (0, 0), one step away
  Script script;
  EXPECT_FALSE(matrixfill::worm_step(*con, m, script.dice()));
  EXPECT_EQ(m.worm_len, 25);
  EXPECT_EQ(m.worm_cells.size(), 25u);
  EXPECT_EQ(worm_points(m)[0], (Point{0, 0}));
}

TEST(MatrixfillWormTarget, CandidatesOnTheWormArePassedOver) {
  Script script{{18, 10}};  // cell 5, the head; then cell 30
  auto con = con::Console::memory("", nullptr, {.terminal = true});
  MatrixFill m = worm_on(7, {{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}, kRight, -1);
  ASSERT_TRUE(matrixfill::place_target(*con, m, script.dice()));
  EXPECT_EQ(m.target_cell, 30);
  EXPECT_EQ(board(*con, 2, 4), '$');
  EXPECT_EQ(board(*con, 5, 0), ' ');
  EXPECT_EQ(script.reseeds, 1);
}

// Seeded with the same second, the generator offers the reached target
// again first; the new target must still be off the worm.
TEST(MatrixfillWormTarget, NeverOnTheWormWithinTheSameSecond) {
  for (std::time_t now : {0, 1, 1700000000, 1700000001}) {
    con::RecordingClock clock(now);
    auto con = con::Console::memory("", &clock, {.terminal = true});
    MatrixFill m = worm_on(7, {{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}, kRight, -1);
    matrixfill::Dice dice = matrixfill::console_dice(*con);
    ASSERT_TRUE(matrixfill::place_target(*con, m, dice));
    int first = m.target_cell;
    EXPECT_EQ(matrixfill::target_reached(m), 0);
    m.worm_cells[0] = first;  // the head reaches it
    EXPECT_EQ(matrixfill::target_reached(m), 1);
    m.target_cell = -1;
    ASSERT_TRUE(matrixfill::place_target(*con, m, dice));
    EXPECT_NE(m.target_cell, first);
    for (int i = 0; i < m.worm_len; ++i) EXPECT_NE(m.target_cell, m.worm_cells[i]);
  }
}

TEST(MatrixfillWormTarget, NoFreeCellLeftEndsTheRun) {
  std::vector<Point> body;
  for (Point p : matrixfill::zigzag_order(5)) body.insert(body.begin(), p);
  auto con = con::Console::memory("", nullptr, {.terminal = true});
  MatrixFill m = worm_on(5, body, kRight, -1);
  Script script;
  EXPECT_FALSE(matrixfill::worm_step(*con, m, script.dice()));
  EXPECT_EQ(m.target_cell, -1);
  EXPECT_EQ(script.used, 0u);
}

}  // namespace
