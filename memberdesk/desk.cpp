#include "desk.h"

#include <array>
#include <optional>
#include <string>

namespace memberdesk {

namespace {

// Each field holds one word of at most kFieldBytes bytes (kPhoneBytes for
// the phone), as the fixed buffers of 10 and 20 bytes did.
constexpr std::size_t kFieldBytes = 9;
constexpr std::size_t kPhoneBytes = 19;
// A search or change key: room for the longest field.
constexpr std::size_t kKeyBytes = kPhoneBytes;
constexpr int kMaxMembers = 100;

struct member_record {
  std::string id;
  std::string name;
  std::string age;
  std::string gender;
  std::string phone;
};

struct desk {
  std::array<member_record, kMaxMembers> members;
  int cnt = 0;  // members are members[0..cnt), in joining order
};

// Blanks and line ends, as the number and word reads skip them.
bool is_blank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' ||
         c == '\f';
}

// Keeps whole CP949 characters only: a lead byte whose trail byte was cut
// off is dropped.
std::string whole_characters(std::string word) {
  word.resize(con::enc::whole_prefix(word, word.size()));
  return word;
}

bool matches(const member_record& member, const std::string& key) {
  return member.id == key || member.name == key;
}

// One word into a field of max_bytes: a longer word is cut at a character
// boundary and the rest of it is dropped, so it cannot spill into the next
// prompt.  False at end of input.
bool read_field(con::Console& console, std::string& field,
                std::size_t max_bytes) {
  std::string word;
  if (!console.read_word(word, max_bytes)) return false;
  for (int c = console.peek_char(); c != con::kEof && !is_blank(c);
       c = console.peek_char())
    console.get_char();
  field = whole_characters(std::move(word));
  return true;
}

// Skips the blanks and line ends read_number would skip anyway; true when
// nothing but them was left.
bool input_over(con::Console& console) {
  for (;;) {
    int c = console.peek_char();
    if (c == con::kEof) return true;
    if (!is_blank(c)) return false;
    console.get_char();
  }
}

// A menu number (-1 for a line without one), or nothing once the input
// has ended.
std::optional<int> read_choice(con::Console& console) {
  console.OUT();
  if (input_over(console)) return std::nullopt;
  return console.read_menu_choice();
}

void show_main_menu(con::Console& console) {
  console.line("-------------------------------------------");
  console.line("            [ 회원 관리 시스템 ]");
  console.line("\n1. 회원 가입");
  console.line("2. 회원 목록 확인");
  console.line("3. 회원 정보 수정");
  console.line("0. 시스템 종료");
  console.line("\n-------------------------------------------");
  console.write("> 번호 선택 : ");
}

bool join_one(con::Console& console, desk& d) {
  member_record m;
  console.write("\n아이디를 입력하십시오 : ");
  if (!read_field(console, m.id, kFieldBytes)) return false;
  console.write("이름을 입력하십시오 : ");
  if (!read_field(console, m.name, kFieldBytes)) return false;
  console.write("나이를 입력하십시오 : ");
  if (!read_field(console, m.age, kFieldBytes)) return false;
  console.write("성별을 입력하십시오 : ");
  if (!read_field(console, m.gender, kFieldBytes)) return false;
  console.write("전화번호를 입력하십시오(-제외) : ");
  if (!read_field(console, m.phone, kPhoneBytes)) return false;
  d.members[d.cnt++] = m;
  return true;
}

void list_all(con::Console& console, const desk& d) {
  console.print("\n총 회원수 : %d\n\n-------------------------------------------\n",
                d.cnt);
  for (int i = 0; i < d.cnt; ++i) {
    const member_record& m = d.members[i];
    console.print("아이디 : %s\n이름 : %s\n나이 : %s\n성별 : %s\n전화번호 : %s\n\n",
                  m.id.c_str(), m.name.c_str(), m.age.c_str(),
                  m.gender.c_str(), m.phone.c_str());
  }
}

bool look_up(con::Console& console, const desk& d) {
  console.write("\n아이디 혹은 이름을 입력하십시오 : ");
  std::string key;
  if (!read_field(console, key, kKeyBytes)) return false;
  bool found = false;
  for (int i = 0; i < d.cnt; ++i) {
    const member_record& m = d.members[i];
    if (!matches(m, key)) continue;
    found = true;
    console.print("\n아이디 : %s\n이름 : %s\n나이 : %s\n성별 : %s\n전화번호 : %s\n",
                  m.id.c_str(), m.name.c_str(), m.age.c_str(),
                  m.gender.c_str(), m.phone.c_str());
  }
  if (!found) console.line("\n회원 정보가 없습니다\n");
  return true;
}

// The change menu for one member, until 5.
bool change_member(con::Console& console, member_record& m) {
  for (;;) {
    console.write(
        "\n수정하실 정보는 무엇입니까?\n"
        "-------------------------------------------\n"
        "1.이름\n2.나이\n3.성별\n4.전화번호\n5.종료\n"
        "-------------------------------------------\n"
        "> 번호 선택 : ");
    std::optional<int> choice = read_choice(console);
    if (!choice) return false;
    bool ok = true;
    switch (*choice) {
      case 1:
        console.write("수정하실 이름을 입력하십시오 : ");
        ok = read_field(console, m.name, kFieldBytes);
        break;
      case 2:
        console.write("\n수정하실 나이을 입력하십시오 : ");
        ok = read_field(console, m.age, kFieldBytes);
        break;
      case 3:
        console.write("\n수정하실 성별을 입력하십시오 : ");
        ok = read_field(console, m.gender, kFieldBytes);
        break;
      case 4:
        console.write("\n수정하실 전화번호을 입력하십시오 : ");
        ok = read_field(console, m.phone, kPhoneBytes);
        break;
      case 5:
        return true;
      default:
        break;
    }
    if (!ok) return false;
  }
}

// The entries of the main menu.  Each returns false once the input has
// ended, so the program can end there.
bool enroll_id(con::Console& console, desk& d) {
  while (d.cnt < kMaxMembers) {
    console.write(
        "\n가입을 계속 하시겠습니까? (1. Yes 2. No)\n"
        "-------------------------------------------\n"
        "> 번호 선택 : ");
    std::optional<int> choice = read_choice(console);
    if (!choice) return false;
    if (*choice == 2) return true;
    if (*choice == 1 && !join_one(console, d)) return false;
  }
  return true;
}

bool member_list(con::Console& console, const desk& d) {
  console.write(
      "\n1. 전체 회원정보 조회 2. 개인 회원정보 조회\n"
      "-------------------------------------------\n"
      "> 번호 선택 : ");
  std::optional<int> choice = read_choice(console);
  if (!choice) return false;
  switch (*choice) {
    case 1:
      list_all(console, d);
      return true;
    case 2:
      return look_up(console, d);
    default:
      return true;
  }
}

bool member_insert(con::Console& console, desk& d) {
  console.write("수정하실 회원의 아이디를 입력하십시오 : ");
  std::string key;
  if (!read_field(console, key, kKeyBytes)) return false;
  for (int i = 0; i < d.cnt; ++i)
    if (d.members[i].id == key && !change_member(console, d.members[i]))
      return false;
  return true;
}

// Runs the entry chosen at the main menu; false when the input ended.
bool run_entry(con::Console& console, desk& d, int choice) {
  switch (choice) {
    case 1: return enroll_id(console, d);
    case 2: return member_list(console, d);
    case 3: return member_insert(console, d);
    default: return true;  // not an entry: the menu again, silently
  }
}

}  // namespace

int run(con::Console& console) {
  desk d;
  for (;;) {
    show_main_menu(console);
    std::optional<int> choice = read_choice(console);
    if (!choice || *choice == 0 || !run_entry(console, d, *choice)) break;
  }
  console.OUT();
  return 0;
}

}  // namespace memberdesk
