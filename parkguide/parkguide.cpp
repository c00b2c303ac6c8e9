/*
 * Runs a console car park: run() owns one Lot and passes it by reference to the menu commands,
 * which draw, search or change it. park_in stamps the time, asks for a car and a slot, and
 * overwrites that slot; park_out and info look the car up with find_car and hand its stored stamp
 * and the current one to parking_period. A car number of 0 is the only mark of a free slot, so
 * counting, searching and drawing all test that field. False from a command makes run() return.
 */
#include "parkguide/parkguide.h"

#include <algorithm>
#include <tuple>

namespace parkguide {

namespace {

constexpr const char* kMenu[] = {
    "===================", " 1. 주차           ", " 2. 출차           ",
    " 3. 주차 상황 출력 ", " 4. 차량 정보 출력 ", " 5. 종료           ",
    "===================",
};

constexpr const char* kCarPrompt = "차량 번호 입력 : ";
constexpr const char* kSlotPrompt = "주차 번호 입력(다음 층 0) : ";

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Compares from year down to second and leaves car out. Equal stamps are not before each other, so
// a stay of zero seconds takes the normal subtraction.
bool stamp_before(const Slot& a, const Slot& b) {
  return std::tie(a.year, a.month, a.day, a.hour, a.min, a.sec) <
         std::tie(b.year, b.month, b.day, b.hour, b.min, b.sec);
}

// Writes the prompt and reads a number, writing it again while the answer
// is not a number.  Every answer is followed by a line break.  False once
// the input has ended.
bool ask_number(con::Console& con, const char* prompt, int& value) {
  for (;;) {
    con.write(prompt);
    con.OUT();
    bool got = con.read_number(value);
    con.write("\n");
    // Success is tested before the end of input, so a number that was read still counts when
    // nothing follows it.
    if (got) return true;
    if (con.input_ended()) return false;
    con.discard_input();
  }
}

Slot now_stamp(con::Console& con) { return stamp_of(con.local_time(con.now()), 0); }

void write_period(con::Console& con, const Period& p) {
  con.print("주차 기간 : %d-%d-%d %d:%d:%d\n\n", p.year, p.month, p.day, p.hour, p.min,
            p.sec);
}

void write_free_counts(con::Console& con, const Lot& lot) {
  con.write("주차 가능 공간");
  for (int f = 0; f < kFloors; ++f) con.print("\nB%d층 : %d자리 ", f + 1, empty(lot[f]));
  con.write("\n\n");
}

// Shows floor after floor (0 moves on) until a slot of the car park is
// picked.  Other numbers are asked again: there are only ten slots.
bool choose_place(con::Console& con, const Lot& lot, Place& place) {
  int floor = 0;
  bool up = true;
  show_floor(con, lot[floor], floor);
  for (;;) {
    int n = 0;
    if (!ask_number(con, kSlotPrompt, n)) return false;
    if (n == 0) {
      floor = next_floor(floor, up);
      show_floor(con, lot[floor], floor);
    } else if (is_slot_number(n)) {
      place = {floor, n};
      return true;
    }
  }
}

}  // namespace

int empty(const Floor& floor) {
  int free = 0;
  for (const auto& row : floor)
    for (const Slot& s : row)
      if (s.car == 0) ++free;
  return free;
}

// Needs floor 0 to 2 and slot 1 to 10. Slot 7 gives i = 6, so row 6 / 5 = 1 and column 6 % 5 = 1.
// Writing through the reference changes the lot itself.
Slot& slot_at(Lot& lot, Place place) {
  int i = place.slot - 1;
  return lot[place.floor][i / kRowSlots][i % kRowSlots];
}

const Slot& slot_at(const Lot& lot, Place place) {
  int i = place.slot - 1;
  return lot[place.floor][i / kRowSlots][i % kRowSlots];
}

std::optional<Place> find_car(const Lot& lot, int car) {
  // 0 marks a free slot, so no parked car answers to it.
  if (car == 0) return std::nullopt;
  for (int f = 0; f < kFloors; ++f)
    for (int n = 1; n <= kFloorSlots; ++n)
      if (slot_at(lot, {f, n}).car == car) return Place{f, n};
  return std::nullopt;
}

// The end floors set the direction and the floor between keeps it: 1 going up gives 2, where `up`
// turns false, so the next call gives 1. This needs at least two floors.
int next_floor(int floor, bool& up) {
  if (floor == 0) up = true;
  if (floor == kFloors - 1) up = false;
  return up ? floor + 1 : floor - 1;
}

bool is_slot_number(int n) { return n >= 1 && n <= kFloorSlots; }

// The month must be 1 to 12, since it indexes the table.
int days_in_month(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && is_leap(year)) return 29;
  return kDays[month - 1];
}

// std::tm counts years from 1900 and months from 0, so 124 and 1 become 2024 and 2.
Slot stamp_of(const std::tm& local, int car) {
  return Slot{car,           local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
              local.tm_hour, local.tm_min,         local.tm_sec};
}

Period parking_period(const Slot& entry, const Slot& exit) {
  // A clock set back must not give a negative period.
  if (stamp_before(exit, entry)) return {};
  Period p{exit.year - entry.year, exit.month - entry.month, 0,
           exit.hour - entry.hour, exit.min - entry.min,     exit.sec - entry.sec};
  int borrowed_day = 0;
  if (p.sec < 0) {
    p.sec += 60;
    --p.min;
  }
  // One borrow is enough: the minutes differ by -59 at worst, a borrow by the seconds makes that
  // -60, and adding 60 gives 0.
  if (p.min < 0) {
    p.min += 60;
    --p.hour;
  }
  if (p.hour < 0) {
    p.hour += 24;
    borrowed_day = 1;
  }
  // The borrowed day comes off before the days are compared. From 31 January 2023 10:00 to 1 March
  // 09:00 the exit day becomes 0, and 0 - 28 + 28 leaves 0 days, 1 month and 23 hours.
  int exit_day = exit.day - borrowed_day;
  p.day = exit_day - entry.day;
  if (p.day < 0) {
    // Borrow the month before the exit month.  An entry day that month
    // lacks (the 31st before February) counts as its last day, so the
    // days never come out negative.
    int year = exit.month == 1 ? exit.year - 1 : exit.year;
    int month = exit.month == 1 ? 12 : exit.month - 1;
    int length = days_in_month(year, month);
    p.day = exit_day - std::min(entry.day, length) + length;
    --p.month;
  }
  if (p.month < 0) {
    p.month += 12;
    --p.year;
  }
  return p;
}

int show_menu(con::Console& con) {
  for (const char* line : kMenu) con.line(line);
  con.write("번호 입력 : ");
  con.OUT();
  int choice = con.read_menu_choice();
  con.write("\n");
  return choice;
}

void show_floor(con::Console& con, const Floor& floor, int index) {
  con.print("===================[B%d층]===================\n", index + 1);
  int n = 1;
  for (const auto& row : floor) {
    for (const Slot& s : row) {
      if (s.car == 0)
        con.print("%2d[    ] ", n);
      else
        con.print("%2d[%d] ", n, s.car);
      ++n;
    }
    con.write("\n");
  }
  con.write("\n");
}

bool park_in(con::Console& con, Lot& lot) {
  // The time is taken before the prompts, so the stay includes the time spent answering them. The
  // stamp reaches the lot only once a slot is chosen; ended input leaves the lot unchanged.
  Slot entry = now_stamp(con);
  if (!ask_number(con, kCarPrompt, entry.car)) return false;
  write_free_counts(con, lot);
  Place place{};
  if (!choose_place(con, lot, place)) return false;
  slot_at(lot, place) = entry;
  con.write("================[주차 완료]=================\n\n");
  return true;
}

bool park_out(con::Console& con, Lot& lot) {
  Slot now = now_stamp(con);
  int car = 0;
  if (!ask_number(con, kCarPrompt, car)) return false;
  std::optional<Place> place = find_car(lot, car);
  if (!place) return true;
  Slot& slot = slot_at(lot, *place);
  // Only the mark is cleared. The entry time stays in the slot, so the period can still be
  // computed from it below.
  slot.car = 0;
  write_period(con, parking_period(slot, now));
  con.write("================[출차 완료]=================\n\n");
  return true;
}

void state(con::Console& con, const Lot& lot) {
  for (int f = 0; f < kFloors; ++f) show_floor(con, lot[f], f);
}

bool info(con::Console& con, const Lot& lot) {
  Slot now = now_stamp(con);
  int car = 0;
  if (!ask_number(con, kCarPrompt, car)) return false;
  std::optional<Place> place = find_car(lot, car);
  if (!place) return true;
  const Slot& s = slot_at(lot, *place);
  con.print("주차 시각 : %d-%d-%d %d:%d:%d\n", s.year, s.month, s.day, s.hour, s.min,
            s.sec);
  write_period(con, parking_period(s, now));
  return true;
}

int run(con::Console& con) {
  Lot lot{};
  for (;;) {
    int choice = show_menu(con);
    bool open = true;
    switch (choice) {
      case 1: open = park_in(con, lot); break;
      case 2: open = park_out(con, lot); break;
      case 3: state(con, lot); break;
      case 4: open = info(con, lot); break;
      case 5: return 0;
      // -1 ends the loop only together with ended input; a typed -1 just brings the menu up again.
      default: open = !(choice == -1 && con.input_ended()); break;
    }
    if (!open) return 0;
  }
}

}  // namespace parkguide
