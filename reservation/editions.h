// The five editions of the reservation program: every text and rule in
// which they differ.  Each program passes one of these to reservation::run.
#pragma once

#include "console.h"

namespace reservation {

// What a non-zero login_num holds, which also decides how the login dialogue
// goes.
enum class LoginHolds {
  // Works as a mark of being logged in because num_min is 1 in these editions, so no member number
  // can be 0.
  member_number,   // meetroom, windowseat, windowseat7
  // One match gives 1, and the same number and password registered twice gives 2. The value says
  // that somebody is logged in but not who. A member number would not do here, since meetroom2
  // also allows number 0.
  match_count,     // meetroom2: password matches over duplicate entries
  // The + 1 keeps the first entry, index 0, apart from being logged out. With rentcar's capacity
  // of 6 the values run from 1 to 6.
  registry_index,  // rentcar: index + 1
};

// An aggregate filled by designated initialisers: the initialisers must keep the order of the
// members, and a member left out takes the default given here. A null text or a false flag
// therefore means that the edition does without that feature. The texts are string literals, so
// copying an Edition copies pointers that stay valid for the whole run.
struct Edition {
  // refusal_value lies below num_min in every edition (0 against 1 in meetroom, -1 against 0 or 1
  // elsewhere), so a refused answer cannot be mistaken for a registrable number.
  con::RangePrompt range{};

  // Menu (disp_menu).
  const char* menu_title = nullptr;
  const char* menu_item1 = nullptr;
  const char* menu_item2 = nullptr;
  const char* menu_item3 = nullptr;
  const char* menu_item4 = nullptr;
  // Set together with draw_text; only windowseat and windowseat7 have both.
  const char* menu_item5 = nullptr;  // the coffee draw, where there is one
  const char* menu_rule = nullptr;
  const char* menu_prompt = nullptr;
  const char* not_menu_number = nullptr;
  // True only in meetroom.
  bool pause_at_end = false;

  // Registry (enroll_num and friends).
  int capacity = 0;
  // 1 in every edition but meetroom2, which starts at 0.
  int num_min = 0;
  int num_max = 0;
  // There is no matching minimum: whether a password may be 0 is settled by register_only.
  int pwd_max = 0;
  // Set only in meetroom2, which accordingly leaves already_registered, delete_question, deleted
  // and cancelled null. An edition that clears this flag has to supply all four.
  bool register_only = false;  // no lookup, no deletion, password 0 allowed
  const char* logout_first = nullptr;
  const char* registry_heading = nullptr;
  const char* number_label = nullptr;
  const char* registry_full = nullptr;
  // The messages that take a %d, here and below, end with their own line break in every edition,
  // whereas plain ones such as registry_full, booked or logged_in have none. A new text should
  // keep to that split.
  const char* registered = nullptr;  // %d: the number
  const char* list_heading = nullptr;
  // One line break, except in rentcar, which leaves a blank line after the list.
  const char* list_end = nullptr;
  const char* already_registered = nullptr;
  const char* delete_question = nullptr;
  const char* deleted = nullptr;  // %d: the number
  const char* cancelled = nullptr;

  // Login and logout (login_out).
  LoginHolds login_holds = LoginHolds::member_number;
  // Decides which pair of texts below has to be set: false goes with the two prompts, true with
  // the two labels. The other pair stays null.
  bool login_ranged = false;        // false: plain prompts, no range check (meetroom)
  // True only in rentcar.
  bool login_refusal_ends = false;  // a refused number ends the dialogue
  const char* login_heading = nullptr;
  // Plain prompts where the login is not range-checked, else range labels.
  const char* login_number_prompt = nullptr;
  const char* login_password_prompt = nullptr;
  // The labels are bare words, because the range format puts the sign, the limits and the colon
  // around them.
  const char* login_number_label = nullptr;
  const char* login_password_label = nullptr;
  const char* not_registered = nullptr;  // %d: the number
  // meetroom2 counts the entries that match, so its only refusal text is not_registered.
  const char* wrong_password = nullptr;  // null in meetroom2, which has none
  const char* logged_in = nullptr;
  const char* logout_text = nullptr;
  // True in meetroom and rentcar. logout_text carries no line break of its own in any edition.
  bool logout_as_line = false;

  // Calendar (disp_calendar).
  const char* calendar_heading = nullptr;  // %4d year, %2d month
  // 36, or 37 in rentcar, whose heading is drawn differently too.
  int calendar_rule = 0;                   // hyphens of the two rules above the names

  // Booking and inquiry (input_schedule, search_schedule).
  bool comma_booking = false;        // the booking's year and month: "2024,5"
  // Set together with comma_booking, and only in windowseat and the copy made from it.
  bool discard_typed_ahead = false;  // drops typed-ahead days
  // Set only in meetroom2. It goes with a null inquiry_day_prompt, since a count over the whole
  // month needs no day.
  bool month_inquiry = false;        // item 4 counts the booked days of a month
  // Set only in rentcar, where login_num tells the registry entries apart. The match count of
  // meetroom2 could not do that, as two members may both hold 1.
  bool own_bookings_only = false;    // only bookings of the login in force count
  const char* booking_login_first = nullptr;
  const char* booking_heading = nullptr;
  const char* year_month_prompt = nullptr;
  const char* booking_day_prompt = nullptr;
  const char* booked = nullptr;
  const char* inquiry_login_first = nullptr;
  const char* inquiry_heading = nullptr;
  const char* inquiry_day_prompt = nullptr;  // null where no day is asked
  const char* count_text = nullptr;          // %d: the count
  const char* month_refused = nullptr;       // a month outside 1 to 12
  // The limit of 100 is written out inside each edition's text and has no field here, so a changed
  // limit means changing the texts as well.
  const char* bookings_full = nullptr;       // no room for another booking

  // Coffee draw (event_lotto); null where the edition has none.
  const char* draw_text = nullptr;  // %d: the number drawn
};

// The only edition with unranged login prompts, a refusal value of 0 and a pause at the end.
// Refusal and lowest number still differ, as num_min is 1. With the range format, the label and
// the limits below, the number prompt reads "> 사번(1-9999) : ".
inline constexpr Edition kMeetroom{
    .range = {.format = "> %s(%d-%d) : ",
              .refusal = "@ 유효한 번호가 아닙니다!",
              .refusal_as_line = true,
              .refusal_value = 0,
              .discard_after_read = false},
    .menu_title = "\n===[ 회의실 예약 시스템 ]===",
    .menu_item1 = "1. 사번 등록/삭제",
    .menu_item2 = "2. 로그인/로그아웃",
    .menu_item3 = "3. 회의실 예약",
    .menu_item4 = "4. 예약 상태 조회",
    .menu_rule = "---------------------------",
    .menu_prompt = "> 번호 선택 : ",
    .not_menu_number = "@ 메뉴 번호가 아닙니다!\n",
    .pause_at_end = true,
    .capacity = 5,
    .num_min = 1,
    .num_max = 9999,
    .pwd_max = 9999,
    .logout_first = "@ 로그아웃 후 사용할 수 있습니다!",
    .registry_heading = "\n[ 사번 등록/삭제 ]\n",
    .number_label = "사번",
    .registry_full = "@ 등록 인원이 초과되었습니다!",
    .registered = "# %d번이 등록되었습니다!\n",
    .list_heading = "\n>> 현재 등록된 사번(비밀번호) : ",
    .list_end = "\n",
    .already_registered = "@ 이미 등록되었습니다!",
    .delete_question = "@ 삭제 하시겠습니까(Y/N)?",
    .deleted = "@ %d번이 삭제 되었습니다!\n",
    .cancelled = "@ 취소 되었습니다!",
    .login_holds = LoginHolds::member_number,
    .login_ranged = false,
    .login_heading = "\n[ 로그인 ]\n",
    .login_number_prompt = "> 사번 : ",
    .login_password_prompt = "> 비밀번호 : ",
    .not_registered = "@ %d번은 등록되지 않은 번호입니다!\n",
    .wrong_password = "@ 비밀번호가 틀렸습니다!",
    .logged_in = "# 로그인 되었습니다!",
    .logout_text = "# 로그아웃 되었습니다!",
    .logout_as_line = true,
    .calendar_heading = "\n============< %4d. %2d >============\n\n",
    .calendar_rule = 36,
    .booking_login_first = "@ 로그인 후 사용할 수 있습니다!",
    .booking_heading = "\n[ 회의실 예약 ]\n",
    .year_month_prompt = "> 년, 월 입력 : ",
    .booking_day_prompt = "# 날짜를 선택하세요 : ",
    .booked = "@ 회의실 예약이 등록되었습니다!",
    .inquiry_login_first = "@ 로그인 후 사용할 수 있습니다.",
    .inquiry_heading = "\n[ 회의실 예약 상태 조회 ]\n",
    .inquiry_day_prompt = "# 날짜를 선택하세요 : ",
    .count_text = "@ %d건의 예약된 스케줄이 있습니다!\n",
    .month_refused = "@ 월은 1부터 12까지 입력할 수 있습니다!",
    .bookings_full = "@ 더 이상 예약할 수 없습니다! (최대 100건)",
};

// Adds the coffee draw as a fifth menu item and takes the booking's year and month with a comma.
// The login is range-checked, so it sets labels where meetroom sets prompts. kWindowseat7 is
// copied from this object, so a change here reaches both editions.
inline constexpr Edition kWindowseat{
    .range = {.format = "> %s(%d-%d) : ",
              .refusal = "@ 유효한 번호가 아닙니다!",
              .refusal_as_line = true,
              .refusal_value = -1,
              .discard_after_read = false},
    .menu_title = "\n===[ 레스토랑 예약 시스템 ]===",
    .menu_item1 = "1. 회원번호 등록/삭제",
    .menu_item2 = "2. 로그인/로그아웃",
    .menu_item3 = "3. 창가석 예약",
    .menu_item4 = "4. 예약 상태 조회",
    .menu_item5 = "5. 무작위 이벤트 (커피)",
    .menu_rule = "---------------------------",
    .menu_prompt = "> 번호 선택 : ",
    .not_menu_number = "@ 메뉴 번호가 아닙니다!\n",
    .capacity = 5,
    .num_min = 1,
    .num_max = 9999,
    .pwd_max = 9999,
    .logout_first = "@ 로그아웃 후 사용할 수 있습니다!",
    .registry_heading = "\n[ 회원번호 등록/삭제 ]\n",
    .number_label = "사번",
    .registry_full = "@ 등록 인원이 초과되었습니다!",
    .registered = "# %d번이 등록되었습니다!\n",
    .list_heading = "\n>> 현재 등록된 회원번호(비밀번호) : ",
    .list_end = "\n",
    .already_registered = "@ 이미 등록되었습니다!",
    .delete_question = "@ 삭제 하시겠습니까(Y/N)?",
    .deleted = "@ %d번이 삭제 되었습니다!\n",
    .cancelled = "@ 취소 되었습니다!",
    .login_holds = LoginHolds::member_number,
    .login_ranged = true,
    .login_heading = "\n [로그인] \n",
    .login_number_label = "사번",
    .login_password_label = "비밀번호",
    .not_registered = "@ %d번은 등록되지 않은 번호 입니다! \n",
    .wrong_password = "@ 비밀번호가 틀렸습니다! ",
    .logged_in = "# 로그인 되었습니다! ",
    .logout_text = "# 로그아웃  되었습니다!",
    .logout_as_line = false,
    .calendar_heading = "\n============< %4d. %2d >============\n\n",
    .calendar_rule = 36,
    .comma_booking = true,
    .discard_typed_ahead = true,
    .booking_login_first = "@ 로그인 후 사용할 수 있습니다!",
    .booking_heading = "\n[ 창가석 예약 ]\n",
    .year_month_prompt = "> 년, 월 입력 : ",
    .booking_day_prompt = "# 날짜를 입력하세요 : ",
    .booked = "@ 창가석 예약이 등록되었습니다!",
    .inquiry_login_first = "@ 로그인 후 사용할 수 있습니다.",
    .inquiry_heading = "\n[ 창가석 예약 상태 조회 ]\n",
    .inquiry_day_prompt = "# 날짜를 입력하세요 : ",
    .count_text = "@ %d건의 예약된 스케줄이 있습니다!\n",
    .month_refused = "@ 월은 1부터 12까지 입력할 수 있습니다!",
    .bookings_full = "@ 더 이상 예약할 수 없습니다! (최대 100건)",
    .draw_text = "당신의 번호는? : %d\n",
};

// Differs from windowseat only in the draw's text.
inline constexpr Edition kWindowseat7 = [] {
  // The copy is made at compile time by a lambda called on the spot, which allows one member to be
  // changed while the result stays constexpr.
  Edition ed = kWindowseat;
  ed.draw_text = "당신의 번호는? (7이면 당첨): %d\n";
  return ed;
}();

// Numbers start at 0 here, so the refusal value has to be -1: with meetroom's 0, a valid number
// would look like a refusal. The texts for lookup, deletion, a wrong password and the inquiry day
// are left out on purpose, matching register_only, match_count and month_inquiry; clearing one of
// those settings would call for its texts.
inline constexpr Edition kMeetroom2{
    .range = {.format = "> %s(%d-%d) : ",
              .refusal = "@ 유효한 번호가 아닙니다!",
              .refusal_as_line = true,
              .refusal_value = -1,
              .discard_after_read = false},
    .menu_title = "\n===[ 회의실 예약 시스템 ]===",
    .menu_item1 = "1. 사번 등록/삭제",
    .menu_item2 = "2. 로그인/로그아웃",
    .menu_item3 = "3. 회의실 예약",
    .menu_item4 = "4. 예약 상태 조회",
    .menu_rule = "---------------------------",
    .menu_prompt = "> 번호 선택 : ",
    .not_menu_number = "@ 메뉴 번호가 아닙니다!\n",
    .capacity = 5,
    .num_min = 0,
    .num_max = 9999,
    .pwd_max = 9999,
    .register_only = true,
    .logout_first = "@ 로그아웃 후 사용할 수 있습니다!",
    .registry_heading = "\n[ 사번 등록/삭제 ]\n",
    .number_label = "사번",
    .registry_full = "@ 등록 인원이 초과되었습니다!",
    .registered = "# %d번이 등록되었습니다!\n",
    .list_heading = "\n>> 현재 등록된 사번(비밀번호) : ",
    .list_end = "\n",
    .login_holds = LoginHolds::match_count,
    .login_ranged = true,
    .login_heading = "[ 로그인 ]\n",
    .login_number_label = "사번",
    .login_password_label = "비밀번호",
    .not_registered = "@ %d번은 등록되지 않은 번호입니다!\n",
    .logged_in = "# 로그인 되었습니다!",
    .logout_text = "# 로그아웃 되었습니다!",
    .logout_as_line = false,
    .calendar_heading = "\n============< %4d. %2d >============\n\n",
    .calendar_rule = 36,
    .month_inquiry = true,
    .booking_login_first = "@ 로그인 후 사용할 수 있습니다!",
    .booking_heading = "\n[ 회의실 예약 ]\n",
    .year_month_prompt = "> 년, 월 입력 : ",
    .booking_day_prompt = "# 예약 날짜를 선택하세요 : ",
    .booked = "@ 회의실 예약이 등록되었습니다!",
    .inquiry_login_first = "@ 로그인 후 사용할 수 있습니다.",
    .inquiry_heading = "\n[ 회의실 예약 상태 조회 ]\n",
    .count_text = "@ %d건의 예약된 스케줄이 있습니다!\n",
    .month_refused = "@ 월은 1부터 12까지 입력할 수 있습니다!",
    .bookings_full = "@ 더 이상 예약할 수 없습니다! (최대 100건)",
};

// Has the largest registry, six members with numbers and passwords up to 99999, and its own signs,
// "==>" and "#", in place of ">" and "@". Login holds index + 1, which own_bookings_only relies on
// to tell members apart: the third entry logs in as 3.
inline constexpr Edition kRentcar{
    .range = {.format = "==> %s(%d-%d) : ",
              .refusal = "# 유효 번호가 아닙니다.",
              .refusal_as_line = true,
              .refusal_value = -1,
              .discard_after_read = false},
    .menu_title = "\n===[렌터카 예약 시스템 ]===",
    .menu_item1 = "1. 회원 등록/삭제",
    .menu_item2 = "2.로그인/로그아웃",
    .menu_item3 = "3.렌터카 예약",
    .menu_item4 = "4. 예약 상태 조회",
    .menu_rule = "-----------------------------",
    .menu_prompt = "==> 번호 선택 : ",
    .not_menu_number = "# 메뉴 번호가 아닙니다.\n",
    .capacity = 6,
    .num_min = 1,
    .num_max = 99999,
    .pwd_max = 99999,
    .logout_first = "# 로그아웃 후 사용할 수 있습니다",
    .registry_heading = "\n[회원 등록/삭제]\n",
    .number_label = "회원 번호",
    .registry_full = "# 등록 가능 회원 수가 초과되었습니다!",
    .registered = "# %d번이 등록되었습니다.\n",
    .list_heading = "\n==> 현재 등록된 회원 번호(비밀번호) : ",
    .list_end = "\n\n",
    .already_registered = "# 이미 등록되었습니다.",
    .delete_question = "# 삭제 하시겠습니까(Y/N)?",
    .deleted = "# %d번이 삭제 되었습니다.\n",
    .cancelled = "# 취소 되었습니다",
    .login_holds = LoginHolds::registry_index,
    .login_ranged = true,
    .login_refusal_ends = true,
    .login_heading = "\n[로그인]\n",
    .login_number_label = "회원번호",
    .login_password_label = "비번",
    .not_registered = "# %d번은 등록되지 않은 번호입니다.\n",
    .wrong_password = "# 비밀번호가 틀렸습니다.",
    .logged_in = "# 로그인 되었습니다.",
    .logout_text = "# 로그아웃 되었습니다.",
    .logout_as_line = true,
    .calendar_heading = "\n===========< %4d, %2d >=============\n\n",
    .calendar_rule = 37,
    .own_bookings_only = true,
    .booking_login_first = "# 로그인 후 사용할 수 있습니다.",
    .booking_heading = "\n[렌터카 예약]\n",
    .year_month_prompt = "==> 년, 월 입력 : ",
    .booking_day_prompt = "#날짜를 선택하세요 : ",
    .booked = "# 회의실 예약이 등록되었습니다.",
    .inquiry_login_first = "# 로그인 후 사용할 수 있습니다.",
    .inquiry_heading = "\n[렌터카 예약 조회]\n",
    .inquiry_day_prompt = "#날짜를 선택하세요 : ",
    .count_text = "# %d건의 예약된 일정이 있습니다.\n",
    .month_refused = "# 월은 1부터 12까지 입력할 수 있습니다.",
    .bookings_full = "# 더 이상 예약할 수 없습니다. (최대 100건)",
};

}  // namespace reservation
