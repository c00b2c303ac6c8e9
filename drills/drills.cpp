/*
 * Breaks a typed salary into notes and coins, then draws seven star patterns of one typed size.
 * The row functions hold the arithmetic and touch no console; the triangles, the diamond and the
 * sand glass loop over them and send each Row out through write_run and end_row. triangle_program
 * fixes the order: salary prompt, breakdown, size prompt, patterns in table order, pause. Both
 * numbers come from the same console input, so what the first read leaves unread is what the
 * second one meets.
 */
#include "drills.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace drills {

namespace {

struct Denomination {
  int value;
  const char* line;  // printf format taking the count
};

// Must stay in descending order and end in 1: currency_breakdown takes each value in turn, and the
// 1 absorbs whatever is left. An entry too few would leave a zero value to divide by.
constexpr std::array<Denomination, kDenominationCount> denominations{{
    {10000, "10000원권  %d 매\n"},
    {5000, "5000원권  %d 매\n"},
    {1000, "1000원권  %d 매\n"},
    {500, "500원권  %d 매\n"},
    {100, "100원권  %d 매\n"},
    {50, "50원권  %d 매\n"},
    {10, "10원권  %d 매\n"},
    {5, "5원권  %d 매\n"},
    {1, "1원권  %d 매\n"},
}};

// A count below 1 prints nothing, so the row holds 0 there.
Row make_row(long long blanks, long long stars) {
  return {std::max(blanks, 0LL), std::max(stars, 0LL)};
}

// Writes count copies of c; a count below 1 writes nothing.  A long run
// goes out piece by piece, flushed, because the console keeps its output
// until a flush and a huge size must not pile up in memory.
void write_run(con::Console& con, char c, long long count) {
  char piece[4096];
  std::memset(piece, c, sizeof piece);
  while (count > 0) {
    long long n = std::min<long long>(count, sizeof piece);
    con.write(std::string_view(piece, static_cast<std::size_t>(n)));
    count -= n;
    // Flushes only between pieces; the last piece waits for the flush in end_row. A run of 5000
    // goes out as 4096, a flush, then 904.
    if (count > 0) con.OUT();
  }
}

void end_row(con::Console& con) {
  con.write("\n");
  con.OUT();
}

void write_row(con::Console& con, Row row) {
  write_run(con, ' ', row.blanks);
  write_run(con, '*', row.stars);
  end_row(con);
}

void triangle1(con::Console& con, int n) {
  con.write("\n--------triangle1 (Left down Triangle)------\n");
  for (int i = 0; i < n; ++i) write_row(con, triangle1_row(n, i));
}

void triangle2(con::Console& con, int n) {
  con.write("\n--------triangle2 (Left up Triangle)------\n");
  for (int i = 0; i < n; ++i) {
    // The numbers equal those of triangle4; writing the stars first moves the slope to the right
    // and leaves trailing blanks, so row 1 of size 4 is three stars and one blank.
    Row row = triangle2_row(n, i);
    write_run(con, '*', row.stars);
    write_run(con, ' ', row.blanks);
    end_row(con);
  }
}

void triangle3(con::Console& con, int n) {
  con.write("\n-------triangle3 (Right down Triangle)------\n");
  for (int i = 0; i < n; ++i) write_row(con, triangle3_row(n, i));
}

void triangle4(con::Console& con, int n) {
  con.write("\n--------triangle4 (Right up Triangle)------\n");
  for (int i = 0; i < n; ++i) write_row(con, triangle4_row(n, i));
}

void diamond(con::Console& con, int n) {
  con.write("\n--------Diamond------\n");
  for (int i = 0; i < n; ++i) write_row(con, diamond_upper_row(n, i));
  for (int i = 0; i < n; ++i) write_row(con, diamond_lower_row(n, i));
}

void sand_glass(con::Console& con, int n) {
  con.write("\n--------SandGlass------\n");
  for (int i = 0; i < n; ++i) write_row(con, sand_glass_upper_row(n, i));
  for (int i = 0; i < n; ++i) write_row(con, sand_glass_lower_row(n, i));
}

// Shares the diamond's heading.  The two full rows are written whatever
// the size, so a size below 1 leaves two empty lines.
void square_outline(con::Console& con, int n) {
  con.write("\n--------Diamond------\n");
  write_row(con, {0, n});
  // Sizes 1 and 2 have no middle line, while size 4 has two, each a star, two blanks and a star.
  // Widening before the subtraction keeps n - 2 from overflowing for the smallest int.
  for (long long i = 0; i < static_cast<long long>(n) - 2; ++i) {
    con.write("*");
    write_run(con, ' ', static_cast<long long>(n) - 2);
    con.write("*");
    end_row(con);
  }
  write_row(con, {0, n});
}

using Pattern = void (*)(con::Console&, int);
constexpr std::array<Pattern, 7> pattern_table{triangle1,     triangle2, triangle3,
                                               triangle4,     diamond,   sand_glass,
                                               square_outline};

void currency_count(con::Console& con) {
  int salary = 13502;
  con.write("월급을 입력하세요 : ");
  // The prompt has no line end and would stay held back, so it is flushed before the read.
  con.OUT();
  con.read_number(salary);  // unreadable: the preset stays
  std::array<int, kDenominationCount> counts = currency_breakdown(salary);
  for (int k = 0; k < kDenominationCount; ++k)
    con.print(denominations[k].line, counts[k]);
}

using Exercise = void (*)(con::Console&);
constexpr Exercise currency_exercise = currency_count;

}  // namespace

// Greedy division, largest value first: 13502 gives one 10000 (3502 left), no 5000, three 1000
// (502 left), one 500 (2 left) and two 1. Integer division truncates toward zero, so a negative
// salary gives negative counts, and the product taken off never exceeds what is left in magnitude.
std::array<int, kDenominationCount> currency_breakdown(int salary) {
  std::array<int, kDenominationCount> counts{};
  for (int k = 0; k < kDenominationCount; ++k) {
    counts[k] = salary / denominations[k].value;
    salary -= counts[k] * denominations[k].value;
  }
  return counts;
}

Row triangle1_row(int, int i) { return make_row(0, i); }
// The leading 0LL makes the whole sum long long before n is added, here and in the rows below.
Row triangle2_row(int n, int i) { return make_row(i, 0LL + n - i); }
Row triangle3_row(int n, int i) { return make_row(0LL + n - i, i); }
Row triangle4_row(int n, int i) { return make_row(i, 0LL + n - i); }
// Row 0 computes -1 stars, which make_row turns into 0, so the half opens with a line of blanks
// only. Size 4 gives 0, 1, 3, 5 stars.
Row diamond_upper_row(int n, int i) { return make_row(0LL + n - i, 2LL * i - 1); }
// Even widths, starting at the widest line of the diamond: size 4 gives 8, 6, 4, 2 stars.
Row diamond_lower_row(int n, int i) { return make_row(i, 2 * (0LL + n - i)); }
Row sand_glass_upper_row(int n, int i) { return make_row(i, 2 * (0LL + n - i) - 1); }
Row sand_glass_lower_row(int n, int i) { return make_row(0LL + n - i, 2LL * i - 1); }

void triangle_program(con::Console& con) {
  con.write("화폐종류별 매수 계산 프로그램\n");
  currency_exercise(con);
  con.write("삼각형프로그램\n");
  con.write("숫자 입력 : ");
  con.OUT();
  int n = 0;
  con.read_number(n);  // unreadable: the size stays 0
  for (Pattern pattern : pattern_table) pattern(con, n);
  con.platform_pause();
}

}  // namespace drills
