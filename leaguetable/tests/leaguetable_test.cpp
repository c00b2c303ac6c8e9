/*
 * Runs the league menu on in-memory consoles with scripted input and compares the text it writes.
 * run_with gives each input a fresh console, so no sort order carries over from one session to the
 * next. The expected transcripts are put together from the menu text, the row constants and
 * table_of, so one changed space fails a test. The sorting cases compare only the end of the
 * output, the others all of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "league.h"

namespace {

const std::string kMenu =
    "\n===[ EPL 리그 순위 조회 ]===\n"
    "1. 초기 값\n"
    "2. 최종 순위별 정렬\n"
    "3. 승수순  정렬\n"
    "4. 득점순 정렬\n"
    "5. UCL 진출팀\n"
    "0. 종료\n"
    "----------------------------\n"
    "> 번호 선택 : ";

const std::string kNotMenu = "@ 메뉴 번호가 아닙니다!\n\n";

// Rows as the user sees them: name right-aligned in 10 bytes, then games,
// points, wins, draws, losses, goal difference, goals for and against.
const std::string T = " tottenham    38    71    23     2    13    28    67    39\n";
const std::string C = "   chelsea    38    72    21     9     8    24    63    39\n";
const std::string L = " liverpool    38    97    30     7     1    67    89    22\n";
const std::string A = "   arsenal    38    70    21     7    10    22    73    51\n";
const std::string U = "   man_utd    38    66    19     9    10    11    65    54\n";
const std::string M = "  man_city    38    98    32     2     4    72    95    23\n";

// Rows carry their own line ends, and no closing rule follows the last one.
std::string table_of(const std::vector<std::string>& rows) {
  std::string equals(60, '=');
  std::string out = equals + "\n" +
                    "   팀 명    경기수 승점   승    무    패  골득실 득점  실점\n" +
                    equals + "\n";
  for (const std::string& row : rows) out += row;
  return out;
}

const std::string kQualifiers =
    "UCL 진출팀은 : \n>> man_city\n>> liverpool\n>> chelsea\n>> tottenham\n";

struct Session {
  int status;
  std::string out;
};

// The clock is declared before the console that holds its address, so it is destroyed after it.
Session run_with(const std::string& input) {
  con::RecordingClock clock;
  auto console = con::Console::memory(input, &clock);
  int status = leaguetable::run(*console);
  return {status, console->output()};
}

TEST(LeagueTable, FirstChoiceShowsTheInitialTable) {
  Session r = run_with("1\n0\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kMenu + table_of({T, C, L, A, U, M}) + kMenu);
}

struct OrderCase {
  const char* input;
  std::vector<std::string> rows;  // the last table shown
};

TEST(LeagueTable, SortsLeaveTheExchangeSortOrder) {
  // chelsea and arsenal tie on 21 wins. Sorted from the initial order they come out as arsenal,
  // chelsea, so a stable sort would fail the first case of choice 3.
  const OrderCase cases[] = {
      {"2\n", {M, L, C, T, A, U}},
      {"3\n", {M, L, T, A, C, U}},
      // After the points order the tied pair on wins comes out swapped.
      {"2\n3\n", {M, L, T, C, A, U}},
      {"2 3\n", {M, L, T, C, A, U}},
      {"4\n", {M, L, A, T, U, C}},
      // The order stays until the next sort.
      {"3\n1\n", {M, L, T, A, C, U}},
      {"5\n1\n", {M, L, C, T, A, U}},
      {"4\n2\n", {M, L, C, T, A, U}},
  };
  for (const OrderCase& c : cases) {
    Session r = run_with(std::string(c.input) + "0\n");
    std::string tail = table_of(c.rows) + kMenu;
    // Without this check a shorter output would wrap the unsigned subtraction below, and substr
    // would throw.
    ASSERT_GE(r.out.size(), tail.size()) << c.input;
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << c.input;
  }
}

TEST(LeagueTable, QualifiersAreTheTopFourByPoints) {
  EXPECT_EQ(run_with("5\n0\n").out, kMenu + kQualifiers + kMenu);
  // By goals arsenal (73) stands third and chelsea (63) last, yet chelsea still qualifies with 72
  // points to 70: the list can't be the first four rows of the table on show.
  Session after_goals = run_with("4\n5\n0\n");
  EXPECT_EQ(after_goals.out,
            kMenu + table_of({M, L, A, T, U, C}) + kMenu + kQualifiers + kMenu);
}

TEST(LeagueTable, AnythingButAMenuNumberIsRefusedOnce) {
  const char* inputs[] = {"6\n",      "-1\n",          "abc\n",
                          "가나다\n", "99999999999\n", "12 abc\n"};
  for (const char* in : inputs) {
    std::string input = in;
    Session r = run_with(input + "0\n");
    std::string expected = kMenu + kNotMenu + kMenu;
    // Only 12 is taken from the line, so abc stays for the next prompt and earns a second refusal.
    if (input == "12 abc\n") expected += kNotMenu + kMenu;
    EXPECT_EQ(r.out, expected) << in;
    EXPECT_EQ(r.status, 0);
  }
  // One long word must give one refusal, not one for each piece of it.
  std::string huge(100000, 'x');
  EXPECT_EQ(run_with(huge + "\n0\n").out, kMenu + kNotMenu + kMenu);
}

TEST(LeagueTable, EndOfInputEndsLikeZero) {
  EXPECT_EQ(run_with("").out, kMenu);
  // Blank lines bring neither a refusal nor another menu.
  EXPECT_EQ(run_with("\n  \n").out, kMenu);
  // Lines ended the Windows way end the same.
  EXPECT_EQ(run_with("1\r\n\r\n").out, kMenu + table_of({T, C, L, A, U, M}) + kMenu);
  // A last line without a line end still counts as a choice.
  Session last = run_with("1");
  EXPECT_EQ(last.status, 0);
  EXPECT_EQ(last.out, kMenu + table_of({T, C, L, A, U, M}) + kMenu);
  EXPECT_EQ(run_with("abc").out, kMenu + kNotMenu + kMenu);
}

}  // namespace
