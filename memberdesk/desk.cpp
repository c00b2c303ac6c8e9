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
bool read_field(con::Console& con, std::string& field, std::size_t max_bytes) {
  std::string word;
  if (!con.read_word(word, max_bytes)) return false;
  for (int c = con.peek_char(); c != con::kEof && !con::is_blank(c); c = con.peek_char())
    con.get_char();
  field = whole_characters(std::move(word));
  return true;
}

// A menu number (-1 for a line without one), or nothing once the input
// has ended.
std::optional<int> read_choice(con::Console& con) {
  con.OUT();
  if (con.input_over()) return std::nullopt;
  return con.read_menu_choice();
}

void show_main_menu(con::Console& con) {
  con.line("-------------------------------------------");
  con.line("            [ 회원 관리 시스템 ]");
  con.line("\n1. 회원 가입");
  con.line("2. 회원 목록 확인");
  con.line("3. 회원 정보 수정");
  con.line("0. 시스템 종료");
  con.line("\n-------------------------------------------");
  con.write("> 번호 선택 : ");
}

bool join_one(con::Console& con, desk& d) {
  member_record m;
  con.write("\n아이디를 입력하십시오 : ");
  if (!read_field(con, m.id, kFieldBytes)) return false;
  con.write("이름을 입력하십시오 : ");
  if (!read_field(con, m.name, kFieldBytes)) return false;
  con.write("나이를 입력하십시오 : ");
  if (!read_field(con, m.age, kFieldBytes)) return false;
  con.write("성별을 입력하십시오 : ");
  if (!read_field(con, m.gender, kFieldBytes)) return false;
  con.write("전화번호를 입력하십시오(-제외) : ");
  if (!read_field(con, m.phone, kPhoneBytes)) return false;
  d.members[d.cnt++] = m;
  return true;
}

void list_all(con::Console& con, const desk& d) {
  con.print("\n총 회원수 : %d\n\n-------------------------------------------\n", d.cnt);
  for (int i = 0; i < d.cnt; ++i) {
    const member_record& m = d.members[i];
    con.print("아이디 : %s\n이름 : %s\n나이 : %s\n성별 : %s\n전화번호 : %s\n\n",
              m.id.c_str(), m.name.c_str(), m.age.c_str(), m.gender.c_str(),
              m.phone.c_str());
  }
}

bool look_up(con::Console& con, const desk& d) {
  con.write("\n아이디 혹은 이름을 입력하십시오 : ");
  std::string key;
  if (!read_field(con, key, kKeyBytes)) return false;
  bool found = false;
  for (int i = 0; i < d.cnt; ++i) {
    const member_record& m = d.members[i];
    if (!matches(m, key)) continue;
    found = true;
    con.print("\n아이디 : %s\n이름 : %s\n나이 : %s\n성별 : %s\n전화번호 : %s\n",
              m.id.c_str(), m.name.c_str(), m.age.c_str(), m.gender.c_str(),
              m.phone.c_str());
  }
  if (!found) con.line("\n회원 정보가 없습니다\n");
  return true;
}

// The change menu for one member, until 5.
bool change_member(con::Console& con, member_record& m) {
  for (;;) {
    con.write(
        "\n수정하실 정보는 무엇입니까?\n"
        "-------------------------------------------\n"
        "1.이름\n2.나이\n3.성별\n4.전화번호\n5.종료\n"
        "-------------------------------------------\n"
        "> 번호 선택 : ");
    std::optional<int> choice = read_choice(con);
    if (!choice) return false;
    bool ok = true;
    switch (*choice) {
      case 1:
        con.write("수정하실 이름을 입력하십시오 : ");
        ok = read_field(con, m.name, kFieldBytes);
        break;
      case 2:
        con.write("\n수정하실 나이을 입력하십시오 : ");
        ok = read_field(con, m.age, kFieldBytes);
        break;
      case 3:
        con.write("\n수정하실 성별을 입력하십시오 : ");
        ok = read_field(con, m.gender, kFieldBytes);
        break;
      case 4:
        con.write("\n수정하실 전화번호을 입력하십시오 : ");
        ok = read_field(con, m.phone, kPhoneBytes);
        break;
      case 5: return true;
      default: break;
    }
    if (!ok) return false;
  }
}

// The entries of the main menu.  Each returns false once the input has
// ended, so the program can end there.
bool enroll_id(con::Console& con, desk& d) {
  while (d.cnt < kMaxMembers) {
    con.write(
        "\n가입을 계속 하시겠습니까? (1. Yes 2. No)\n"
        "-------------------------------------------\n"
        "> 번호 선택 : ");
    std::optional<int> choice = read_choice(con);
    if (!choice) return false;
    if (*choice == 2) return true;
    if (*choice == 1 && !join_one(con, d)) return false;
  }
  return true;
}

bool member_list(con::Console& con, const desk& d) {
  con.write(
      "\n1. 전체 회원정보 조회 2. 개인 회원정보 조회\n"
      "-------------------------------------------\n"
      "> 번호 선택 : ");
  std::optional<int> choice = read_choice(con);
  if (!choice) return false;
  switch (*choice) {
    case 1: list_all(con, d); return true;
    case 2: return look_up(con, d);
    default: return true;
  }
}

bool member_insert(con::Console& con, desk& d) {
  con.write("수정하실 회원의 아이디를 입력하십시오 : ");
  std::string key;
  if (!read_field(con, key, kKeyBytes)) return false;
  for (int i = 0; i < d.cnt; ++i)
    if (d.members[i].id == key && !change_member(con, d.members[i])) return false;
  return true;
}

// Runs the entry chosen at the main menu; false when the input ended.
bool run_entry(con::Console& con, desk& d, int choice) {
  switch (choice) {
    case 1: return enroll_id(con, d);
    case 2: return member_list(con, d);
    case 3: return member_insert(con, d);
    default: return true;  // not an entry: the menu again, silently
  }
}

}  // namespace

int run(con::Console& con) {
  desk d;
  for (;;) {
    show_main_menu(con);
    std::optional<int> choice = read_choice(con);
    if (!choice || *choice == 0 || !run_entry(con, d, *choice)) break;
  }
  con.OUT();
  return 0;
}

}  // namespace memberdesk
