// The programs as a user meets them: scripted input, the exact output.
// Transcripts show every menu as "[M]".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reservation.h"

namespace {

using reservation::Edition;

// The rules must stand above the menus that use them: these strings are built at run time, in the
// order of their definitions in the file.
const std::string kRule27(27, '-');
const std::string kRule29(29, '-');

// Each menu text runs from its leading line break to the end of its prompt, so whatever a dialogue
// prints next follows the "[M]" directly.
const std::string kMeetroomMenu =
    "\n===[ 회의실 예약 시스템 ]===\n1. 사번 등록/삭제\n2. 로그인/로그아웃\n"
    "3. 회의실 예약\n4. 예약 상태 조회\n0. 종료\n" +
    kRule27 + "\n> 번호 선택 : ";
const std::string kWindowseatMenu =
    "\n===[ 레스토랑 예약 시스템 ]===\n1. 회원번호 등록/삭제\n2. 로그인/로그아웃\n"
    "3. 창가석 예약\n4. 예약 상태 조회\n5. 무작위 이벤트 (커피)\n0. 종료\n" +
    kRule27 + "\n> 번호 선택 : ";
const std::string kRentcarMenu =
    "\n===[렌터카 예약 시스템 ]===\n1. 회원 등록/삭제\n2.로그인/로그아웃\n"
    "3.렌터카 예약\n4. 예약 상태 조회\n0. 종료\n" +
    kRule29 + "\n==> 번호 선택 : ";

// The order matters: name() uses the value as an index into its table, so a new entry needs its
// name at the same place there.
enum Ed { meetroom, windowseat, windowseat7, meetroom2, rentcar };

const Edition& edition(Ed e) {
  switch (e) {
    case meetroom: return reservation::kMeetroom;
    case windowseat: return reservation::kWindowseat;
    case windowseat7: return reservation::kWindowseat7;
    case meetroom2: return reservation::kMeetroom2;
    case rentcar: return reservation::kRentcar;
  }
  return reservation::kMeetroom;
}

// The two windowseat editions share one menu, and meetroom2 takes meetroom's through the default.
const std::string& menu(Ed e) {
  switch (e) {
    case windowseat:
    case windowseat7: return kWindowseatMenu;
    case rentcar: return kRentcarMenu;
    default: return kMeetroomMenu;
  }
}

const char* name(Ed e) {
  static const char* names[] = {"meetroom", "windowseat", "windowseat7", "meetroom2",
                                "rentcar"};
  return names[e];
}

// Runs a whole program on the scripted input. A script without a final 0 stops too, because run()
// returns when the input has ended. Only what the program writes is returned; the typed input is
// not echoed, which is why prompts stand directly behind one another in the expected texts.
std::string output_of(Ed e, const std::string& input) {
  auto con = con::Console::memory(input);
  EXPECT_EQ(reservation::run(*con, edition(e)), 0);
  return con->output();
}

// Replaces each full menu by "[M]" and copies everything between unchanged. The search goes on
// behind each hit, and the text after the last one is appended, so a menu that differs in one byte
// stays in the transcript and fails the comparison.
std::string transcript(Ed e, const std::string& input) {
  std::string out = output_of(e, input);
  const std::string& m = menu(e);
  std::string t;
  for (std::size_t pos = 0;;) {
    std::size_t hit = out.find(m, pos);
    if (hit == std::string::npos) return t + out.substr(pos);
    t += out.substr(pos, hit - pos) + "[M]";
    pos = hit + m.size();
  }
}

// Counts bytes, not characters, so a cut may fall inside a Korean letter; that matters only for
// the extra context shown in a failure.
std::string tail(const std::string& s, std::size_t n) {
  return s.size() <= n ? s : s.substr(s.size() - n);
}

// The transcript ends with `expected`; failures show both in UTF-8.
::testing::AssertionResult EndsWith(const std::string& t, const std::string& expected) {
  if (tail(t, expected.size()) == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected ending:\n"
         << con::enc::to_utf8(expected) << "\nactual ending:\n"
         << con::enc::to_utf8(tail(t, expected.size() + 80));
}
// A macro rather than a plain call, so that a failure is reported at the line of the test that
// used it.
#define EXPECT_ENDS_WITH(t, expected) EXPECT_TRUE(EndsWith((t), (expected)))

// Registering num with pwd, as typed at the menu.
std::string reg(int num, int pwd) {
  // The leading 1 is the menu item, so this fits only at the menu while logged out. Except in
  // meetroom2 the number must also be new: for a registered one, the password would be read as the
  // answer to the delete question.
  return "1\n" + std::to_string(num) + "\n" + std::to_string(pwd) + "\n";
}

// ---- menu ----------------------------------------------------------------

TEST(ReservationMenu, EachEditionShowsItsMenuAndEndsOnZero) {
  for (Ed e : {meetroom, windowseat, windowseat7, meetroom2, rentcar}) {
    // The output must equal the menu exactly, so neither the end of the program nor the wait for
    // Enter in meetroom may print anything.
    EXPECT_EQ(output_of(e, "0\n"), menu(e)) << name(e);
  }
}

TEST(ReservationMenu, EndOfInputEndsAsIfZeroWereChosen) {
  for (Ed e : {meetroom, windowseat, rentcar}) {
    EXPECT_EQ(output_of(e, ""), menu(e)) << name(e);
    // The 4 has no line end and is still taken as a choice. The inquiry is refused, the menu is
    // shown once more, and only then does the missing input end the program.
    EXPECT_EQ(transcript(e, "4"),
              "[M]" +
                  std::string(e == rentcar ? "# 로그인 후 사용할 수 있습니다.\n"
                                           : "@ 로그인 후 사용할 수 있습니다.\n") +
                  "[M]")
        << name(e);
  }
}

TEST(ReservationMenu, MeetroomWaitsForEnterAfterZero) {
  // The wait drops the rest of the line with 0 and then takes one line end;
  // what comes after it is never read.
  auto con = con::Console::memory("0 1\n\nrest\n");
  // The console outlives run(), so the next character tells how much was consumed: meetroom took
  // "0", the rest of its line and one empty line, leaving "rest", whereas meetroom2 stops right
  // behind the 0.
  reservation::run(*con, reservation::kMeetroom);
  EXPECT_EQ(con->get_char(), 'r');
  auto other = con::Console::memory("0 1\n\nrest\n");
  reservation::run(*other, reservation::kMeetroom2);
  EXPECT_EQ(other->get_char(), ' ');
}

TEST(ReservationMenu, EntriesThatAreNotMenuNumbers) {
  const std::string at = "@ 메뉴 번호가 아닙니다!\n\n";
  const std::string hash = "# 메뉴 번호가 아닙니다.\n\n";
  struct Case {
    Ed ed;
    std::string input, expected;
  };
  // 5 is refused in editions without a coffee draw. A typed -1 is refused as well, because run()
  // treats -1 as the end only if the input has really ended. Words, numbers too large for an int
  // and lines of 100 KB must each cost one refusal, not one for every word or character.
  const std::vector<Case> cases = {
      {meetroom, "5\n0\n", "[M]" + at + "[M]"},
      {meetroom2, "5\n0\n", "[M]" + at + "[M]"},
      {rentcar, "5\n0\n", "[M]" + hash + "[M]"},
      {meetroom, "6\n-1\n0\n", "[M]" + at + "[M]" + at + "[M]"},
      {windowseat, "abc\n0\n", "[M]" + at + "[M]"},
      {rentcar, "abc def\n0\n", "[M]" + hash + "[M]"},
      {meetroom, "99999999999999999999\n-99999999999\n0\n",
       "[M]" + at + "[M]" + at + "[M]"},
      {meetroom, std::string(100 * 1024, 'x') + "\n0\n", "[M]" + at + "[M]"},
      {meetroom, std::string(100 * 1024, '7') + "\n0\n", "[M]" + at + "[M]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(transcript(c.ed, c.input), c.expected)
        << name(c.ed) << " " << c.input.substr(0, 40);
  }
}

TEST(ReservationMenu, BookingAndInquiryNeedALogin) {
  struct Case {
    Ed ed;
    std::string expected;
  };
  // Booking and inquiry have separate refusal texts in the profile; in three of these rows they
  // differ only in the closing mark. Both return before asking anything, so the 4 and the 0 reach
  // the menu.
  const std::vector<Case> cases = {
      {meetroom,
       "[M]@ 로그인 후 사용할 수 있습니다!\n[M]"
       "@ 로그인 후 사용할 수 있습니다.\n[M]"},
      {windowseat,
       "[M]@ 로그인 후 사용할 수 있습니다!\n[M]"
       "@ 로그인 후 사용할 수 있습니다.\n[M]"},
      {meetroom2,
       "[M]@ 로그인 후 사용할 수 있습니다!\n[M]"
       "@ 로그인 후 사용할 수 있습니다.\n[M]"},
      {rentcar,
       "[M]# 로그인 후 사용할 수 있습니다.\n[M]"
       "# 로그인 후 사용할 수 있습니다.\n[M]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(transcript(c.ed, "3\n4\n0\n"), c.expected) << name(c.ed);
  }
}

TEST(ReservationMenu, TypedAheadNumbersAreTakenByTheNextPrompt) {
  // 2 and the member number on one line, then the password.
  EXPECT_EQ(transcript(meetroom, reg(11, 1111) + "2 11\n1111\n0\n"),
            "[M]\n[ 사번 등록/삭제 ]\n\n> 사번(1-9999) : > 비밀번호(0-9999) : "
            "# 11번이 등록되었습니다!\n\n>> 현재 등록된 사번(비밀번호) :    "
            "11(****)\n\n[M]\n[ 로그인 ]\n\n> 사번 : > 비밀번호 : "
            "# 로그인 되었습니다!\n[M]");
}

// ---- registry ------------------------------------------------------------

TEST(ReservationRegistry, RegisteringShowsTheListing) {
  struct Case {
    Ed ed;
    std::string input, expected;
  };
  // Numbers are listed with %5d, so 11 gets three blanks of padding and 99999 none. The other
  // three rows use an end of their range: 9999, 0 and 99999 must be accepted.
  const std::vector<Case> cases = {
      {meetroom, reg(11, 1111),
       "\n[ 사번 등록/삭제 ]\n\n> 사번(1-9999) : > 비밀번호(0-9999) : "
       "# 11번이 등록되었습니다!\n\n>> 현재 등록된 사번(비밀번호) :    "
       "11(****)\n\n"},
      {windowseat, reg(9999, 9999),
       "\n[ 회원번호 등록/삭제 ]\n\n> 사번(1-9999) : > 비밀번호(0-9999) : "
       "# 9999번이 등록되었습니다!\n\n>> 현재 등록된 회원번호(비밀번호) :  "
       "9999(****)\n\n"},
      {meetroom2, reg(0, 0),
       "\n[ 사번 등록/삭제 ]\n\n> 사번(0-9999) : > 비밀번호(0-9999) : "
       "# 0번이 등록되었습니다!\n\n>> 현재 등록된 사번(비밀번호) :     "
       "0(****)\n\n"},
      {rentcar, reg(99999, 99999),
       "\n[회원 등록/삭제]\n\n==> 회원 번호(1-99999) : ==> 비밀번호(0-99999) : "
       "# 99999번이 등록되었습니다.\n\n==> 현재 등록된 회원 번호(비밀번호) : "
       "99999(****)\n\n\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(transcript(c.ed, c.input + "0\n"), "[M]" + c.expected + "[M]")
        << name(c.ed);
  }
}

TEST(ReservationRegistry, NumbersAndPasswordsOutsideTheRange) {
  struct Case {
    Ed ed;
    std::string input, expected;
  };
  // A refused number makes enroll_num return, and a refused password makes insertID return before
  // anything is stored. Neither adds a message of its own, so the menu follows the range text
  // directly.
  const std::vector<Case> cases = {
      {meetroom, "1\n0\n",
       "\n[ 사번 등록/삭제 ]\n\n> 사번(1-9999) : @ 유효한 번호가 아닙니다!\n"},
      {windowseat, "1\n10000\n",
       "\n[ 회원번호 등록/삭제 ]\n\n> 사번(1-9999) : @ 유효한 번호가 아닙니다!\n"},
      {meetroom2, "1\n-1\n",
       "\n[ 사번 등록/삭제 ]\n\n> 사번(0-9999) : @ 유효한 번호가 아닙니다!\n"},
      {rentcar, "1\n100000\n",
       "\n[회원 등록/삭제]\n\n==> 회원 번호(1-99999) : # 유효 번호가 아닙니다.\n"},
      {meetroom, "1\n5\n10000\n",
       "\n[ 사번 등록/삭제 ]\n\n> 사번(1-9999) : > 비밀번호(0-9999) : "
       "@ 유효한 번호가 아닙니다!\n"},
      {rentcar, "1\n5\n99999999999999\n",
       "\n[회원 등록/삭제]\n\n==> 회원 번호(1-99999) : ==> 비밀번호(0-99999) : "
       "# 유효 번호가 아닙니다.\n"},
  };
  for (const Case& c : cases) {
    // The registry stays empty: the next registration lists only 7.
    std::string t = transcript(c.ed, c.input + reg(7, 7) + "0\n");
    // The 6 stands for the two "[M]" marks, three characters each, around the expected text.
    EXPECT_EQ(t.substr(0, c.expected.size() + 6), "[M]" + c.expected + "[M]")
        << name(c.ed) << "\n"
        << t;
    EXPECT_ENDS_WITH(t, "    7(****)\n" + std::string(c.ed == rentcar ? "\n\n" : "\n") +
                            "[M]");
  }
}

TEST(ReservationRegistry, PasswordZeroRegistersNobodyExceptInMeetroom2) {
  for (Ed e : {meetroom, windowseat, windowseat7, rentcar}) {
    std::string t = transcript(e, reg(11, 0) + "0\n");
    // insertID takes password 0 as giving up and returns silently, so the transcript ends at the
    // password prompt with no word about 11.
    EXPECT_ENDS_WITH(t, std::string("비밀번호(0-") + (e == rentcar ? "99999" : "9999") +
                            ") : [M]");
    EXPECT_EQ(t.find("11번"), std::string::npos) << name(e);
  }
  // Letters count as 0 too; they are left for the menu.
  EXPECT_ENDS_WITH(transcript(meetroom, "1\n11\nabc\n0\n"),
                   "> 비밀번호(0-9999) : [M]@ 메뉴 번호가 아닙니다!\n\n[M]");
  // Here 0 is valid both as number and as password, and the second registration of number 0 adds
  // another entry, because this edition registers without looking the number up.
  EXPECT_ENDS_WITH(transcript(meetroom2, reg(0, 0) + reg(0, 5) + "0\n"),
                   "# 0번이 등록되었습니다!\n\n>> 현재 등록된 사번(비밀번호) :"
                   "     0(****)    0(****)\n\n[M]");
}

TEST(ReservationRegistry, DeletingKeepsTheOthersWithTheirPasswords) {
  // Removing the middle entry moves 33 from index 2 to 1. The login afterwards with 3333 shows
  // that the passwords moved along with the numbers.
  std::string input = reg(11, 1111) + reg(22, 2222) + reg(33, 3333) +
                      "1\n22\ny\n2\n33\n3333\n0\n";
  EXPECT_ENDS_WITH(transcript(meetroom, input),
                   "[M]\n[ 사번 등록/삭제 ]\n\n> 사번(1-9999) : @ 이미 등록되었습니다!\n"
                   "@ 삭제 하시겠습니까(Y/N)?@ 22번이 삭제 되었습니다!\n\n"
                   ">> 현재 등록된 사번(비밀번호) :    11(****)   33(****)\n\n"
                   "[M]\n[ 로그인 ]\n\n> 사번 : > 비밀번호 : # 로그인 되었습니다!\n[M]");
  // Deleting the last entry shifts nothing and only lowers the count. A capital Y is accepted too.
  EXPECT_ENDS_WITH(
      transcript(rentcar, reg(11, 1111) + reg(22, 2222) + "1\n22\nY\n0\n"),
      "[M]\n[회원 등록/삭제]\n\n==> 회원 번호(1-99999) : # 이미 등록되었습니다.\n"
      "# 삭제 하시겠습니까(Y/N)?# 22번이 삭제 되었습니다.\n\n"
      "==> 현재 등록된 회원 번호(비밀번호) :    11(****)\n\n\n[M]");
}

TEST(ReservationRegistry, AnswersToTheDeleteQuestion) {
  struct Case {
    std::string answer;
    bool deletes;
    std::string after;
  };
  // Only the first character of the answer decides, so a blank before the y cancels. Whatever is
  // left of the line goes to the menu as an entry of its own.
  const std::vector<Case> cases = {
      {"y\n", true, ""},
      {"yes\n", true, "[M]@ 메뉴 번호가 아닙니다!\n\n"},  // "es" stays
      {"n\n", false, ""},
      {"\n", false, ""},
      {" y\n", false, "[M]@ 메뉴 번호가 아닙니다!\n\n"},  // "y" stays
  };
  const std::string asked =
      "[M]\n[ 회원번호 등록/삭제 ]\n\n> 사번(1-9999) : @ 이미 등록되었습니다!\n"
      "@ 삭제 하시겠습니까(Y/N)?";
  // The second attempt with 11 and "n" tells the outcomes apart. If 11 is gone, "n" is typed at
  // the password prompt, counts as 0, registers nobody and is then refused by the menu; if 11 is
  // still there, "n" cancels the second delete question.
  for (const Case& c : cases) {
    // The rest of the number's line is dropped before the answer is read.
    std::string t = transcript(windowseat, reg(11, 1111) + "1\n11 junk\n" + c.answer +
                                               "1\n11\nn\n0\n");
    std::string result =
        c.deletes
            ? "@ 11번이 삭제 되었습니다!\n\n>> 현재 등록된 회원번호(비밀번호) : \n\n"
            : "@ 취소 되었습니다!\n";
    // Afterwards 11 is asked its password again only once it is gone.
    std::string next =
        c.deletes
            ? "[M]\n[ 회원번호 등록/삭제 ]\n\n> 사번(1-9999) : > 비밀번호(0-9999) : "
              "[M]@ 메뉴 번호가 아닙니다!\n\n[M]"
            : asked + "@ 취소 되었습니다!\n[M]";
    EXPECT_ENDS_WITH(t, asked + result + c.after + next) << c.answer;
  }
}

TEST(ReservationRegistry, FullRegistryStillOffersDeletion) {
  struct Case {
    Ed ed;
    int capacity;
    std::string heading, full, offer;
  };
  const std::vector<Case> cases = {
      {meetroom, 5, "\n[ 사번 등록/삭제 ]\n\n",
       "> 사번(1-9999) : @ 등록 인원이 초과되었습니다!",
       "> 사번(1-9999) : @ 이미 등록되었습니다!\n@ 삭제 하시겠습니까(Y/N)?"
       "@ 취소 되었습니다!\n"},
      {windowseat7, 5, "\n[ 회원번호 등록/삭제 ]\n\n",
       "> 사번(1-9999) : @ 등록 인원이 초과되었습니다!",
       "> 사번(1-9999) : @ 이미 등록되었습니다!\n@ 삭제 하시겠습니까(Y/N)?"
       "@ 취소 되었습니다!\n"},
      {rentcar, 6, "\n[회원 등록/삭제]\n\n",
       "==> 회원 번호(1-99999) : # 등록 가능 회원 수가 초과되었습니다!",
       "==> 회원 번호(1-99999) : # 이미 등록되었습니다.\n"
       "# 삭제 하시겠습니까(Y/N)?# 취소 되었습니다\n"},
  };
  for (const Case& c : cases) {
    std::string input;
    // The passwords start at 101 because 0 would register nobody and leave the registry short of
    // its capacity.
    for (int i = 1; i <= c.capacity; i++) input += reg(i, 100 + i);
    // 99 finds no room and no password is asked; 1 can still be deleted.
    EXPECT_ENDS_WITH(transcript(c.ed, input + "1\n99\n1\n1\nn\n0\n"),
                     "[M]" + c.heading + c.full + "[M]" + c.heading + c.offer + "[M]");
  }
  // meetroom2 registers a number again as long as there is room.
  std::string input;
  // Passwords 0 to 4 all count in this edition, so five entries fill the registry. The next 8 is
  // refused even though 8 is registered: this edition goes straight to insertID and never offers a
  // deletion.
  for (int i = 0; i < 5; i++) input += reg(8, i);
  EXPECT_ENDS_WITH(transcript(meetroom2, input + "1\n8\n0\n"),
                   ">> 현재 등록된 사번(비밀번호) :     8(****)    8(****)"
                   "    8(****)    8(****)    8(****)\n\n[M]\n[ 사번 등록/삭제 ]"
                   "\n\n> 사번(0-9999) : @ 등록 인원이 초과되었습니다![M]");
}

// Deletion moves later members down one index, and a rentcar login holds the index + 1, so
// changing the registry during a login could turn it into another member's. The refusal comes
// before any question, so the 0 behind it reaches the menu.
TEST(ReservationRegistry, NotWhileLoggedIn) {
  struct Case {
    Ed ed;
    std::string login, expected;
  };
  const std::vector<Case> cases = {
      {meetroom, "2\n11\n1111\n", "@ 로그아웃 후 사용할 수 있습니다!\n[M]"},
      {meetroom2, "2\n11\n1111\n", "@ 로그아웃 후 사용할 수 있습니다!\n[M]"},
      {rentcar, "2\n11\n1111\n", "# 로그아웃 후 사용할 수 있습니다\n[M]"},
  };
  for (const Case& c : cases) {
    EXPECT_ENDS_WITH(transcript(c.ed, reg(11, 1111) + c.login + "1\n0\n"),
                     "[M]" + c.expected);
  }
}

// ---- login and logout --------------------------------------------------

TEST(ReservationLogin, LogInAndOutPerEdition) {
  struct Case {
    Ed ed;
    std::string expected;
  };
  // Menu item 2 logs in or out depending on login_num. The logout text has its own line end only
  // in meetroom and rentcar; in the other two the menu's leading line break ends the line.
  const std::vector<Case> cases = {
      {meetroom,
       "[M]\n[ 로그인 ]\n\n> 사번 : > 비밀번호 : # 로그인 되었습니다!\n"
       "[M]# 로그아웃 되었습니다!\n[M]"},
      {windowseat,
       "[M]\n [로그인] \n\n> 사번(1-9999) : > 비밀번호(0-9999) : "
       "# 로그인 되었습니다! \n[M]# 로그아웃  되었습니다![M]"},
      {meetroom2,
       "[M][ 로그인 ]\n\n> 사번(0-9999) : > 비밀번호(0-9999) : "
       "# 로그인 되었습니다!\n[M]# 로그아웃 되었습니다![M]"},
      {rentcar,
       "[M]\n[로그인]\n\n==> 회원번호(1-99999) : ==> 비번(0-99999) : "
       "# 로그인 되었습니다.\n[M]# 로그아웃 되었습니다.\n[M]"},
  };
  for (const Case& c : cases) {
    // Two members; the second logs in with its own password.
    std::string t = transcript(c.ed,
                               reg(11, 1111) + reg(25, 2525) + "2\n25\n2525\n2\n0\n");
    // Logging in as the second of two members shows that the password is taken from the entry of
    // the number found, not from the first one.
    EXPECT_ENDS_WITH(t, c.expected) << name(c.ed);
  }
  // After the logout the registry can be changed again.
  EXPECT_ENDS_WITH(
      transcript(windowseat, reg(25, 2525) + "2\n25\n2525\n2\n1\n25\nn\n0\n"),
      "# 로그아웃  되었습니다![M]\n[ 회원번호 등록/삭제 ]\n\n> 사번(1-9999) : "
      "@ 이미 등록되었습니다!\n@ 삭제 하시겠습니까(Y/N)?@ 취소 되었습니다!\n[M]");
}

TEST(ReservationLogin, FailuresPerEdition) {
  struct Case {
    Ed ed;
    std::string input, expected;
  };
  // A number out of range ends the login silently in rentcar, while windowseat and meetroom2 go on
  // and look up the refusal value, hence the message about number -1. For a password, -1 can match
  // no entry, because stored passwords are 0 or more. In meetroom2 a wrong password gives the "not
  // registered" text, since that edition reports only that no entry matched.
  const std::vector<Case> cases = {
      // Unknown numbers: no password is asked.
      {meetroom, "2\n7\n",
       "\n[ 로그인 ]\n\n> 사번 : @ 7번은 등록되지 않은 번호입니다!\n"},
      {windowseat, "2\n7\n",
       "\n [로그인] \n\n> 사번(1-9999) : @ 7번은 등록되지 않은 번호 입니다! \n"},
      {meetroom2, "2\n0\n",
       "[ 로그인 ]\n\n> 사번(0-9999) : @ 0번은 등록되지 않은 번호입니다!\n"},
      {rentcar, "2\n7\n",
       "\n[로그인]\n\n==> 회원번호(1-99999) : # 7번은 등록되지 않은 번호입니다.\n"},
      // Wrong passwords.
      {meetroom, "2\n11\n1234\n",
       "\n[ 로그인 ]\n\n> 사번 : > 비밀번호 : @ 비밀번호가 틀렸습니다!\n"},
      {windowseat7, "2\n11\n-1\n",
       "\n [로그인] \n\n> 사번(1-9999) : > 비밀번호(0-9999) : "
       "@ 유효한 번호가 아닙니다!\n@ 비밀번호가 틀렸습니다! \n"},
      {meetroom2, "2\n11\n1234\n",
       "[ 로그인 ]\n\n> 사번(0-9999) : > 비밀번호(0-9999) : "
       "@ 11번은 등록되지 않은 번호입니다!\n"},
      {rentcar, "2\n11\n1234\n",
       "\n[로그인]\n\n==> 회원번호(1-99999) : ==> 비번(0-99999) : "
       "# 비밀번호가 틀렸습니다.\n"},
      // Numbers outside the range.
      {windowseat, "2\n10000\n",
       "\n [로그인] \n\n> 사번(1-9999) : @ 유효한 번호가 아닙니다!\n"
       "@ -1번은 등록되지 않은 번호 입니다! \n"},
      {meetroom2, "2\n-3\n",
       "[ 로그인 ]\n\n> 사번(0-9999) : @ 유효한 번호가 아닙니다!\n"
       "@ -1번은 등록되지 않은 번호입니다!\n"},
      {rentcar, "2\n100000\n",
       "\n[로그인]\n\n==> 회원번호(1-99999) : # 유효 번호가 아닙니다.\n"},
  };
  for (const Case& c : cases) {
    // Still logged out: booking is refused afterwards.
    std::string refused = c.ed == rentcar ? "# 로그인 후 사용할 수 있습니다.\n"
                                          : "@ 로그인 후 사용할 수 있습니다!\n";
    // The 3 added after each failure must be refused, which shows that login_num is still 0.
    EXPECT_ENDS_WITH(transcript(c.ed, reg(11, 1111) + c.input + "3\n0\n"),
                     "[M]" + c.expected + "[M]" + refused + "[M]")
        << name(c.ed) << " " << c.input;
  }
  // meetroom: letters count as number 0, and are then met by the menu.
  EXPECT_EQ(transcript(meetroom, "2\nabc\n0\n"),
            "[M]\n[ 로그인 ]\n\n> 사번 : @ 0번은 등록되지 않은 번호입니다!\n"
            "[M]@ 메뉴 번호가 아닙니다!\n\n[M]");
}

TEST(ReservationLogin, Meetroom2AsksEveryEntryOfTheNumber) {
  // Number 11 stands at index 0 with 1111 and at index 2 with 3333; 22 between them must not be
  // asked.
  std::string base = reg(11, 1111) + reg(22, 2222) + reg(11, 3333);
  // 3333 is wrong for the first entry and right for the second, so there are two password prompts
  // and one success.
  EXPECT_ENDS_WITH(transcript(meetroom2, base + "2\n11\n3333\n3333\n0\n"),
                   "[M][ 로그인 ]\n\n> 사번(0-9999) : > 비밀번호(0-9999) : "
                   "> 비밀번호(0-9999) : # 로그인 되었습니다!\n[M]");
  // Both entries match, so the success text comes twice and login_num reaches 2; any value but 0
  // counts as logged in.
  EXPECT_ENDS_WITH(transcript(meetroom2, base + "2\n11\n1111\n3333\n0\n"),
                   "[M][ 로그인 ]\n\n> 사번(0-9999) : > 비밀번호(0-9999) : "
                   "# 로그인 되었습니다!\n> 비밀번호(0-9999) : "
                   "# 로그인 되었습니다!\n[M]");
  // Only when no entry matched does the refusal come, once, after all the passwords have been
  // asked.
  EXPECT_ENDS_WITH(transcript(meetroom2, base + "2\n11\n1\n2\n0\n"),
                   "> 비밀번호(0-9999) : > 비밀번호(0-9999) : "
                   "@ 11번은 등록되지 않은 번호입니다!\n[M]");
}

// ---- booking and inquiry ---------------------------------------------------

const std::string kMay2024 =
    "\n============< 2024.  5 >============\n\n"
    "------------------------------------\n"
    "  Sun  Mon  Tue  Wed  Thu  Fri  Sat\n"
    "------------------------------------\n"
    "                   1    2    3    4\n"
    "    5    6    7    8    9   10   11\n"
    "   12   13   14   15   16   17   18\n"
    "   19   20   21   22   23   24   25\n"
    "   26   27   28   29   30   31\n"
    "------------------------------------\n";

std::string may_with_17_marked() {
  std::string s = kMay2024;
  // A marked day is a star in three columns and the number in two, the same five columns as a
  // plain day, so the rest of the row keeps its place.
  s.replace(s.find("   17"), 5, "  *17");
  return s;
}

// Leaves the program at the menu with 11 logged in. It fits the plain and the ranged login prompts
// alike, because both read the number first and then the password.
const std::string kLogin11 = reg(11, 1111) + "2\n11\n1111\n";

TEST(ReservationBooking, MeetroomBookAndAsk) {
  // The calendar is drawn before the day is read, so the first booking shows an unmarked month and
  // the second already shows the 17. The same day may be booked twice, and the inquiry counts
  // both. Year and month may stand on one line or on two.
  std::string t = transcript(meetroom, kLogin11 +
                                           "3\n2024 5\n17\n3\n2024 5\n"
                                           "17\n4\n2024\n5\n17\n0\n");
  EXPECT_ENDS_WITH(t, "[M]\n[ 회의실 예약 ]\n\n> 년, 월 입력 : " + kMay2024 +
                          "# 날짜를 선택하세요 : @ 회의실 예약이 등록되었습니다!\n"
                          "[M]\n[ 회의실 예약 ]\n\n> 년, 월 입력 : " +
                          may_with_17_marked() +
                          "# 날짜를 선택하세요 : @ 회의실 예약이 등록되었습니다!\n"
                          "[M]\n[ 회의실 예약 상태 조회 ]\n\n> 년, 월 입력 : " +
                          may_with_17_marked() +
                          "# 날짜를 선택하세요 : @ 2건의 예약된 스케줄이 있습니다!\n[M]");
}

TEST(ReservationBooking, TypedAheadAtTheMenu) {
  // 3, the year and the month on one line start the booking at once.
  for (Ed e : {meetroom, rentcar}) {
    // Meetroom and rentcar do not discard typed-ahead input, so in the inquiry even the day 17 is
    // taken from the menu line.
    std::string t = transcript(e, kLogin11 + "3 2024 5\n17\n4 2024 5 17\n0\n");
    EXPECT_NE(t.find("  *17"), std::string::npos) << name(e) << "\n" << t;
    EXPECT_ENDS_WITH(t, e == rentcar ? "# 1건의 예약된 일정이 있습니다.\n[M]"
                                     : "@ 1건의 예약된 스케줄이 있습니다!\n[M]");
  }
}

TEST(ReservationBooking, WindowseatCommaForm) {
  const std::string ws_may = kMay2024;
  struct Case {
    std::string year_month;
    bool accepted;
  };
  // The comma must stand directly behind the year, so "2024 ,5" fails on its blank, whereas a
  // blank between comma and month is skipped. Without the comma the month stays 0 and is refused
  // like any month that does not exist.
  const std::vector<Case> cases = {
      {"2024,5", true},  {"2024, 5", true}, {"2024 ,5", false},
      {"2024 5", false}, {"abc", false},
  };
  for (const Case& c : cases) {
    // The inquiry takes year and month without a comma even in this edition; only the booking uses
    // the comma form. Its count, 1 or 0, shows whether the booking was stored.
    std::string t = transcript(windowseat, kLogin11 + "3\n" + c.year_month +
                                               "\n17\n4\n2024 5\n17\n0\n");
    std::string booking = "[M]\n[ 창가석 예약 ]\n\n> 년, 월 입력 : ";
    std::string inquiry = "[M]\n[ 창가석 예약 상태 조회 ]\n\n> 년, 월 입력 : ";
    if (c.accepted) {
      EXPECT_ENDS_WITH(t, booking + kMay2024 +
                              "# 날짜를 입력하세요 : @ 창가석 예약이 등록되었습니다!\n" +
                              inquiry + may_with_17_marked() +
                              "# 날짜를 입력하세요 : "
                              "@ 1건의 예약된 스케줄이 있습니다!\n[M]")
          << c.year_month;
    } else {
      // No month, no calendar: the line is dropped and 17 meets the menu.
      EXPECT_ENDS_WITH(t, booking +
                              "@ 월은 1부터 12까지 입력할 수 있습니다!\n"
                              "[M]@ 메뉴 번호가 아닙니다!\n\n" +
                              inquiry + kMay2024 +
                              "# 날짜를 입력하세요 : "
                              "@ 0건의 예약된 스케줄이 있습니다!\n[M]")
          << c.year_month;
    }
  }
}

TEST(ReservationBooking, WindowseatDropsTypedAheadDayBeforeTheDayPrompt) {
  // The 17 behind "2024,5" is thrown away and day 3 is booked instead. In the first inquiry the 9
  // is dropped likewise and 17 is asked, giving 0; the second asks for 3 and gives 1.
  std::string t = transcript(windowseat7, kLogin11 +
                                              "3\n2024,5 17\n3\n"
                                              "4\n2024 5 9\n17\n"
                                              "4\n2024 5\n3\n0\n");
  EXPECT_ENDS_WITH(t,
                   "# 날짜를 입력하세요 : @ 0건의 예약된 스케줄이 있습니다!\n"
                   "[M]\n[ 창가석 예약 상태 조회 ]\n\n> 년, 월 입력 : " +
                       kMay2024.substr(0, kMay2024.find("    3")) + "  * 3" +
                       kMay2024.substr(kMay2024.find("    3") + 5) +
                       "# 날짜를 입력하세요 : "
                       "@ 1건의 예약된 스케줄이 있습니다!\n[M]");
}

TEST(ReservationBooking, Meetroom2CountsBookedDaysOfTheMonth) {
  // May gets day 3 twice and day 9 once, June gets day 9. The inquiry asks for no day and counts
  // marked days rather than bookings, so the answer is 2 and not 3.
  std::string input = kLogin11 +
                      "3\n2024 5\n3\n3\n2024 5\n3\n3\n2024 5\n9\n"
                      "3\n2024 6\n9\n4\n2024 5\n";
  std::string t = transcript(meetroom2, input + "0\n");
  // Cuts the plain month at the cells of 3 and 9 and puts the marked cells in their place. The 5
  // is the width of a cell, and four blanks before the digit keep the search from finding 30 or
  // 19.
  EXPECT_ENDS_WITH(t, "[M]\n[ 회의실 예약 상태 조회 ]\n\n> 년, 월 입력 : " +
                          kMay2024.substr(0, kMay2024.find("    3")) + "  * 3" +
                          kMay2024.substr(kMay2024.find("    3") + 5,
                                          kMay2024.find("    9") -
                                              kMay2024.find("    3") - 5) +
                          "  * 9" + kMay2024.substr(kMay2024.find("    9") + 5) +
                          "@ 2건의 예약된 스케줄이 있습니다!\n[M]");
  // The last day of a month counts, 29 February of a leap year too.
  EXPECT_ENDS_WITH(transcript(meetroom2, kLogin11 + "3\n2024 5\n31\n4\n2024 5\n0\n"),
                   "@ 1건의 예약된 스케줄이 있습니다!\n[M]");
  // The booking for 30 February is stored, but the count runs only over the 29 days the month has,
  // so the answer is 1.
  EXPECT_ENDS_WITH(transcript(meetroom2, kLogin11 + "3\n2024 2\n29\n3\n2024 2\n30\n"
                                                    "4\n2024 2\n0\n"),
                   "@ 1건의 예약된 스케줄이 있습니다!\n[M]");
}

TEST(ReservationBooking, RentcarSeesOnlyTheBookingsOfTheLoginInForce) {
  std::string a_in = "2\n11\n1111\n", b_in = "2\n22\n2222\n", out = "2\n";
  // 11 logs in as 1 and 22 as 2, and each booking keeps that value. 22 therefore sees an unmarked
  // June and 0 bookings, while 11, logged in again as 1, finds both marks and its booking of day
  // 1.
  std::string base = reg(11, 1111) + reg(22, 2222) + a_in +
                     "3\n2024 6\n1\n3\n2024 6\n2\n" + out;
  std::string ask = "4\n2024 6\n1\n";
  std::string t = transcript(rentcar, base + b_in + ask + out + a_in + ask + "0\n");
  const std::string june =
      "\n===========< 2024,  6 >=============\n\n"
      "-------------------------------------\n"
      "  Sun  Mon  Tue  Wed  Thu  Fri  Sat\n"
      "-------------------------------------\n"
      "                                  1\n"
      "    2    3    4    5    6    7    8\n"
      "    9   10   11   12   13   14   15\n"
      "   16   17   18   19   20   21   22\n"
      "   23   24   25   26   27   28   29\n"
      "   30\n"
      "------------------------------------\n";
  std::string june_a = june;
  // The patterns include the character after the cell to find the right place, but only the five
  // columns of the cell are replaced, so the line end and the blank stay.
  june_a.replace(june_a.find("    1\n"), 5, "  * 1");
  june_a.replace(june_a.find("    2 "), 5, "  * 2");
  const std::string inquiry = "[M]\n[렌터카 예약 조회]\n\n==> 년, 월 입력 : ";
  EXPECT_ENDS_WITH(t, inquiry + june +
                          "#날짜를 선택하세요 : "
                          "# 0건의 예약된 일정이 있습니다.\n"
                          "[M]# 로그아웃 되었습니다.\n"
                          "[M]\n[로그인]\n\n==> 회원번호(1-99999) : "
                          "==> 비번(0-99999) : # 로그인 되었습니다.\n" +
                          inquiry + june_a +
                          "#날짜를 선택하세요 : "
                          "# 1건의 예약된 일정이 있습니다.\n[M]");
  EXPECT_NE(t.find("#날짜를 선택하세요 : # 회의실 예약이 등록되었습니다.\n"),
            std::string::npos);
}

// A member's bookings stay with that member when an earlier member leaves;
// the bookings of a member who leaves belong to nobody afterwards.
TEST(ReservationBooking, RentcarBookingsFollowTheMemberAfterADeletion) {
  // Owners are index + 1: 11 books day 1 as 1, and 22 books day 2 as 2. Deleting 11 sets its
  // booking to owner 0 and lowers 22's to 1, matching 22's new index 0. Then 44 logs in as 3, and
  // 33, moved down, as 2. Without the adjustment, 33 would find 22's booking under 2 and 22 would
  // find 11's under 1.
  std::string input = reg(11, 1111) + reg(22, 2222) + reg(33, 3333) +
                      "2\n11\n1111\n3\n2024 6\n1\n2\n"
                      "2\n22\n2222\n3\n2024 6\n2\n2\n"
                      "1\n11\ny\n"
                      "2\n22\n2222\n4\n2024 6\n2\n4\n2024 6\n1\n2\n"
                      "1\n44\n4444\n2\n44\n4444\n4\n2024 6\n1\n2\n"
                      "2\n33\n3333\n4\n2024 6\n2\n0\n";
  std::string t = transcript(rentcar, input);
  // The counts reported, in order.
  std::string counts;
  const std::string mark = "건의 예약된 일정이 있습니다.";
  // Collects the character just before each count text, so it works only for counts below 10. The
  // p++ steps past the hit, or the same one would be found forever.
  for (std::size_t p = 0; (p = t.find(mark, p)) != std::string::npos; p++)
    counts += t[p - 1];
  // 22 sees its own day 2 and not 11's day 1; the newcomer 44 does not see
  // 11's day 1; 33 does not see 22's day 2.
  EXPECT_EQ(counts, "1000") << t;
}

TEST(ReservationBooking, BookingsOutliveLogout) {
  for (Ed e : {meetroom, windowseat, meetroom2}) {
    std::string ym = e == windowseat ? "2024,5\n" : "2024 5\n";
    // Logging out resets only login_num, so 22 finds the booking made by 11, and these editions
    // show it regardless of its owner. Meetroom2 gets no day in the inquiry, because there a 17
    // would go to the menu.
    std::string t = transcript(e, reg(11, 1111) + reg(22, 2222) + "2\n11\n1111\n3\n" +
                                      ym +
                                      "17\n2\n"
                                      "2\n22\n2222\n4\n2024 5\n" +
                                      (e == meetroom2 ? "" : "17\n") + "0\n");
    EXPECT_ENDS_WITH(t, may_with_17_marked() +
                            (e == meetroom2    ? ""
                             : e == windowseat ? "# 날짜를 입력하세요 : "
                                               : "# 날짜를 선택하세요 : ") +
                            "@ 1건의 예약된 스케줄이 있습니다!\n[M]")
        << name(e);
  }
}

TEST(ReservationBooking, DaysTheMonthDoesNotHaveAreStoredAndCounted) {
  // The day is stored without a range check. Such a booking marks no cell, hence the plain month
  // below, but an inquiry for the same number finds it, because on_schedule only compares values.
  for (std::string day : {"0", "32", "-1", "abc"}) {
    std::string t = transcript(meetroom, kLogin11 + "3\n2024 5\n" + day +
                                             "\n4\n2024 5\n" + day + "\n0\n");
    std::string expected = "# 날짜를 선택하세요 : @ 회의실 예약이 등록되었습니다!\n";
    EXPECT_NE(t.find(expected), std::string::npos) << day << "\n" << t;
    if (day == "abc") {
      // The letters stay for the menu; the day counted as 0.
      EXPECT_ENDS_WITH(t, "[M]@ 메뉴 번호가 아닙니다!\n\n[M]");
      continue;
    }
    EXPECT_ENDS_WITH(t, kMay2024 +
                            "# 날짜를 선택하세요 : "
                            "@ 1건의 예약된 스케줄이 있습니다!\n[M]")
        << day;
  }
}

TEST(ReservationBooking, MonthsOutsideTheYearAreRefused) {
  struct Case {
    Ed ed;
    std::string action, expected;
  };
  const std::string ws = "@ 월은 1부터 12까지 입력할 수 있습니다!\n";
  // The rows cover months above, below and beyond the int range, and letters, which leave the
  // month at 0. In "2024 0 5" the 5 is dropped with the line; otherwise the menu would take it as
  // a choice.
  const std::vector<Case> cases = {
      {meetroom, "3\n2024 13\n", "\n[ 회의실 예약 ]\n\n> 년, 월 입력 : " + ws},
      {meetroom, "4\n2024 0 5\n", "\n[ 회의실 예약 상태 조회 ]\n\n> 년, 월 입력 : " + ws},
      {meetroom, "3\nabc\n", "\n[ 회의실 예약 ]\n\n> 년, 월 입력 : " + ws},
      {windowseat, "3\n2024,-1\n", "\n[ 창가석 예약 ]\n\n> 년, 월 입력 : " + ws},
      {meetroom2, "4\n2024 99999999999\n",
       "\n[ 회의실 예약 상태 조회 ]\n\n> 년, 월 입력 : " + ws},
      {rentcar, "3\n2024 13\n",
       "\n[렌터카 예약]\n\n==> 년, 월 입력 : "
       "# 월은 1부터 12까지 입력할 수 있습니다.\n"},
  };
  for (const Case& c : cases) {
    EXPECT_ENDS_WITH(transcript(c.ed, kLogin11 + c.action + "0\n"),
                     "[M]" + c.expected + "[M]")
        << name(c.ed) << " " << c.action;
  }
}

TEST(ReservationBooking, TheHundredAndFirstBookingIsRefused) {
  std::string input = kLogin11;
  // Fills s_day to kMaxBookings, all on one day.
  for (int i = 0; i < 100; i++) input += "3\n2024 5\n1\n";
  // The extra 3 is refused right after its heading, before the year is asked, so the 4 behind it
  // is the next menu choice. The inquiry must then count 100, neither the refused booking nor one
  // less.
  input += "3\n4\n2024 5\n1\n0\n";
  EXPECT_ENDS_WITH(transcript(meetroom, input),
                   "[M]\n[ 회의실 예약 ]\n\n@ 더 이상 예약할 수 없습니다! (최대 100건)\n"
                   "[M]\n[ 회의실 예약 상태 조회 ]\n\n> 년, 월 입력 : " +
                       kMay2024.substr(0, kMay2024.find("    1")) + "  * 1" +
                       kMay2024.substr(kMay2024.find("    1") + 5) +
                       "# 날짜를 선택하세요 : "
                       "@ 100건의 예약된 스케줄이 있습니다!\n[M]");
}

TEST(ReservationBooking, EndOfInputInsideADialogueReturnsToTheMenu) {
  struct Case {
    Ed ed;
    std::string input, expected;
  };
  // Each prompt has to tell a missing number from a wrong one: when the input has ended, the step
  // returns without a message and stores nothing, and the menu then ends the program. A number
  // read just before the end is still used, as in "2\n0", where 0 is looked up and reported.
  const std::vector<Case> cases = {
      {meetroom, kLogin11 + "3\n2024 5\n", kMay2024 + "# 날짜를 선택하세요 : [M]"},
      {meetroom, kLogin11 + "3\n2024", "> 년, 월 입력 : [M]"},
      {windowseat, kLogin11 + "4\n", "> 년, 월 입력 : [M]"},
      {meetroom2, "1\n5\n", "> 사번(0-9999) : > 비밀번호(0-9999) : [M]"},
      {meetroom2, "2\n", "> 사번(0-9999) : [M]"},
      {meetroom, "2\n", "> 사번 : [M]"},
      {meetroom, "2\n0", "> 사번 : @ 0번은 등록되지 않은 번호입니다!\n[M]"},
      // A last line without its line end still counts.
      {meetroom, kLogin11 + "3\n2024 5\n17",
       "# 날짜를 선택하세요 : @ 회의실 예약이 등록되었습니다!\n[M]"},
  };
  for (const Case& c : cases) {
    EXPECT_ENDS_WITH(transcript(c.ed, c.input), c.expected)
        << name(c.ed) << " " << c.input;
  }
}

// ---- coffee draw -----------------------------------------------------------

// The numbers drawn in a run of `draws` draws, checking each draw's texts.
std::vector<int> draws(Ed e, int count) {
  std::string input;
  for (int i = 0; i < count; i++) input += "5\n";
  std::string t = transcript(e, input + "0\n");
  const std::string lead = e == windowseat ? "당신의 번호는? : "
                                           : "당신의 번호는? (7이면 당첨): ";
  std::vector<int> numbers;
  std::size_t pos = 3;  // after the first menu
  EXPECT_EQ(t.substr(0, 3), "[M]");
  for (int i = 0; i < count; i++) {
    EXPECT_EQ(t.substr(pos, lead.size()), lead) << t.substr(pos, 80);
    pos += lead.size();
    // One character is enough, because the draw is a remainder of 8 and thus a single digit from 0
    // to 7.
    int r = t[pos] - '0';
    EXPECT_TRUE(r >= 0 && r <= 7) << t.substr(pos, 80);
    numbers.push_back(r);
    // Builds the whole expected rest of the draw from the digit just read, so the win text must
    // come with 7 and only with 7.
    std::string outcome = std::string(1, t[pos]) + "\n" +
                          (r == 7 ? "무작위당첨~~! 도서관지하 커피 무료이용권\n"
                                  : "꽝\n") +
                          "[M]";
    EXPECT_EQ(t.substr(pos, outcome.size()), outcome);
    pos += outcome.size();
  }
  // Nothing may be left after the last menu, so the transcript holds exactly `count` draws.
  EXPECT_EQ(pos, t.size());
  return numbers;
}

TEST(ReservationCoffeeDraw, TextsAndARepeatableSequence) {
  for (Ed e : {windowseat, windowseat7}) {
    std::vector<int> first = draws(e, 64);
    // Each run gets a new memory console, and its random numbers must start from the same point,
    // so 64 draws repeat exactly.
    EXPECT_EQ(draws(e, 64), first) << name(e);
    int wins = 0;
    for (int r : first) wins += r == 7;
    // One number in eight wins, which makes about 8 wins in 64 draws; the bounds 1 to 31 are wide
    // enough to catch only a draw that never wins or wins half the time.
    EXPECT_GT(wins, 0) << "no win in 64 draws";
    EXPECT_LT(wins, 32);
  }
}

TEST(ReservationCoffeeDraw, LoginAndRegistryDoNotMatter) {
  std::string plain = transcript(windowseat, "5\n0\n");
  std::string logged = transcript(windowseat, kLogin11 + "5\n0\n");
  // Dropping the first "[M]" leaves the draw and the closing menu. The same number must come out
  // after a registration and a login, so neither of them may use up a random number.
  EXPECT_ENDS_WITH(logged, plain.substr(3));
}

}  // namespace
