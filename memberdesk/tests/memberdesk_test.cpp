/*
 * Plays typed sessions through memberdesk::run on an in-memory console and compares what was
 * printed with text assembled here. The constants repeat the program's prompts, the helpers turn
 * Member values into typed input and expected output, and run_with joins the two sides. Typed
 * input does not appear in the output, so prompts follow each other directly in the expected text.
 * A run starts with no members, because the desk lives inside run(), so a test has to type in the
 * members it needs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "desk.h"

namespace {

// The parentheses choose the count constructor; braces would give a string of two characters. The
// constants below are built from this one at start-up in order of definition, so it has to stay
// above them.
const std::string kRule(43, '-');
const std::string kMainMenu = kRule +
                              "\n            [ 회원 관리 시스템 ]\n\n1. 회원 가입\n"
                              "2. 회원 목록 확인\n3. 회원 정보 수정\n0. 시스템 종료\n\n" +
                              kRule + "\n> 번호 선택 : ";
const std::string kJoinQuestion = "\n가입을 계속 하시겠습니까? (1. Yes 2. No)\n" + kRule +
                                  "\n> 번호 선택 : ";
const std::string kJoinPrompts =
    "\n아이디를 입력하십시오 : 이름을 입력하십시오 : 나이를 입력하십시오 : "
    "성별을 입력하십시오 : 전화번호를 입력하십시오(-제외) : ";
const std::string kListQuestion = "\n1. 전체 회원정보 조회 2. 개인 회원정보 조회\n" +
                                  kRule + "\n> 번호 선택 : ";
const std::string kKeyPrompt = "\n아이디 혹은 이름을 입력하십시오 : ";
// Ends in two newlines: one is in the program's text, the other is added by con.line().
const std::string kNotFound = "\n회원 정보가 없습니다\n\n";
const std::string kChangeKey = "수정하실 회원의 아이디를 입력하십시오 : ";
const std::string kChangeMenu = "\n수정하실 정보는 무엇입니까?\n" + kRule +
                                "\n1.이름\n2.나이\n3.성별\n4.전화번호\n5.종료\n" + kRule +
                                "\n> 번호 선택 : ";
const std::string kNewName = "수정하실 이름을 입력하십시오 : ";
const std::string kNewAge = "\n수정하실 나이을 입력하십시오 : ";
const std::string kNewGender = "\n수정하실 성별을 입력하십시오 : ";
const std::string kNewPhone = "\n수정하실 전화번호을 입력하십시오 : ";

// The field order matches the join prompts, and the brace initialisers below depend on it.
struct Member {
  std::string id, name, age, gender, phone;
};

// Holds no blank line of its own: listing() puts one after each member, found() one before, as the
// two output paths of the program do.
std::string fields(const Member& m) {
  return "아이디 : " + m.id + "\n이름 : " + m.name + "\n나이 : " + m.age +
         "\n성별 : " + m.gender + "\n전화번호 : " + m.phone + "\n";
}

std::string listing(const std::vector<Member>& members) {
  std::string out = "\n총 회원수 : " + std::to_string(members.size()) + "\n\n" + kRule +
                    "\n";
  for (const Member& m : members) out += fields(m) + "\n";
  return out;
}

// Gives an empty string for no members, so a lookup without a match has to expect kNotFound
// instead.
std::string found(const std::vector<Member>& members) {
  std::string out;
  for (const Member& m : members) out += "\n" + fields(m);
  return out;
}

// One join session for these members: the answers typed, and what is seen.
std::string join_input(const std::vector<Member>& members) {
  // The leading 1 picks the join entry of the main menu, the 1 before each member says yes to
  // joining, and the closing 2 goes back to the main menu. The program is still running then, so
  // callers append further input.
  std::string in = "1\n";
  for (const Member& m : members)
    in += "1\n" + m.id + "\n" + m.name + "\n" + m.age + "\n" + m.gender + "\n" + m.phone +
          "\n";
  return in + "2\n";
}

// For two members: menu, question, prompts, question, prompts, question. The last question is the
// one answered with 2; the main menu that follows is left to the caller.
std::string join_output(std::size_t count) {
  std::string out = kMainMenu;
  for (std::size_t i = 0; i < count; ++i) out += kJoinQuestion + kJoinPrompts;
  return out + kJoinQuestion;
}

struct Session {
  int status;
  std::string out;
};

// The console is given the clock's address, so the clock is declared first and is destroyed last.
Session run_with(const std::string& input) {
  con::RecordingClock clock;
  auto console = con::Console::memory(input, &clock);
  int status = memberdesk::run(*console);
  return {status, console->output()};
}

// The age "abc" and the hyphens in a phone number are deliberate inputs: fields are kept as text
// and not checked.
const Member kim{"kim", "김철수", "20", "남", "01012345678"};
const Member lee{"lee", "이영희", "abc", "여", "010-9876-5432"};
const Member park{"park", "박민수", "31", "남", "0101111"};

TEST(MemberDesk, EmptyListingShowsCountZeroAndTheRule) {
  Session s = run_with("2\n1\n0\n");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.out, kMainMenu + kListQuestion + listing({}) + kMainMenu);
}

TEST(MemberDesk, MembersJoinInTwoSessionsAndListInJoiningOrder) {
  // A 7 at the join question asks again and uses no place; two words on
  // one line fill two prompts; hyphens and letters are kept as typed.
  std::string input =
      "1\n1\nkim 김철수\n20 남 01012345678\n1\nlee\n이영희\nabc\n여\n"
      "010-9876-5432\n2\n1\n7\n1\npark\n박민수\n31\n남\n0101111\n2\n2\n1\n0\n";
  Session s = run_with(input);
  EXPECT_EQ(s.status, 0);
  // The second session shows the question twice before its prompts: the 7 is neither 1 nor 2, so
  // the loop in enroll_id simply asks again.
  EXPECT_EQ(s.out, kMainMenu + kJoinQuestion + kJoinPrompts + kJoinQuestion +
                       kJoinPrompts + kJoinQuestion + kMainMenu + kJoinQuestion +
                       kJoinQuestion + kJoinPrompts + kJoinQuestion + kMainMenu +
                       kListQuestion + listing({kim, lee, park}) + kMainMenu);
}

TEST(MemberDesk, LookupShowsEveryMemberWhoseIdOrNameIsTheKey) {
  // The values overlap on purpose: "kim" is the id of a and the name of b, while a and c share a
  // name.
  const Member a{"kim", "홍길동", "1", "남", "111"};
  const Member b{"lee", "kim", "2", "여", "222"};
  const Member c{"park", "홍길동", "3", "남", "333"};
  struct Case {
    std::string key;
    std::string shown;
  };
  // Keys must equal the whole id or name, with case counting, so "Kim" and a name without its last
  // syllable find nobody.
  const Case cases[] = {
      {"홍길동", found({a, c})}, {"kim", found({a, b})}, {"park", found({c})},
      {"Kim", kNotFound},        {"홍길", kNotFound},
  };
  for (const Case& k : cases) {
    Session s = run_with(join_input({a, b, c}) + "2\n2\n" + k.key + "\n0\n");
    EXPECT_EQ(s.out, join_output(3) + kMainMenu + kListQuestion + kKeyPrompt + k.shown +
                         kMainMenu)
        << k.key;
  }
  EXPECT_EQ(run_with("2\n2\nkim\n0\n").out,
            kMainMenu + kListQuestion + kKeyPrompt + kNotFound + kMainMenu);
}

TEST(MemberDesk, ChangeRunsOverEveryMemberWithTheId) {
  const Member first{"dup", "갑", "1", "남", "111"};
  const Member other{"x", "을", "2", "여", "222"};
  const Member second{"dup", "병", "3", "남", "333"};
  // The first "dup" gets a new name, then 9 and abc change nothing and show the menu again, and 5
  // moves on to the second "dup", which gets age, gender and phone. "nobody" matches no id, so the
  // main menu returns at once.
  std::string input = join_input({first, other, second}) +
                      "3\ndup\n1\n새이름\n9\nabc\n5\n2\n50\n3\n여\n4\n010-1\n5\n"
                      "3\nnobody\n2\n1\n0\n";
  Session s = run_with(input);
  const Member first_after{"dup", "새이름", "1", "남", "111"};
  const Member second_after{"dup", "병", "50", "여", "010-1"};
  // Of the four change menus in a row after kNewName, three take 9, abc and 5; the fourth already
  // belongs to the second member.
  EXPECT_EQ(s.out, join_output(3) + kMainMenu + kChangeKey + kChangeMenu + kNewName +
                       kChangeMenu + kChangeMenu + kChangeMenu + kChangeMenu + kNewAge +
                       kChangeMenu + kNewGender + kChangeMenu + kNewPhone + kChangeMenu +
                       kMainMenu + kChangeKey + kMainMenu + kListQuestion +
                       listing({first_after, other, second_after}) + kMainMenu);
}

TEST(MemberDesk, LongWordsAreCutAtWholeCharactersAndTheirRestDropped) {
  // 가 and the other syllables are two bytes each.
  std::string input =
      "1\n1\nabcdefghijkl 가나다라마바\na가나다라마 ab가나다라\n"
      "0123456789012345678901234 extra\n2\n2\n1\n"
      "2\n2\n" +
      std::string(40, 'k') + "\n0\n";
  Session s = run_with(input);
  // The id is cut from 12 bytes to 9. The name's ninth byte is half a syllable, so 8 bytes remain;
  // one letter plus four syllables fills 9 exactly; two letters plus three syllables stop at 8.
  // The phone keeps 19 of its 25 digits.
  const Member cut{"abcdefghi", "가나다라", "a가나다라", "ab가나다",
                   "0123456789012345678"};
  // "extra" is left for the next prompt, the join question, which refuses it.
  EXPECT_EQ(s.out, kMainMenu + kJoinQuestion + kJoinPrompts + kJoinQuestion +
                       kJoinQuestion + kMainMenu + kListQuestion + listing({cut}) +
                       kMainMenu + kListQuestion + kKeyPrompt + kNotFound + kMainMenu);
}

TEST(MemberDesk, HugeAndForeignInputNeverLoops) {
  std::string huge(100000, 'z');
  std::string hangul;
  for (int i = 0; i < 20000; ++i) hangul += "한";
  Session s = run_with("9\n" + huge + "\n-5\n99999999999\n1\n" + hangul + "\n2\n3\n" +
                       huge + "\n2\n2\n" + hangul + "\n0\n");
  EXPECT_EQ(s.status, 0);
  // The exact number of menus is the point: each bad line must cost one prompt. Four lines are
  // refused at the main menu and the fifth menu takes the 1; a leftover piece of a long word would
  // add another prompt.
  EXPECT_EQ(s.out, kMainMenu + kMainMenu + kMainMenu + kMainMenu + kMainMenu +
                       kJoinQuestion + kJoinQuestion + kMainMenu + kChangeKey +
                       kMainMenu + kListQuestion + kKeyPrompt + kNotFound + kMainMenu);
}

TEST(MemberDesk, JoiningStopsAtAHundredMembers) {
  std::string input = "1\n";
  for (int i = 0; i < 100; ++i) input += "1\nid name age g phone\n";
  // No 2 is needed to leave the session: the hundredth join ends the loop in enroll_id. The 1 here
  // tries to join again and returns without a question, hence the two main menus in a row below.
  input += "1\n2\n1\n0\n";
  Session s = run_with(input);
  std::string expected = kMainMenu;
  for (int i = 0; i < 100; ++i) expected += kJoinQuestion + kJoinPrompts;
  expected += kMainMenu + kMainMenu + kListQuestion + "\n총 회원수 : 100\n";
  // Only the start is compared, up to the count line; the hundred member entries follow it.
  ASSERT_GE(s.out.size(), expected.size());
  EXPECT_EQ(s.out.substr(0, expected.size()), expected);
}

TEST(MemberDesk, EndOfInputAtAnyPromptEndsTheProgram) {
  struct Case {
    std::string input;
    std::string tail;  // what the user saw last
  };
  // A last word without a newline still counts: "kim" is taken as the id and the name prompt is
  // where input runs out, and a bare 4 still opens the phone prompt. Lines of blanks, with or
  // without a carriage return, are skipped and give no key.
  const Case cases[] = {
      {"", kMainMenu},
      {"1\n", kJoinQuestion},
      {"1\n1\nkim", "이름을 입력하십시오 : "},
      {"1\n1\nkim a b c\n", "전화번호를 입력하십시오(-제외) : "},
      {"2\n", kListQuestion},
      {"2\n2\n  \n", kKeyPrompt},
      {"2\r\n2\r\n \r\n", kKeyPrompt},
      {"3\n", kChangeKey},
      {"1\n1\nkim a b c d\n2\n3\nkim\n", kChangeMenu},
      {"1\n1\nkim a b c d\n2\n3\nkim\n1\n", kNewName},
      {"1\n1\nkim a b c d\n2\n3\nkim\n4", kNewPhone},
  };
  for (const Case& c : cases) {
    Session s = run_with(c.input);
    EXPECT_EQ(s.status, 0) << c.input;
    // Without this check a shorter output would make the subtraction below wrap around, and substr
    // would throw instead of reporting the case.
    ASSERT_GE(s.out.size(), c.tail.size()) << c.input;
    EXPECT_EQ(s.out.substr(s.out.size() - c.tail.size()), c.tail) << c.input;
  }
}

}  // namespace
