// The league table: six clubs, re-sorted in place by points, wins or goals.
#pragma once

#include <array>
#include <string>

#include "console.h"

namespace leaguetable {

struct team_record {
  std::string name;
  int games;
  int wins;
  int draws;
  int losses;
  int goals_for;
  int goals_against;
};

using table = std::array<team_record, 6>;

// Keys of sort().
enum key_type : int { kPoints = 1, kWins = 2, kGoals = 3 };

table initial_table();
int points(const team_record& team);
int goal_difference(const team_record& team);

// Descending exchange sort; tied clubs end up wherever the exchanges with
// other clubs carry them, so the result depends on the order before.
void sort(table& teams, int key);

int disp_menu(con::Console& console);
void printrank(con::Console& console, const table& teams);
void ucl(con::Console& console, const table& teams);

// The menu loop; returns the exit status.
int run(con::Console& console);

}  // namespace leaguetable
