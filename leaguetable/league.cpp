/*
 * Runs a menu over a table of six clubs built into the code, printing it, sorting it by a chosen
 * key, or listing the first four clubs. run owns the single table and passes it to sort by
 * reference, so each sort starts from the order the previous choice left. Points and goal
 * difference are not stored but worked out from the record whenever needed. The loop ends on
 * choice 0 or at the end of input.
 */
#include "league.h"

#include <array>
#include <string>
#include <utility>

namespace leaguetable {

namespace {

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

// Three points a win and one a draw: chelsea's 21 wins and 9 draws make 72, just ahead of
// tottenham's 71 from 23 and 2.
int points(const team_record& team) { return 3 * team.wins + team.draws; }

int goal_difference(const team_record& team) {
  return team.goals_for - team.goals_against;
}

// Goals scored is the default, so a key added to key_type needs its own case here or it sorts by
// goals.
int key_of(const team_record& team, int key) {
  switch (key) {
    case kPoints: return points(team);
    case kWins: return team.wins;
    default: return team.goals_for;
  }
}

table initial_table() {
  return {{
      {"tottenham", 38, 23, 2, 13, 67, 39},
      {"chelsea", 38, 21, 9, 8, 63, 39},
      {"liverpool", 38, 30, 7, 1, 89, 22},
      {"arsenal", 38, 21, 7, 10, 73, 51},
      {"man_utd", 38, 19, 9, 10, 65, 54},
      {"man_city", 38, 32, 2, 4, 95, 23},
  }};
}

// Descending exchange sort; tied clubs end up wherever the exchanges with
// other clubs carry them, so the result depends on the order before.
void sort(table& teams, int key) {
  // After pass i, slot i holds the largest key among the slots from i on. The strict comparison
  // never exchanges two equal keys directly.
  for (std::size_t i = 0; i + 1 < teams.size(); ++i)
    for (std::size_t j = i + 1; j < teams.size(); ++j)
      if (key_of(teams[i], key) < key_of(teams[j], key)) std::swap(teams[i], teams[j]);
}

int disp_menu(con::Console& con) {
  con.line("\n===[ EPL 리그 순위 조회 ]===");
  con.line("1. 초기 값");
  con.line("2. 최종 순위별 정렬");
  con.line("3. 승수순  정렬");
  con.line("4. 득점순 정렬");
  con.line("5. UCL 진출팀");
  con.line("0. 종료");
  con.line("----------------------------");
  con.write("> 번호 선택 : ");
  con.OUT();
  // The end of input ends the table as if 0 were chosen.
  if (con.input_over()) return 0;
  return con.read_menu_choice();
}

void printrank(con::Console& con, const table& teams) {
  const std::string rule(60, '=');
  con.line(rule);
  con.line("   팀 명    경기수 승점   승    무    패  골득실 득점  실점");
  con.line(rule);
  for (const team_record& t : teams)
    con.print("%10s %5d %5d %5d %5d %5d %5d %5d %5d\n", t.name.c_str(), t.games,
              points(t), t.wins, t.draws, t.losses, goal_difference(t), t.goals_for,
              t.goals_against);
}

// Takes the first four slots as they stand, so the caller must sort by points first, as run does;
// that yields man_city 98, liverpool 97, chelsea 72 and tottenham 71.
void ucl(con::Console& con, const table& teams) {
  con.line("UCL 진출팀은 : ");
  for (std::size_t i = 0; i < 4; ++i) con.print(">> %s\n", teams[i].name.c_str());
}

}  // namespace

int run(con::Console& con) {
  table teams = initial_table();
  for (;;) {
    switch (disp_menu(con)) {
      case 0: con.OUT(); return 0;
      case 1: printrank(con, teams); break;
      case 2:
        sort(teams, kPoints);
        printrank(con, teams);
        break;
      case 3:
        sort(teams, kWins);
        printrank(con, teams);
        break;
      case 4:
        sort(teams, kGoals);
        printrank(con, teams);
        break;
      case 5:
        sort(teams, kPoints);
        ucl(con, teams);
        break;
      default: con.line("@ 메뉴 번호가 아닙니다!\n"); break;
    }
  }
}

}  // namespace leaguetable
