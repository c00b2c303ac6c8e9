/*
 * Checks the car park at three levels: the period arithmetic from a table of stamps, single
 * commands on a local Lot, and whole runs through run(). Scripted input goes into an in-memory
 * console, and the text it collects is compared with literal screens, down to trailing spaces and
 * blank lines. Tests that depend on dates pass in a clock set through utc(), which works only
 * because the test environment switches local time to UTC first. Where a test calls
 * clear_output(), later comparisons cover only what was written after it.
 */
#include "parkguide/parkguide.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace parkguide {
namespace {

// Stamps are local time; the tests run in UTC so a fixed clock gives known
// dates.
class UtcEnvironment : public ::testing::Environment {
 public:
  // GoogleTest calls this once, before the first test runs, so every local time taken in a test
  // already sees UTC.
  void SetUp() override {
#ifdef _WIN32
    _putenv_s("TZ", "UTC0");
    _tzset();
#else
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the tests run on one thread.
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new TZ value; a conversion such as localtime_r need not read
    // the variable again by itself.
    tzset();
#endif
  }
};
// The variable exists for its initialiser, which registers the environment before main starts.
// GoogleTest takes ownership of the object, so it must not be deleted here.
const auto* const kUtc = ::testing::AddGlobalTestEnvironment(new UtcEnvironment);

// The reverse of stamp_of: takes a four-digit year and a month from 1 and turns them into the
// offsets std::tm uses, so 2024 and 2 become 124 and 1. The fields are read as UTC whatever the
// time zone setting is.
std::time_t utc(int y, int mo, int d, int h, int mi, int s) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
#ifdef _WIN32
  return _mkgmtime(&t);
#else
  return timegm(&t);
#endif
}

// Ends with the prompt and no line break. The break that show_menu writes after reading is added
// by each test, as kMenu + "\n".
const std::string kMenu =
    "===================\n"
    " 1. 주차           \n"
    " 2. 출차           \n"
    " 3. 주차 상황 출력 \n"
    " 4. 차량 정보 출력 \n"
    " 5. 종료           \n"
    "===================\n"
    "번호 입력 : ";

// One free floor without its heading. The second line break at the end is the blank line
// show_floor writes after the rows.
const std::string kEmptyRows =
    " 1[    ]  2[    ]  3[    ]  4[    ]  5[    ] \n"
    " 6[    ]  7[    ]  8[    ]  9[    ] 10[    ] \n\n";
const std::string kB1 = "===================[B1층]===================\n";
const std::string kB2 = "===================[B2층]===================\n";
const std::string kB3 = "===================[B3층]===================\n";
const std::string kCarPrompt = "차량 번호 입력 : ";
const std::string kSlotPrompt = "주차 번호 입력(다음 층 0) : ";
const std::string kParked = "================[주차 완료]=================\n\n";
const std::string kOut = "================[출차 완료]=================\n\n";

// The search resumes one character after each hit, so overlapping hits would count too; the parts
// searched for here cannot overlap themselves.
int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// ---- the parking period ---------------------------------------------------

struct PeriodCase {
  // Printed when a case fails, to tell which row of the table it was.
  const char* what;
  // The leading 0 in each stamp is the car number, which parking_period does not look at.
  Slot entry;
  Slot exit;
  Period expected;
};

// The rows go from no borrow to a borrow in every unit. In the year-end row the seconds give 10 -
// 50 + 60 = 20; minutes and hours become -60 and -24 and wrap to 0; the exit day becomes 0, and 0
// - 31 + 31 is 0; the months become -12 and wrap to 0, using up the one year of difference.
TEST(ParkGuidePeriod, BorrowsFromTheNextLargerUnit) {
  const PeriodCase cases[] = {
      {"same second",
       {0, 2024, 5, 10, 9, 30, 15},
       {0, 2024, 5, 10, 9, 30, 15},
       {0, 0, 0, 0, 0, 0}},
      {"20 s before the hour to 10 s after",
       {0, 2024, 5, 10, 8, 59, 40},
       {0, 2024, 5, 10, 9, 0, 10},
       {0, 0, 0, 0, 0, 30}},
      {"minutes borrow an hour",
       {0, 2024, 5, 10, 10, 50, 0},
       {0, 2024, 5, 10, 11, 10, 0},
       {0, 0, 0, 0, 20, 0}},
      {"hours borrow a day",
       {0, 2024, 5, 10, 22, 15, 0},
       {0, 2024, 5, 11, 1, 15, 0},
       {0, 0, 0, 3, 0, 0}},
      {"across the end of January (31 days)",
       {0, 2023, 1, 30, 12, 0, 0},
       {0, 2023, 2, 2, 12, 0, 0},
       {0, 0, 3, 0, 0, 0}},
      {"across the end of April (30 days)",
       {0, 2023, 4, 30, 12, 0, 0},
       {0, 2023, 5, 1, 12, 0, 0},
       {0, 0, 1, 0, 0, 0}},
      {"across February of a leap year",
       {0, 2024, 2, 28, 10, 0, 0},
       {0, 2024, 3, 1, 10, 0, 0},
       {0, 0, 2, 0, 0, 0}},
      {"across February of a common year",
       {0, 2023, 2, 28, 10, 0, 0},
       {0, 2023, 3, 1, 10, 0, 0},
       {0, 0, 1, 0, 0, 0}},
      {"entry on the 31st, February between",
       {0, 2023, 1, 31, 8, 0, 0},
       {0, 2023, 3, 1, 8, 0, 0},
       {0, 1, 1, 0, 0, 0}},
      {"entry on the 30th, leap February between",
       {0, 2024, 1, 30, 8, 0, 0},
       {0, 2024, 3, 1, 8, 0, 0},
       {0, 1, 1, 0, 0, 0}},
      {"hour borrow on the first of the month",
       {0, 2023, 1, 31, 10, 0, 0},
       {0, 2023, 3, 1, 9, 0, 0},
       {0, 1, 0, 23, 0, 0}},
      {"across the year end, every unit borrows",
       {0, 2023, 12, 31, 23, 59, 50},
       {0, 2024, 1, 1, 0, 0, 10},
       {0, 0, 0, 0, 0, 20}},
      {"months borrow a year",
       {0, 2023, 11, 15, 6, 0, 0},
       {0, 2024, 2, 10, 6, 0, 0},
       {0, 2, 26, 0, 0, 0}},
      {"whole years",
       {0, 2020, 3, 1, 0, 0, 0},
       {0, 2023, 3, 1, 0, 0, 0},
       {3, 0, 0, 0, 0, 0}},
      {"one of everything",
       {0, 2021, 6, 14, 9, 5, 1},
       {0, 2022, 7, 15, 10, 6, 2},
       {1, 1, 1, 1, 1, 1}},
      {"clock set back",
       {0, 2024, 5, 10, 9, 30, 15},
       {0, 2024, 5, 10, 9, 29, 0},
       {0, 0, 0, 0, 0, 0}},
  };
  for (const PeriodCase& c : cases) {
    Period p = parking_period(c.entry, c.exit);
    EXPECT_EQ(p, c.expected) << c.what << ": got " << p.year << "-" << p.month << "-"
                             << p.day << " " << p.hour << ":" << p.min << ":" << p.sec;
  }
}

// ---- the screens ------------------------------------------------------------

TEST(ParkGuide, StartScreenShowsEmptyFloorsAndTenFreePlaces) {
  // The 3 and the 1 answer the two menus and 55 is the car number, which leaves nothing for the
  // slot prompt.
  auto con = con::Console::memory("3\n1\n55\n");
  Lot lot{};
  ASSERT_EQ(show_menu(*con), 3);
  state(*con, lot);
  EXPECT_EQ(con->output(),
            kMenu + "\n" + kB1 + kEmptyRows + kB2 + kEmptyRows + kB3 + kEmptyRows);
  con->clear_output();
  ASSERT_EQ(show_menu(*con), 1);
  park_in(*con, lot);  // ends at the slot prompt: the input has run out
  EXPECT_EQ(con->output(), kMenu + "\n" + kCarPrompt + "\n" +
                               "주차 가능 공간\nB1층 : 10자리 \nB2층 : 10자리 "
                               "\nB3층 : 10자리 \n\n" +
                               kB1 + kEmptyRows + kSlotPrompt + "\n");
}

// The 0 moves from B1 to B2, where 7 is taken. Slot 7 is the second place of the second row, hence
// lot[1][1][1] below.
TEST(ParkGuide, ParksIntoSlotSevenOfB2) {
  con::RecordingClock clock(utc(2024, 2, 29, 23, 59, 40));
  auto con = con::Console::memory("1234\n0\n7\n", &clock);
  Lot lot{};
  ASSERT_TRUE(park_in(*con, lot));
  EXPECT_EQ(con->output(),
            kCarPrompt + "\n" +
                "주차 가능 공간\nB1층 : 10자리 \nB2층 : 10자리 \nB3층 : 10자리 "
                "\n\n" +
                kB1 + kEmptyRows + kSlotPrompt + "\n" + kB2 + kEmptyRows + kSlotPrompt +
                "\n" + kParked);

  con->clear_output();
  state(*con, lot);
  EXPECT_EQ(con->output(), kB1 + kEmptyRows + kB2 +
                               " 1[    ]  2[    ]  3[    ]  4[    ]  5[    ] \n"
                               " 6[    ]  7[1234]  8[    ]  9[    ] 10[    ] \n\n" +
                               kB3 + kEmptyRows);
  EXPECT_EQ(empty(lot[0]), 10);
  EXPECT_EQ(empty(lot[1]), 9);

  const Slot& s = lot[1][1][1];
  EXPECT_EQ(s.car, 1234);
  // Slot has no comparison of its own, so Period serves as a holder that compares all six time
  // fields at once.
  EXPECT_EQ((Period{s.year, s.month, s.day, s.hour, s.min, s.sec}),
            (Period{2024, 2, 29, 23, 59, 40}));
}

TEST(ParkGuide, ZeroVisitsTheFloorsBackAndForth) {
  // Car 9, then seven zeros, then slot 4. The first floor is drawn before any answer, so seven
  // zeros make eight headings.
  auto con = con::Console::memory("9\n0\n0\n0\n0\n0\n0\n0\n4\n");
  Lot lot{};
  ASSERT_TRUE(park_in(*con, lot));
  std::string order;
  const std::string out = con->output();
  // Only floor headings contain "[B"; the list of free places writes B1 to B3 without a bracket.
  // Two characters are taken, which stops short of the multi-byte syllable behind the digit.
  for (auto at = out.find("[B"); at != std::string::npos; at = out.find("[B", at + 1))
    order += out.substr(at + 1, 2) + " ";
  EXPECT_EQ(order, "B1 B2 B3 B2 B1 B2 B3 B2 ");
  EXPECT_EQ(lot[1][0][3].car, 9);  // B2, slot 4
}

TEST(ParkGuide, SlotOutsideTheCarParkIsAskedAgainOnTheSameFloor) {
  auto con = con::Console::memory("5\n0\n11\n-3\n99999999999\nx1\n2\n");
  Lot lot{};
  ASSERT_TRUE(park_in(*con, lot));
  const std::string out = con->output();
  // One prompt on B1 for the 0 and five on B2: for 11, -3, 99999999999, x1 and finally 2.
  EXPECT_EQ(count(out, kSlotPrompt), 6);
  EXPECT_EQ(count(out, "[B"), 2);  // B1, then B2 once
  // The five prompts must follow each other directly, which shows that a refused answer does not
  // draw the floor again.
  EXPECT_TRUE(out.ends_with(kB2 + kEmptyRows + kSlotPrompt + "\n" + kSlotPrompt + "\n" +
                            kSlotPrompt + "\n" + kSlotPrompt + "\n" + kSlotPrompt + "\n" +
                            kParked))
      << out;
  // Only car numbers are compared, because this test sets no clock and the entry time is not
  // known.
  Lot expected{};
  expected[1][0][1].car = 5;
  for (int f = 0; f < kFloors; ++f)
    for (int n = 1; n <= kFloorSlots; ++n)
      EXPECT_EQ(slot_at(lot, {f, n}).car, slot_at(expected, {f, n}).car)
          << "B" << f + 1 << " slot " << n;
}

// A bad line is dropped whole: the 12 behind abc is not taken as the next answer, and neither is
// any piece of the 100 KiB line. -77 is then accepted, as the car prompt has no range.
TEST(ParkGuide, NotANumberAsksAgainAfterABlankLine) {
  std::string long_line(100 * 1024, 'x');
  auto con = con::Console::memory("abc 12\n" + long_line + "\n-77\n1\n");
  Lot lot{};
  ASSERT_TRUE(park_in(*con, lot));
  EXPECT_TRUE(con->output().starts_with(kCarPrompt + "\n" + kCarPrompt + "\n" +
                                        kCarPrompt + "\n주차 가능 공간"));
  EXPECT_EQ(lot[0][0][0].car, -77);
}

// Pins down that a taken slot is not refused: the second car overwrites the first, which can no
// longer be found, and the count of free places stays at 9.
TEST(ParkGuide, ParkingIntoATakenSlotReplacesTheCar) {
  auto con = con::Console::memory("10\n3\n20\n3\n");
  Lot lot{};
  ASSERT_TRUE(park_in(*con, lot));
  ASSERT_TRUE(park_in(*con, lot));
  EXPECT_EQ(lot[0][0][2].car, 20);
  EXPECT_FALSE(find_car(lot, 10));
  EXPECT_EQ(empty(lot[0]), 9);
}

TEST(ParkGuide, TakingOutShowsThePeriodAndFreesTheSlot) {
  con::RecordingClock clock(utc(2023, 12, 31, 23, 59, 50));
  auto con = con::Console::memory("4321\n8\n4321\n4321\n", &clock);
  Lot lot{};
  ASSERT_TRUE(park_in(*con, lot));
  // Twenty seconds later, but in another minute, hour, day, month and year, so every borrow has to
  // cancel out.
  clock.set_now(utc(2024, 1, 1, 0, 0, 10));

  con->clear_output();
  ASSERT_TRUE(info(*con, lot));
  EXPECT_EQ(con->output(), kCarPrompt + "\n" +
                               "주차 시각 : 2023-12-31 23:59:50\n"
                               "주차 기간 : 0-0-0 0:0:20\n\n");
  // Inquiry must leave the car in place, since the same number is taken out next. Slot 8 gives i =
  // 7, so row 1, column 2.
  EXPECT_EQ(lot[0][1][2].car, 4321);

  con->clear_output();
  ASSERT_TRUE(park_out(*con, lot));
  EXPECT_EQ(con->output(), kCarPrompt + "\n" + "주차 기간 : 0-0-0 0:0:20\n\n" + kOut);
  EXPECT_EQ(lot[0][1][2].car, 0);
  EXPECT_EQ(empty(lot[0]), 10);
}

TEST(ParkGuide, SameSecondGivesAZeroPeriod) {
  con::RecordingClock clock(utc(2024, 7, 1, 12, 0, 0));
  auto con = con::Console::memory("1\n1\n1\n", &clock);
  Lot lot{};
  ASSERT_TRUE(park_in(*con, lot));
  con->clear_output();
  ASSERT_TRUE(park_out(*con, lot));
  EXPECT_EQ(con->output(), kCarPrompt + "\n" + "주차 기간 : 0-0-0 0:0:0\n\n" + kOut);
}

// The car on B1 was parked second but leaves first: find_car goes by position and not by entry
// time. Slot 9 gives i = 8, so row 1, column 3.
TEST(ParkGuide, SameNumberTwiceTakesOutTheLowerFloorFirst) {
  auto con = con::Console::memory("77\n0\n1\n77\n9\n77\n");
  Lot lot{};
  ASSERT_TRUE(park_in(*con, lot));  // B2 slot 1
  ASSERT_TRUE(park_in(*con, lot));  // B1 slot 9
  ASSERT_TRUE(park_out(*con, lot));
  EXPECT_EQ(lot[0][1][3].car, 0);
  EXPECT_EQ(lot[1][0][0].car, 77);
}

TEST(ParkGuide, UnknownNumbersWriteNothing) {
  auto con = con::Console::memory("50\n1\n51\n51\n0\n0\n");
  Lot lot{};
  ASSERT_TRUE(park_in(*con, lot));
  con->clear_output();
  // 51 was never parked; 0 marks a free slot and is no car.
  ASSERT_TRUE(park_out(*con, lot));
  // True, although nothing was found: false is kept for ended input and would stop the menu loop.
  ASSERT_TRUE(info(*con, lot));
  ASSERT_TRUE(park_out(*con, lot));
  ASSERT_TRUE(info(*con, lot));
  EXPECT_EQ(con->output(), kCarPrompt + "\n" + kCarPrompt + "\n" + kCarPrompt + "\n" +
                               kCarPrompt + "\n");
  EXPECT_EQ(lot[0][0][0].car, 50);
  EXPECT_EQ(empty(lot[0]), 9);
}

TEST(ParkGuide, MenuIgnoresOtherNumbersAndEndsOnFive) {
  auto con = con::Console::memory("0\n6\n-1\nabc\n5\n3\n");
  EXPECT_EQ(run(*con), 0);
  std::string expected;
  // Five menus for 0, 6, -1, abc and 5. The 3 behind the 5 is never read, or a sixth screen would
  // follow.
  for (int i = 0; i < 5; ++i) expected += kMenu + "\n";
  EXPECT_EQ(con->output(), expected);
}

// Each input stops at a menu, car or slot prompt, some in the middle of an answer. Every prompt
// ends in ": " and gets its line break even when no answer comes, so the output must end that way.
// The size limit catches a prompt that keeps repeating.
TEST(ParkGuide, EndOfInputAtAnyPromptEndsTheProgram) {
  const char* inputs[] = {
      "",      "3\n",         "1\n",
      "1\n12", "1\n12\n0\n0", "1\n12\nabc",
      "2\n",   "4\nxyz",      "2\n99999999999\n",
  };
  for (const char* input : inputs) {
    auto con = con::Console::memory(input);
    EXPECT_EQ(run(*con), 0) << input;
    EXPECT_TRUE(con->output().ends_with(": \n")) << input;
    EXPECT_LT(con->output().size(), 2000u) << input;
  }
}

TEST(ParkGuide, WholeRunThroughTheMenu) {
  // The car number is too large for an int and is stored as 2147483647, the largest 32-bit value,
  // rather than being asked again.
  auto con = con::Console::memory("1\n99999999999\n2\n3\n5\n");
  EXPECT_EQ(run(*con), 0);
  EXPECT_EQ(con->output(),
            kMenu + "\n" + kCarPrompt + "\n" +
                "주차 가능 공간\nB1층 : 10자리 \nB2층 : 10자리 \nB3층 : 10자리 "
                "\n\n" +
                kB1 + kEmptyRows + kSlotPrompt + "\n" + kParked + kMenu + "\n" + kB1 +
                " 1[    ]  2[2147483647]  3[    ]  4[    ]  5[    ] \n"
                " 6[    ]  7[    ]  8[    ]  9[    ] 10[    ] \n\n" +
                kB2 + kEmptyRows + kB3 + kEmptyRows + kMenu + "\n");
}

}  // namespace
}  // namespace parkguide
