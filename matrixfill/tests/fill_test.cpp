// The menu, its prompts, the drawing frame and the seven fill orders.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "matrixfill.h"

namespace {

using matrixfill::Point;
using Order = std::vector<Point> (*)(int);
using Table = std::array<std::array<int, 5>, 5>;  // [y][x]: the step drawing that cell

// Typed out instead of built from fill_names, so renaming or reordering an entry there fails the
// prompt tests.
const std::string kMenu =
    "NxN행렬을 채우는 순서를 보여주는 프로그램\n"
    "채우기 방식 번호를 선택해주세요\n\n"
    "===================목록==================\n\n"
    "1번 : 일반\n"
    "2번 : 지그재그\n"
    "3번 : 직각\n"
    "4번 : 직각지그재그\n"
    "5번 : 경사\n"
    "6번 : 경사지그재그\n"
    "7번 : 달팽이\n"
    "8번 : 지렁이(자율주행)\n"
    "\n";
const std::string kAskEntry = "> 방식 선택(1-8) : ";
const std::string kAskN = "> NxN 행렬의 N(5-20) : ";
const std::string kRefused = "@ 유효한 숫자가 아닙니다!\n";
const std::string kRule = "-----------------------------------------\n";

// The two members describe the same path from both sides: if order gives p as its k-th cell,
// counting from 1, then steps[p.y][p.x] is k.
struct Method {
  const char* name;
  Order order;
  Table steps;
};

// Kept in menu order, because the drawing test takes kMethods[entry - 1] for a typed entry. The
// snail table shows how to read a path: runs of 5, 4, 4 and 3 cells bring step 16 to column 0 of
// row 1.
const Method kMethods[] = {
    {"normal",
     matrixfill::normal_order,
     {{{1, 2, 3, 4, 5},
       {6, 7, 8, 9, 10},
       {11, 12, 13, 14, 15},
       {16, 17, 18, 19, 20},
       {21, 22, 23, 24, 25}}}},
    {"zigzag",
     matrixfill::zigzag_order,
     {{{1, 2, 3, 4, 5},
       {10, 9, 8, 7, 6},
       {11, 12, 13, 14, 15},
       {20, 19, 18, 17, 16},
       {21, 22, 23, 24, 25}}}},
    {"right angle",
     matrixfill::right_angle_order,
     {{{1, 2, 5, 10, 17},
       {4, 3, 6, 11, 18},
       {9, 8, 7, 12, 19},
       {16, 15, 14, 13, 20},
       {25, 24, 23, 22, 21}}}},
    {"right angle zigzag",
     matrixfill::right_angle_zigzag_order,
     {{{1, 4, 5, 16, 17},
       {2, 3, 6, 15, 18},
       {9, 8, 7, 14, 19},
       {10, 11, 12, 13, 20},
       {25, 24, 23, 22, 21}}}},
    {"diagonal",
     matrixfill::diagonal_order,
     {{{1, 3, 6, 10, 15},
       {2, 5, 9, 14, 19},
       {4, 8, 13, 18, 22},
       {7, 12, 17, 21, 24},
       {11, 16, 20, 23, 25}}}},
    {"diagonal zigzag",
     matrixfill::diagonal_zigzag_order,
     {{{1, 2, 6, 7, 15},
       {3, 5, 8, 14, 16},
       {4, 9, 13, 17, 22},
       {10, 12, 18, 21, 23},
       {11, 19, 20, 24, 25}}}},
    {"snail",
     matrixfill::snail_order,
     {{{1, 2, 3, 4, 5},
       {16, 17, 18, 19, 6},
       {15, 24, 25, 20, 7},
       {14, 23, 22, 21, 8},
       {13, 12, 11, 10, 9}}}},
};

// The cell shown at a 0-based screen column and row (blank when nothing is there).
char at(const con::Console& con, int col, int row) {
  auto screen = con.screen();
  // The row is tested first, since screen[row] may be read only when that row exists. Rows can
  // differ in length, so the column is checked against its own row.
  if (row >= static_cast<int>(screen.size()) ||
      col >= static_cast<int>(screen[row].size()))
    return ' ';
  return screen[row][col];
}

// Looks at the screen at every pause: which cells carry a mark by then.
class SnapshotClock : public con::Clock {
 public:
  // draw_fill_cell writes its mark before it sleeps, so the screen copied here already holds it:
  // shots[0] shows step 1. Both vectors grow together, one entry for each pause.
  void sleep_ms(int ms) override {
    pauses.push_back(ms);
    shots.push_back(con->screen());
  }
  std::time_t now() override { return 0; }
  // Console::memory takes the clock's address, so the console can be filled in only afterwards. It
  // must be set before the first pause, which reads through it.
  con::Console* con = nullptr;
  std::vector<int> pauses;
  std::vector<std::vector<std::string>> shots;
};

TEST(MatrixfillFillOrder, FiveByFiveMatchesTheMethodsTables) {
  for (const Method& m : kMethods) {
    SCOPED_TRACE(m.name);
    std::vector<Point> cells = m.order(5);
    ASSERT_EQ(cells.size(), 25u);
    for (int k = 0; k < 25; ++k) {
      const Point& p = cells[k];
      // Asserted rather than expected, because p indexes the step table on the next line.
      ASSERT_TRUE(p.x >= 0 && p.x < 5 && p.y >= 0 && p.y < 5) << "step " << k + 1;
      EXPECT_EQ(m.steps[p.y][p.x], k + 1) << "cell (" << p.x << ", " << p.y << ")";
    }
  }
}

TEST(MatrixfillFillOrder, EveryMethodVisitsEveryCellOnceForEveryN) {
  for (const Method& m : kMethods) {
    // 5 to 20 is the range the menu's prompt accepts for N.
    for (int n = 5; n <= 20; ++n) {
      SCOPED_TRACE(std::string(m.name) + " N=" + std::to_string(n));
      std::vector<Point> cells = m.order(n);
      // Together with the range check and the check for repeats, this count proves full coverage:
      // n * n different cells inside the board leave none out.
      ASSERT_EQ(static_cast<int>(cells.size()), n * n);
      std::set<std::pair<int, int>> seen;
      for (const Point& p : cells) {
        ASSERT_TRUE(p.x >= 0 && p.x < n && p.y >= 0 && p.y < n);
        EXPECT_TRUE(seen.insert({p.x, p.y}).second)
            << "(" << p.x << ", " << p.y << ") twice";
      }
    }
  }
}

TEST(MatrixfillFillOrder, SnailEndsInTheCentreForOddNAndBesideItForEven) {
  for (int n = 5; n <= 20; ++n) {
    Point last = matrixfill::snail_order(n).back();
    // An even N has four middle cells, and the spiral stops in the lower left one. For N = 6 that
    // is column 2, row 3; for N = 5 the single centre is column 2, row 2.
    Point expected = n % 2 == 1 ? Point{n / 2, n / 2} : Point{n / 2 - 1, n / 2};
    EXPECT_EQ(last, expected) << "N=" << n;
  }
  EXPECT_EQ(matrixfill::snail_order(5).back(), (Point{2, 2}));
  EXPECT_EQ(matrixfill::snail_order(6).back(), (Point{2, 3}));
}

TEST(MatrixfillFillDrawing, EachPauseShowsTheCellsDrawnSoFarInTheMethodsOrder) {
  for (int entry = 1; entry <= 7; ++entry) {
    const Method& method = kMethods[entry - 1];
    SCOPED_TRACE(method.name);
    SnapshotClock clock;
    // Input stops after N, so run_menu draws one picture and returns at the next entry prompt. The
    // terminal option is needed for the marks to land at their screen positions.
    auto con = con::Console::memory(std::to_string(entry) + "\n5\n", &clock,
                                    {.terminal = true});
    clock.con = con.get();
    matrixfill::MatrixFill m;
    matrixfill::run_menu(*con, m);

    // One 30 ms pause for each of the 25 cells, and none from the menu or the prompts. It also
    // guarantees that shots[k] exists in the loop below.
    ASSERT_EQ(clock.pauses, std::vector<int>(25, 30));
    // The k-th pause shows exactly the cells of steps 1 to k.
    for (int k = 0; k < 25; ++k) {
      const auto& shot = clock.shots[k];
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
          // origin_x is 50 counted from 1, so picture column 0 is screen column 49. Cells lie two
          // columns apart, which puts x = 4 at column 57.
          int col = 49 + 2 * x;
          // The bounds are checked here because at() reads the console's present screen, not a
          // stored shot.
          char c = y < static_cast<int>(shot.size()) &&
                           col < static_cast<int>(shot[y].size())
                       ? shot[y][col]
                       : ' ';
          // The comparison works both ways: a cell drawn by now must show its mark, and a later
          // one must not. At k = 0 only the cell of step 1 may have one.
          EXPECT_EQ(c == '@', method.steps[y][x] <= k + 1)
              << "pause " << k + 1 << " cell (" << x << ", " << y << ")";
        }
    }
  }
}

// Entry 1 with N = 5 twice: the marks of each cycle in its own 23-row band,
// the rule on the band's last row, the next cycle's text right below it.
TEST(MatrixfillFillDrawing, EachCycleDrawsInTheNextBand) {
  auto con = con::Console::memory("1\n5\n1\n5\n", nullptr, {.terminal = true});
  matrixfill::MatrixFill m;
  matrixfill::run_menu(*con, m);
  auto screen = con->screen();

  for (int band : {0, 23}) {
    SCOPED_TRACE("band " + std::to_string(band));
    // Stops one row short of the band's end, since row band + 22 holds the rule.
    for (int row = band; row < band + 22; ++row)
      for (int col = 47; col < 100; ++col) {
        // Marks belong in the band's first five rows at columns 49, 51, 53, 55 and 57; the gaps
        // between them must stay blank.
        bool mark = row < band + 5 && col >= 49 && col <= 57 && (col - 49) % 2 == 0;
        EXPECT_EQ(at(*con, col, row), mark ? '@' : ' ')
            << "col " << col << " row " << row;
      }
    ASSERT_GT(screen.size(), static_cast<std::size_t>(band + 23));
    // The substr drops the line end from the 41 dashes, as a screen row holds none.
    EXPECT_EQ(screen[band + 22], kRule.substr(0, 41));
    EXPECT_EQ(screen[band + 23].rfind("NxN행렬을 채우는 순서를 보여주는 프로그램", 0),
              0u);
  }
  // finish_drawing adds 23 for each picture, so two cycles go from 0 through 23 to 46.
  EXPECT_EQ(m.band_top, 46);
}

struct PromptCase {
  const char* what;
  std::string input;
  std::string dialogue;  // from the first prompt up to the picture
  int cells;             // marks of the picture
};

// On a pipe the marks follow each other on one line; the texts are unchanged.
TEST(MatrixfillFillPrompt, RefusalsComplainAndAskTheSamePromptAgain) {
  const std::string long_letters(100 * 1024, 'x');
  const std::string long_digits(100 * 1024, '7');
  // Each input runs out after one accepted N, so a case draws a single picture. In the last one a
  // 6 kept from "5 6" would be taken as the next cycle's entry and draw a second.
  const PromptCase cases[] = {
      {"7abc chooses 7; 4 and 21 refused without asking the entry again",
       "7abc\n4\n21\n5\n", kAskEntry + kAskN + kRefused + kAskN + kRefused + kAskN, 25},
      {"out-of-range entries, letters and signs", "0\n9\n-1\nabc\n+3\n20\n",
       kAskEntry + kRefused + kAskEntry + kRefused + kAskEntry + kRefused + kAskEntry +
           kRefused + kAskEntry + kAskN,
       400},
      {"numbers beyond 32 bits and 100 KB lines",
       "99999999999\n" + long_letters + "\n-4294967297\n2\n" + long_digits + "\n" +
           long_letters + "\n6\n",
       kAskEntry + kRefused + kAskEntry + kRefused + kAskEntry + kRefused + kAskEntry +
           kAskN + kRefused + kAskN + kRefused + kAskN,
       36},
      {"blank lines are skipped, the rest of an accepted line is dropped",
       "\n  \n1 2\n5 6\n", kAskEntry + kAskN, 25},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.what);
    con::RecordingClock clock;
    auto con = con::Console::memory(c.input, &clock);
    matrixfill::MatrixFill m;
    matrixfill::run_menu(*con, m);
    // Input ends at the next cycle's first prompt, and so does the program.
    std::string expected = kMenu + c.dialogue + std::string(c.cells, '@') + kRule +
                           kMenu + kAskEntry + kRefused;
    // The closing refusal answers no typed text: the prompt writes it when it meets the end of
    // input.
    EXPECT_EQ(con->output(), expected);
    // The pause depends only on the number of cells: the 400 marks of N = 20 add up to 12000 ms.
    EXPECT_EQ(clock.total_slept_ms(), 30LL * c.cells);
  }
}

TEST(MatrixfillFillPrompt, EndOfInputAtEitherPromptEndsTheProgram) {
  const std::pair<std::string, std::string> cases[] = {
      {"", kAskEntry + kRefused},
      {"3\n", kAskEntry + kAskN + kRefused},
      {"abc", kAskEntry + kRefused + kAskEntry + kRefused},
      {"3\n4\n", kAskEntry + kAskN + kRefused + kAskN + kRefused},
  };
  // The end of input costs one refusal and no further prompt. So "abc" shows two refusals, one for
  // the letters and one for the end, while the empty input shows one.
  for (const auto& [input, dialogue] : cases) {
    SCOPED_TRACE(input);
    con::RecordingClock clock;
    auto con = con::Console::memory(input, &clock);
    matrixfill::MatrixFill m;
    matrixfill::run_menu(*con, m);  // returns instead of asking forever
    EXPECT_EQ(con->output(), kMenu + dialogue);
    // No case gets as far as an accepted N, so no cell may have been drawn.
    EXPECT_TRUE(clock.sleeps().empty());
  }
}

}  // namespace
