#include "reservation.h"

#include <cstdint>
#include <string>

namespace reservation {

namespace {

bool valid_month(int month) { return month >= 1 && month <= 12; }

// get_checkRange; `ended` tells that input ran out before a number came,
// so the caller goes back to the menu, which then ends the program.
int ask_in_range(con::Console& con, const Edition& ed, const char* what, int min, int max,
                 bool& ended) {
  int value = 0;
  ended = !con.ask_in_range(ed.range, what, min, max, value);
  return value;
}

// A plain prompt and one number (0 when none was typed); false when input
// ran out before a number came.
bool ask_number(con::Console& con, const char* prompt, int& value) {
  con.write(prompt);
  con.OUT();
  value = 0;
  return con.read_number(value) || !con.input_ended();
}

// ---- registry --------------------------------------------------------

void printIDList(con::Console& con, const Reservation& r) {
  con.write(r.ed.list_heading);
  for (int i = 0; i < r.e_cnt; i++) con.print("%5d(****)", r.e_num[i]);
  con.line(r.ed.list_end);
}

void insertToIDList(con::Console& con, Reservation& r, int id, int pwd) {
  r.e_num[r.e_cnt] = id;
  r.e_pwd[r.e_cnt] = pwd;
  r.e_cnt++;
  con.print(r.ed.registered, id);
}

void insertID(con::Console& con, Reservation& r, int id) {
  const Edition& ed = r.ed;
  if (r.e_cnt >= ed.capacity) {
    con.write(ed.registry_full);
    return;
  }
  bool ended;
  int pwd = ask_in_range(con, ed, "비밀번호", 0, ed.pwd_max, ended);
  if (ended || pwd == ed.range.refusal_value) return;
  // 0 ends the registration, except where it is a valid password.
  if (pwd == 0 && !ed.register_only) return;
  insertToIDList(con, r, id, pwd);
  printIDList(con, r);
}

// Bookings in rentcar remember the member's registry index + 1; when a
// member leaves, the bookings of later members move down with them, and the
// leaver's own bookings belong to nobody (0, which no login holds).
void follow_members_after_delete(Reservation& r, int dno) {
  if (r.ed.login_holds != LoginHolds::registry_index) return;
  for (int i = 0; i < r.s_cnt; i++) {
    int& owner = r.s_day[i][0];
    if (owner == dno + 1)
      owner = 0;
    else if (owner > dno + 1)
      owner--;
  }
}

void deleteFromIDList(Reservation& r, int dno) {
  for (int i = dno; i < r.e_cnt - 1; i++) {
    r.e_num[i] = r.e_num[i + 1];
    r.e_pwd[i] = r.e_pwd[i + 1];
  }
  r.e_cnt--;
  follow_members_after_delete(r, dno);
}

void deleteID(con::Console& con, Reservation& r, int dno) {
  const Edition& ed = r.ed;
  con.line(ed.already_registered);
  con.write(ed.delete_question);
  con.OUT();
  if (!con.read_yes_no()) {
    con.line(ed.cancelled);
    return;
  }
  int n = r.e_num[dno];
  deleteFromIDList(r, dno);
  con.print(ed.deleted, n);
  printIDList(con, r);
}

void enroll_num(con::Console& con, Reservation& r) {
  const Edition& ed = r.ed;
  if (r.login_num != 0) {
    con.line(ed.logout_first);
    return;
  }
  con.line(ed.registry_heading);
  bool ended;
  int num = ask_in_range(con, ed, ed.number_label, ed.num_min, ed.num_max, ended);
  if (ended || num == ed.range.refusal_value) return;
  if (ed.register_only) {
    insertID(con, r, num);
    return;
  }
  int index = is_enroll_num(r, num);
  if (index >= 0)
    deleteID(con, r, index);
  else
    insertID(con, r, num);
}

// ---- login and logout ------------------------------------------------

void logout(con::Console& con, Reservation& r) {
  r.login_num = 0;
  if (r.ed.logout_as_line)
    con.line(r.ed.logout_text);
  else
    con.write(r.ed.logout_text);
}

// The member's number, from a plain prompt or the range prompt.
bool ask_login_number(con::Console& con, const Edition& ed, int& num) {
  if (!ed.login_ranged) return ask_number(con, ed.login_number_prompt, num);
  bool ended;
  num = ask_in_range(con, ed, ed.login_number_label, ed.num_min, ed.num_max, ended);
  return !ended;
}

bool ask_login_password(con::Console& con, const Edition& ed, int& pwd) {
  if (!ed.login_ranged) return ask_number(con, ed.login_password_prompt, pwd);
  bool ended;
  pwd = ask_in_range(con, ed, ed.login_password_label, 0, ed.pwd_max, ended);
  return !ended;
}

// One entry per number: the number's entry must hold the password.
void login(con::Console& con, Reservation& r) {
  const Edition& ed = r.ed;
  con.line(ed.login_heading);
  int num;
  if (!ask_login_number(con, ed, num)) return;
  if (ed.login_refusal_ends && num == ed.range.refusal_value) return;
  int index = is_enroll_num(r, num);
  if (index < 0) {
    con.print(ed.not_registered, num);
    return;
  }
  int pwd;
  if (!ask_login_password(con, ed, pwd)) return;
  if (r.e_pwd[index] != pwd) {
    con.line(ed.wrong_password);
    return;
  }
  r.login_num = ed.login_holds == LoginHolds::registry_index ? index + 1 : num;
  con.line(ed.logged_in);
}

// A number may stand in several entries: each is asked its password, and
// every match counts.
void login_matching_entries(con::Console& con, Reservation& r) {
  const Edition& ed = r.ed;
  con.line(ed.login_heading);
  int num;
  if (!ask_login_number(con, ed, num)) return;
  for (int i = 0; i < r.e_cnt; i++) {
    if (r.e_num[i] != num) continue;
    int pwd;
    if (!ask_login_password(con, ed, pwd)) return;
    if (r.e_pwd[i] == pwd) {
      con.line(ed.logged_in);
      r.login_num++;
    }
  }
  if (r.login_num == 0) con.print(ed.not_registered, num);
}

void login_out(con::Console& con, Reservation& r) {
  if (r.login_num != 0)
    logout(con, r);
  else if (r.ed.login_holds == LoginHolds::match_count)
    login_matching_entries(con, r);
  else
    login(con, r);
}

// ---- bookings ----------------------------------------------------------

// Year and month, both 0 until read; the month is read only after a year
// (and, in the comma form, only after a comma directly behind the year).
// False when input ran out before both came.
bool read_year_month(con::Console& con, bool comma_form, int& year, int& month) {
  year = 0;
  month = 0;
  bool ok = con.read_number(year);
  if (ok && comma_form) {
    ok = con.peek_char() == ',';
    if (ok) con.get_char();
  }
  if (ok) ok = con.read_number(month);
  return ok || !con.input_ended();
}

// Asks for the year and month and shows that month.  False (back to the
// menu) when input ended or the month does not exist; such a month gets no
// calendar, and the rest of its line is dropped with it.
bool ask_month_and_show(con::Console& con, const Reservation& r, bool comma_form,
                        bool discard_after, int& year, int& month) {
  const Edition& ed = r.ed;
  con.write(ed.year_month_prompt);
  con.OUT();
  if (!read_year_month(con, comma_form, year, month)) return false;
  if (discard_after) con.discard_input();
  if (!valid_month(month)) {
    con.line(ed.month_refused);
    con.discard_input();
    return false;
  }
  disp_calendar(con, r, year, month);
  return true;
}

// The day prompt; false when input ran out before a day came.
bool ask_day(con::Console& con, const Edition& ed, const char* prompt, int& day) {
  con.write(prompt);
  con.OUT();
  if (ed.discard_typed_ahead) con.discard_input();
  day = 0;
  return con.read_number(day) || !con.input_ended();
}

void input_schedule(con::Console& con, Reservation& r) {
  const Edition& ed = r.ed;
  if (r.login_num == 0) {
    con.line(ed.booking_login_first);
    return;
  }
  con.line(ed.booking_heading);
  if (r.s_cnt >= kMaxBookings) {
    con.line(ed.bookings_full);
    return;
  }
  int year, month, day;
  if (!ask_month_and_show(con, r, ed.comma_booking, false, year, month)) return;
  if (!ask_day(con, ed, ed.booking_day_prompt, day)) return;
  r.s_day[r.s_cnt] = {r.login_num, year, month, day};
  r.s_cnt++;
  con.line(ed.booked);
}

// Days of the month that the calendar marks.
int booked_days(const Reservation& r, int year, int month) {
  int cnt = 0;
  for (int d = 1; d <= get_days(year, month); d++)
    if (on_schedule(r, year, month, d) > 0) cnt++;
  return cnt;
}

void search_schedule(con::Console& con, Reservation& r) {
  const Edition& ed = r.ed;
  if (r.login_num == 0) {
    con.line(ed.inquiry_login_first);
    return;
  }
  con.line(ed.inquiry_heading);
  int year, month, day;
  if (!ask_month_and_show(con, r, false, ed.discard_typed_ahead, year, month)) return;
  if (ed.month_inquiry) {
    con.print(ed.count_text, booked_days(r, year, month));
    return;
  }
  if (!ask_day(con, ed, ed.inquiry_day_prompt, day)) return;
  con.print(ed.count_text, on_schedule(r, year, month, day));
}

// ---- coffee draw -------------------------------------------------------

void event_lotto(con::Console& con, const Edition& ed) {
  int r = con.rand() % 8;
  con.print(ed.draw_text, r);
  if (r == 7)
    con.line("무작위당첨~~! 도서관지하 커피 무료이용권");
  else
    con.line("꽝");
}

// ---- menu ------------------------------------------------------------

int disp_menu(con::Console& con, const Edition& ed) {
  con.line(ed.menu_title);
  con.line(ed.menu_item1);
  con.line(ed.menu_item2);
  con.line(ed.menu_item3);
  con.line(ed.menu_item4);
  if (ed.menu_item5) con.line(ed.menu_item5);
  con.line("0. 종료");
  con.line(ed.menu_rule);
  con.write(ed.menu_prompt);
  con.OUT();
  return con.read_menu_choice();
}

}  // namespace

// ---- calendar ----------------------------------------------------------

int leap_check(int year) {
  // The lowest two bits test divisibility by 4 for negative years too.
  return (year & 3) == 0 && (year % 100 != 0 || year % 400 == 0);
}

int get_days(int year, int month) {
  if (!valid_month(month)) return 0;
  return mdays[month - 1] + (month == 2 && leap_check(year));
}

int get_weekday(int year, int month) {
  if (!valid_month(month)) return 0;
  // Days of the years before `year`, counted from year 1 by the leap years
  // among them; 64 bits hold it for every int year.  Years of 0 and less
  // have none before them and so begin like year 1.
  std::int64_t before = year > 1 ? std::int64_t{year} - 1 : 0;
  std::int64_t tot = before * 365 + before / 4 - before / 100 + before / 400;
  for (int m = 1; m < month; m++) tot += mdays[m - 1];
  if (leap_check(year) && month > 2) tot++;
  tot++;  // the first day of the month itself
  return static_cast<int>(tot % 7);
}

int on_schedule(const Reservation& r, int year, int month, int day) {
  int cnt = 0;
  for (int i = 0; i < r.s_cnt; i++) {
    const auto& s = r.s_day[i];
    if (s[1] != year || s[2] != month || s[3] != day) continue;
    if (r.ed.own_bookings_only && s[0] != r.login_num) continue;
    cnt++;
  }
  return cnt;
}

void disp_calendar(con::Console& con, const Reservation& r, int year, int month) {
  if (!valid_month(month)) return;
  int start = get_weekday(year, month);
  int days = get_days(year, month);
  int cnt = 0;
  const std::string rule(r.ed.calendar_rule, '-');
  con.print(r.ed.calendar_heading, year, month);
  con.line(rule);
  con.print("%5s%5s%5s%5s%5s%5s%5s\n", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat");
  con.line(rule);
  for (; cnt < start; cnt++) con.print("%5c", ' ');
  for (int d = 1; d <= days; d++) {
    if (on_schedule(r, year, month, d) > 0)
      con.print("%3c%2d", '*', d);
    else
      con.print("%5d", d);
    cnt++;
    if (cnt % 7 == 0) con.put_char('\n');
  }
  con.put_char('\n');
  con.line(std::string(36, '-'));
}

int is_enroll_num(const Reservation& r, int num) {
  for (int i = 0; i < r.e_cnt; i++)
    if (r.e_num[i] == num) return i;
  return -1;
}

int run(con::Console& con, const Edition& ed) {
  Reservation r(ed);
  for (;;) {
    int num = disp_menu(con, ed);
    if (num == -1 && con.input_ended()) return 0;  // as 0, without the wait
    if (num == 0) break;
    switch (num) {
      case 1: enroll_num(con, r); break;
      case 2: login_out(con, r); break;
      case 3: input_schedule(con, r); break;
      case 4: search_schedule(con, r); break;
      case 5:
        if (ed.draw_text) {
          event_lotto(con, ed);
          break;
        }
        [[fallthrough]];
      default: con.line(ed.not_menu_number); break;
    }
  }
  if (ed.pause_at_end) con.PAUSE();
  return 0;
}

}  // namespace reservation
