// Calendar arithmetic and the month view.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <string>

#include "reservation.h"

namespace {

using reservation::disp_calendar;
using reservation::get_days;
using reservation::get_weekday;
using reservation::leap_check;
using reservation::on_schedule;
using reservation::Reservation;

// The input is empty because disp_calendar only writes; the returned text is thus the month view
// and nothing else.
std::string calendar(const Reservation& r, int year, int month) {
  auto con = con::Console::memory("");
  disp_calendar(*con, r, year, month);
  return con->output();
}

// Appends directly, past the login and kMaxBookings checks of input_schedule, so a test must stay
// within 100 bookings. The order owner, year, month, day is the one on_schedule compares by index.
void book(Reservation& r, int owner, int year, int month, int day) {
  r.s_day[r.s_cnt++] = {owner, year, month, day};
}

TEST(ReservationLeapCheck, GregorianRule) {
  struct Case {
    int year, leap;
  };
  // Negative years matter because the test for 4 uses the low two bits: INT_MIN has both clear and
  // leaves -48 after % 100, so it is a leap year, while -100 fails both the 100 and the 400 rule.
  for (Case c : {Case{1900, 0},
                 {2100, 0},
                 {2000, 1},
                 {2024, 1},
                 {2023, 0},
                 {0, 1},
                 {-4, 1},
                 {-5, 0},
                 {-100, 0},
                 {-400, 1},
                 {INT_MIN, 1},
                 {INT_MAX, 0}}) {
    EXPECT_EQ(leap_check(c.year), c.leap) << c.year;
  }
}

TEST(ReservationGetDays, MonthLengths) {
  struct Case {
    int year, month, days;
  };
  // Months 0 and 13 must give 0 days before mdays is indexed, as month - 1 would fall outside its
  // twelve entries.
  for (Case c : {Case{2000, 2, 29},
                 {2024, 2, 29},
                 {1900, 2, 28},
                 {2100, 2, 28},
                 {2023, 1, 31},
                 {2023, 4, 30},
                 {2023, 12, 31},
                 {0, 2, 29},
                 {2024, 0, 0},
                 {2024, 13, 0}}) {
    EXPECT_EQ(get_days(c.year, c.month), c.days) << c.year << "-" << c.month;
  }
}

// Sunday is 0. For February 2024 the 2023 years before it hold 738885 days; 31 for January and 1
// for the first itself make 738917, which leaves 4 after % 7.
TEST(ReservationGetWeekday, KnownFirstDays) {
  EXPECT_EQ(get_weekday(1, 1), 1);      // Monday
  EXPECT_EQ(get_weekday(2023, 10), 0);  // Sunday
  EXPECT_EQ(get_weekday(2024, 2), 4);   // Thursday
  EXPECT_EQ(get_weekday(2024, 8), 4);   // Thursday, ends on a Saturday
}

// The C library's proleptic Gregorian calendar as the oracle, or -1 where
// it cannot answer: the Windows C library knows the years 1970 to 3000
// only, and a 32-bit time_t holds 1901 to 2038.
#ifdef _WIN32
constexpr int kOracleFirst = 1970;
constexpr int kOracleLast = 3000;
#else
constexpr int kOracleFirst = 1;
constexpr int kOracleLast = 100'000'000;
#endif

// Uses the UTC conversions so that the local time zone cannot move the date. The error value -1 is
// also the last second of 1969, which is no midnight of a first day, so no valid month is mistaken
// for a failure.
int libc_weekday(int year, int month) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = 1;
  std::tm back{};
#ifdef _WIN32
  std::time_t when = _mkgmtime(&t);
  gmtime_s(&back, &when);
#else
  std::time_t when = timegm(&t);
  gmtime_r(&when, &back);
#endif
  if (when == static_cast<std::time_t>(-1)) return -1;
  return back.tm_wday;
}

TEST(ReservationGetWeekday, AgreesWithGregorianCalendar) {
  int checked = 0;
  // Each year up to 2500 covers whole 400-year cycles; after that the step of 99,991, which shares
  // no factor with 400, keeps landing on different places in the cycle.
  for (int y = 1; y <= 100'000'000; y += (y < 2500 ? 1 : 99'991)) {
    if (y < kOracleFirst || y > kOracleLast) continue;
    for (int m = 1; m <= 12; m++) {
      int want = libc_weekday(y, m);
      // Years the library cannot convert are skipped, not failed; the count after the loops keeps
      // the test from passing with too few comparisons.
      if (want < 0) continue;
      ASSERT_EQ(get_weekday(y, m), want) << y << "-" << m;
      ++checked;
    }
  }
  // Every C library answers at least for 1970 to 2037.
  EXPECT_GE(checked, 12 * (2037 - 1970 + 1));
}

// Sakamoto's method in 64 bits, for years beyond the library's range.
int sakamoto(std::int64_t y, int m) {
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, so that a leap day comes last in the counted
  // year.
  if (m < 3) y -= 1;
  return static_cast<int>((y + y / 4 - y / 100 + y / 400 + t[m - 1] + 1) % 7);
}

TEST(ReservationGetWeekday, YearsWhoseDayCountPasses32Bits) {
  // For 5,879,610 the sum already passes 32 bits on the way: 5,879,609 * 365 + 5,879,609 / 4 is
  // 2,147,527,187, above INT_MAX, although the century correction brings the total back below it.
  for (int y : {5'879'610, 6'000'000, 100'000'000, INT_MAX - 1, INT_MAX}) {
    for (int m = 1; m <= 12; m++) {
      EXPECT_EQ(get_weekday(y, m), sakamoto(y, m)) << y << "-" << m;
    }
  }
}

// No years come before them, so they begin like year 1; only a leap year's
// months after February move by its extra day.
TEST(ReservationGetWeekday, YearsZeroAndBelowBeginLikeYearOne) {
  // -5 and INT_MIN + 1 are not leap years and match year 1 in each month. Year 0 is one, so from
  // March on it runs a weekday later.
  for (int m = 1; m <= 12; m++) {
    EXPECT_EQ(get_weekday(-5, m), get_weekday(1, m)) << m;
    EXPECT_EQ(get_weekday(INT_MIN + 1, m), get_weekday(1, m)) << m;
    EXPECT_EQ(get_weekday(0, m), (get_weekday(1, m) + (m > 2)) % 7) << m;
  }
}

// Nobody is logged in, yet the bookings of both owners are marked, as this edition does not filter
// by owner. Day 6 stays plain because its booking is for 2023. The month begins on a Thursday, so
// four blank cells of five columns come first.
TEST(ReservationDispCalendar, February2024WithTwoBookings) {
  Reservation r(reservation::kMeetroom);
  book(r, 11, 2024, 2, 5);
  book(r, 22, 2024, 2, 12);
  book(r, 22, 2024, 3, 5);  // another month
  book(r, 22, 2023, 2, 6);  // another year
  EXPECT_EQ(calendar(r, 2024, 2),
            "\n"
            "============< 2024.  2 >============\n"
            "\n"
            "------------------------------------\n"
            "  Sun  Mon  Tue  Wed  Thu  Fri  Sat\n"
            "------------------------------------\n"
            "                        1    2    3\n"
            "    4  * 5    6    7    8    9   10\n"
            "   11  *12   13   14   15   16   17\n"
            "   18   19   20   21   22   23   24\n"
            "   25   26   27   28   29\n"
            "------------------------------------\n");
}

// Four blank cells and 31 days fill exactly 35 cells, so the row's own line end is followed by the
// one written after the loop.
TEST(ReservationDispCalendar, MonthEndingOnSaturdayLeavesAnEmptyLine) {
  Reservation r(reservation::kWindowseat);
  std::string out = calendar(r, 2024, 8);
  const std::string tail =
      "   25   26   27   28   29   30   31\n"
      "\n"
      "------------------------------------\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

// Only member 1's day 31 is marked while login_num is 1; member 2's day 1 stays plain. The upper
// rules take their width from the profile, while the closing rule has 36 dashes in each edition.
TEST(ReservationDispCalendar, RentcarFrameAndOwnBookingsOnly) {
  Reservation r(reservation::kRentcar);
  book(r, 1, 2023, 10, 31);
  book(r, 2, 2023, 10, 1);
  r.login_num = 1;
  EXPECT_EQ(calendar(r, 2023, 10),
            "\n"
            "===========< 2023, 10 >=============\n"
            "\n"
            "-------------------------------------\n"
            "  Sun  Mon  Tue  Wed  Thu  Fri  Sat\n"
            "-------------------------------------\n"
            "    1    2    3    4    5    6    7\n"
            "    8    9   10   11   12   13   14\n"
            "   15   16   17   18   19   20   21\n"
            "   22   23   24   25   26   27   28\n"
            "   29   30  *31\n"
            "------------------------------------\n");
}

TEST(ReservationDispCalendar, YearOneZeroAndNegative) {
  Reservation r(reservation::kMeetroom);
  std::string jan1 = calendar(r, 1, 1);
  EXPECT_NE(jan1.find("\n         1    2    3    4    5    6\n"), std::string::npos)
      << jan1;
  // Year 0 is a leap year and begins like year 1: 1 February on Thursday.
  std::string feb0 = calendar(r, 0, 2);
  EXPECT_NE(feb0.find("<    0.  2 >"), std::string::npos) << feb0;
  EXPECT_NE(feb0.find("\n                        1    2    3\n"), std::string::npos)
      << feb0;
  EXPECT_NE(feb0.find("   29\n-"), std::string::npos) << feb0;
  std::string feb_minus5 = calendar(r, -5, 2);
  EXPECT_NE(feb_minus5.find("<   -5.  2 >"), std::string::npos) << feb_minus5;
  EXPECT_NE(feb_minus5.find("   28\n-"), std::string::npos) << feb_minus5;
}

// The year is wider than its field and stretches the heading instead of being cut.
TEST(ReservationDispCalendar, LargestYear) {
  Reservation r(reservation::kMeetroom);
  std::string out = calendar(r, INT_MAX, 12);
  EXPECT_NE(out.find("============< 2147483647. 12 >============"), std::string::npos)
      << out;
  EXPECT_NE(out.find("   31"), std::string::npos) << out;
}

TEST(ReservationDispCalendar, MonthOutsideTheYearShowsNothing) {
  Reservation r(reservation::kMeetroom);
  // The empty string means that not even the heading is printed, since the month is checked before
  // any output.
  for (int m : {0, 13, -1, INT_MIN, INT_MAX}) EXPECT_EQ(calendar(r, 2024, m), "");
}

TEST(ReservationOnSchedule, CountsEveryBookingOfTheDay) {
  Reservation r(reservation::kMeetroom);
  book(r, 11, 2024, 5, 17);
  book(r, 22, 2024, 5, 17);
  book(r, 11, 2024, 5, 18);
  // Two owners on one day count as two bookings, while the calendar shows a single star for that
  // day.
  EXPECT_EQ(on_schedule(r, 2024, 5, 17), 2);
  EXPECT_EQ(on_schedule(r, 2024, 5, 18), 1);
  EXPECT_EQ(on_schedule(r, 2024, 6, 17), 0);
  EXPECT_NE(calendar(r, 2024, 5).find("  *17  *18"), std::string::npos);
}

}  // namespace
