// Exercise collection: a salary broken down into notes and coins, then
// seven star patterns of one typed size.
#pragma once

#include <array>

#include "console.h"

namespace drills {

constexpr int kDenominationCount = 9;

// How many of each denomination, largest first, make up the salary.
std::array<int, kDenominationCount> currency_breakdown(int salary);

// One row of a pattern: blanks, then stars (triangle2 prints its stars
// first); a count below 1 is held as 0.  Wider than int so 2n does not
// overflow for any size.
struct Row {
  long long blanks;
  long long stars;
  bool operator==(const Row&) const = default;
};

// Row i (0-based within its half) of each pattern for size n.
Row triangle1_row(int n, int i);
Row triangle2_row(int n, int i);
Row triangle3_row(int n, int i);
Row triangle4_row(int n, int i);
Row diamond_upper_row(int n, int i);
Row diamond_lower_row(int n, int i);
Row sand_glass_upper_row(int n, int i);
Row sand_glass_lower_row(int n, int i);

// The whole run: breakdown, patterns, then the platform pause.
void triangle_program(con::Console& con);

}  // namespace drills
