/*
 * Checks the drills at two levels: the breakdown and row functions against tables written by hand,
 * and whole runs of triangle_program on an in-memory console, whose complete output is compared as
 * one string. The expected string is put together from prompts, headings, breakdown lines and one
 * body per pattern. Those texts are spelled out here apart from the program's own, so a change of
 * wording or pattern order has to be made in both places. Only the pause text is taken from the
 * console itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console.h"
#include "drills.h"

namespace {

using Counts = std::array<int, drills::kDenominationCount>;

TEST(CurrencyBreakdown, CountsEachDenominationLargestFirst) {
  struct Case {
    int salary;
    Counts counts;
  };
  // The negative rows rely on division truncating toward zero, which mirrors the positive counts.
  // The smallest int is written as a subtraction because 2147483648 does not fit an int before the
  // minus is applied.
  const Case cases[] = {
      {13502, {1, 0, 3, 1, 0, 0, 0, 0, 2}},
      {38888, {3, 1, 3, 1, 3, 1, 3, 1, 3}},
      {300, {0, 0, 0, 0, 3, 0, 0, 0, 0}},
      {0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-13502, {-1, 0, -3, -1, 0, 0, 0, 0, -2}},
      {2147483647, {214748, 0, 3, 1, 1, 0, 4, 1, 2}},
      {-2147483647 - 1, {-214748, 0, -3, -1, -1, 0, -4, -1, -3}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(drills::currency_breakdown(c.salary), c.counts) << c.salary;
}

using drills::Row;

}  // namespace

namespace drills {
// Lets GoogleTest show a failing row as (blanks,stars). It is found by argument-dependent lookup,
// so it has to stand in Row's own namespace, which is why the unnamed namespace is closed around
// it.
void PrintTo(const Row& r, std::ostream* os) {
  *os << "(" << r.blanks << "," << r.stars << ")";
}
}  // namespace drills

namespace {

using RowFn = Row (*)(int, int);

// Collects rows 0 to n - 1 in drawing order. n must not be negative, since reserve would take it
// as a huge unsigned size.
std::vector<Row> rows(RowFn fn, int n) {
  std::vector<Row> out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) out.push_back(fn(n, i));
  return out;
}

// Appends the lower half after the upper one, as diamond and sand_glass write them.
std::vector<Row> rows(RowFn upper, RowFn lower, int n) {
  std::vector<Row> out = rows(upper, n);
  for (const Row& r : rows(lower, n)) out.push_back(r);
  return out;
}

// Rows for size 4 as (blanks, stars); triangle2 writes its stars first.
TEST(PatternRows, SizeFour) {
  EXPECT_EQ(rows(drills::triangle1_row, 4),
            (std::vector<Row>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
  EXPECT_EQ(rows(drills::triangle2_row, 4),
            (std::vector<Row>{{0, 4}, {1, 3}, {2, 2}, {3, 1}}));
  EXPECT_EQ(rows(drills::triangle3_row, 4),
            (std::vector<Row>{{4, 0}, {3, 1}, {2, 2}, {1, 3}}));
  EXPECT_EQ(rows(drills::triangle4_row, 4),
            (std::vector<Row>{{0, 4}, {1, 3}, {2, 2}, {3, 1}}));
  EXPECT_EQ(
      rows(drills::diamond_upper_row, drills::diamond_lower_row, 4),
      (std::vector<Row>{{4, 0}, {3, 1}, {2, 3}, {1, 5}, {0, 8}, {1, 6}, {2, 4}, {3, 2}}));
  EXPECT_EQ(
      rows(drills::sand_glass_upper_row, drills::sand_glass_lower_row, 4),
      (std::vector<Row>{{0, 7}, {1, 5}, {2, 3}, {3, 1}, {4, 0}, {3, 1}, {2, 3}, {1, 5}}));
}

// Twice this n is 4294967294, beyond int, so the doubling has to happen in long long. The last
// upper diamond row has n - (n - 1) = 1 blank and 2 * 2147483646 - 1 = 4294967291 stars.
TEST(PatternRows, LargestSizeDoesNotOverflow) {
  const int n = 2147483647;
  EXPECT_EQ(drills::diamond_lower_row(n, 0), (Row{0, 4294967294LL}));
  EXPECT_EQ(drills::sand_glass_upper_row(n, 0), (Row{0, 4294967293LL}));
  EXPECT_EQ(drills::diamond_upper_row(n, n - 1), (Row{1, 4294967291LL}));
}

// ---- the whole run on a console ----

const std::string kStart = "화폐종류별 매수 계산 프로그램\n월급을 입력하세요 : ";
const std::string kSizePrompt = "삼각형프로그램\n숫자 입력 : ";
const char* const kT1 = "\n--------triangle1 (Left down Triangle)------\n";
const char* const kT2 = "\n--------triangle2 (Left up Triangle)------\n";
const char* const kT3 = "\n-------triangle3 (Right down Triangle)------\n";
const char* const kT4 = "\n--------triangle4 (Right up Triangle)------\n";
const char* const kDiamond = "\n--------Diamond------\n";
const char* const kSand = "\n--------SandGlass------\n";

// Builds the breakdown lines with no use of the program's denominations table, so a wrong value,
// order or format there shows up as a difference.
std::string breakdown(const Counts& c) {
  const char* units[] = {"10000", "5000", "1000", "500", "100", "50", "10", "5", "1"};
  std::string out;
  for (int k = 0; k < drills::kDenominationCount; ++k)
    out += std::string(units[k]) + "원권  " + std::to_string(c[k]) + " 매\n";
  return out;
}

const Counts k13502 = {1, 0, 3, 1, 0, 0, 0, 0, 2};

// Each pattern's rows, in table order, joined with the headings.
std::string patterns(const std::array<std::string, 7>& bodies) {
  // The diamond heading stands twice because square_outline, the last pattern, prints it too.
  const std::string headings[] = {kT1, kT2, kT3, kT4, kDiamond, kSand, kDiamond};
  std::string out;
  for (int k = 0; k < 7; ++k) out += headings[k] + bodies[k];
  return out;
}

// Records what platform_pause writes on an empty in-memory console, so the expected output follows
// the pause text whatever its wording.
std::string pause_text() {
  auto con = con::Console::memory("");
  con->platform_pause();
  return con->output();
}

// One whole run: the typed input, the expected counts, and the expected lines of each pattern
// without its heading, in the order of pattern_table.
struct DrillCase {
  const char* name;
  std::string input;
  Counts counts;
  std::array<std::string, 7> bodies;
};

// Prints just the case name in failure messages instead of a dump of the whole struct.
void PrintTo(const DrillCase& d, std::ostream* os) { *os << d.name; }

class DrillsRun : public testing::TestWithParam<DrillCase> {};

TEST_P(DrillsRun, PrintsBreakdownAndPatternsThenPauses) {
  const DrillCase& r = GetParam();
  auto con = con::Console::memory(r.input);
  drills::triangle_program(*con);
  EXPECT_EQ(con->output(), kStart + breakdown(r.counts) + kSizePrompt +
                               patterns(r.bodies) + pause_text());
}

// With a size of 0 or less the row loops never run; the two line ends come from the top and bottom
// rows of square_outline, which are written regardless.
const std::array<std::string, 7> kEmptyPatterns = {"", "", "", "", "", "", "\n\n"};

// The function at the end names each test after its case, so names must be unique and free of
// blanks and punctuation. In SizeOne the diamond is one blank line of width 1 and then two stars,
// from rows (1,0) and (0,2); the sand glass is one star and then a blank, from (0,1) and (1,0).
INSTANTIATE_TEST_SUITE_P(
    Cases, DrillsRun,
    testing::Values(
        DrillCase{"SizeOne",
                  "13502\n1\n",
                  k13502,
                  {"\n", "*\n", " \n", "*\n", " \n**\n", "*\n \n", "*\n*\n"}},
        // Both numbers on one line answer both prompts.
        DrillCase{"SizeTwoOnTheSalaryLine",
                  "38888 2\n",
                  {3, 1, 3, 1, 3, 1, 3, 1, 3},
                  {"\n*\n", "**\n* \n", "  \n *\n", "**\n *\n", "  \n *\n****\n **\n",
                   "***\n *\n  \n *\n", "**\n**\n"}},
        DrillCase{"SizeFour",
                  "300\n4\n",
                  {0, 0, 0, 0, 3, 0, 0, 0, 0},
                  {"\n*\n**\n***\n", "****\n*** \n**  \n*   \n",
                   "    \n   *\n  **\n ***\n", "****\n ***\n  **\n   *\n",
                   "    \n   *\n  ***\n *****\n********\n ******\n  ****\n   **\n",
                   "*******\n *****\n  ***\n   *\n    \n   *\n  ***\n *****\n",
                   "****\n*  *\n*  *\n****\n"}},
        DrillCase{"SizeZero", "0\n0\n", {0, 0, 0, 0, 0, 0, 0, 0, 0}, kEmptyPatterns},
        DrillCase{"NegativeSize",
                  "-13502\n-3\n",
                  {-1, 0, -3, -1, 0, 0, 0, 0, -2},
                  kEmptyPatterns},
        // An unreadable salary keeps 13502 and its text blocks the size too.
        DrillCase{"NoNumbers", "abc\n5\n", k13502, kEmptyPatterns},
        DrillCase{"EndOfInput", "", k13502, kEmptyPatterns}),
    [](const testing::TestParamInfo<DrillCase>& info) { return info.param.name; });

}  // namespace
