// Parking guidance: a car park of three underground floors, two rows of
// five slots each, kept in memory for one run.
#pragma once

#include <array>
#include <ctime>
#include <optional>

#include "console/console.h"

namespace parkguide {

constexpr int kFloors = 3;
constexpr int kRows = 2;
constexpr int kRowSlots = 5;
constexpr int kFloorSlots = kRows * kRowSlots;  // slots 1 to 10

// One parking place: the car number (0 = free) and its local entry time.
struct Slot {
  int car = 0;
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;
  int hour = 0;
  int min = 0;
  int sec = 0;
};

using Floor = std::array<std::array<Slot, kRowSlots>, kRows>;
using Lot = std::array<Floor, kFloors>;

// Years, months, days, hours, minutes and seconds between two stamps.
struct Period {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int min = 0;
  int sec = 0;
  bool operator==(const Period&) const = default;
};

struct Place {
  int floor;  // 0 to 2
  int slot;   // 1 to 10
};

// ---- deciding ----------------------------------------------------------
int empty(const Floor& floor);
Slot& slot_at(Lot& lot, Place place);
const Slot& slot_at(const Lot& lot, Place place);
// The first parked car with this number, lower floors and slots first.
std::optional<Place> find_car(const Lot& lot, int car);
// The floor shown after answering 0 at the slot prompt: back and forth,
// B1 B2 B3 B2 B1 ...  `up` holds the direction between calls.
int next_floor(int floor, bool& up);
// A slot number the car park has (0 means "next floor" and is not one).
bool is_slot_number(int n);
int days_in_month(int year, int month);
// A local time as a stamp (month 1 to 12, four-digit year).
Slot stamp_of(const std::tm& local, int car);
// Time passed from `entry` to `exit`, each smaller unit borrowing from the
// next larger one; all zeros when `exit` lies before `entry`.
Period parking_period(const Slot& entry, const Slot& exit);

// ---- talking ----------------------------------------------------------
// Each returns false once the input has ended (the program then ends).
int show_menu(con::Console& con);
bool park_in(con::Console& con, Lot& lot);
bool park_out(con::Console& con, Lot& lot);
void state(con::Console& con, const Lot& lot);
bool info(con::Console& con, const Lot& lot);
void show_floor(con::Console& con, const Floor& floor, int index);

// The menu loop over an empty car park; the exit status.
int run(con::Console& con);

}  // namespace parkguide
