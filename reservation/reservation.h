// The reservation program: a member registry, login, a month calendar with
// booked days marked, bookings and their inquiry, in five editions.  Each
// edition is a constexpr profile of texts and rules; the five programs differ
// only in the profile their main passes to run().
#pragma once

#include <array>

#include "console.h"
#include "editions.h"

namespace reservation {

constexpr int kMaxCapacity = 6;
constexpr int kMaxBookings = 100;
constexpr std::array<int, 12> mdays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The state of one run.
struct Reservation {
  explicit Reservation(const Edition& edition) : ed(edition) {}
  const Edition& ed;
  std::array<int, kMaxCapacity> e_num{};
  std::array<int, kMaxCapacity> e_pwd{};
  int e_cnt = 0;
  int login_num = 0;
  std::array<std::array<int, 4>, kMaxBookings> s_day{};
  int s_cnt = 0;
};

// The whole program: the menu loop until 0 or the end of input.
int run(con::Console& con, const Edition& ed);

// Calendar arithmetic (months outside 1 to 12 have no days).
int leap_check(int year);
int get_days(int year, int month);
int get_weekday(int year, int month);
int on_schedule(const Reservation& r, int year, int month, int day);
void disp_calendar(con::Console& con, const Reservation& r, int year, int month);

// Registry lookup: index of the first entry holding num, or -1.
int is_enroll_num(const Reservation& r, int num);

}  // namespace reservation
