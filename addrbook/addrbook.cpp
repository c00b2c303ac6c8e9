#include "addrbook/addrbook.h"

#include <cstdio>
#include <new>
#include <utility>

namespace addrbook {

namespace {

constexpr const char* kBookFile = "book.txt";

// Reads one line into a field of `buffer` bytes; the rest of a longer line
// is dropped.  False at end of input.
bool read_field(con::Console& con, std::string& field, std::size_t buffer) {
  std::string line;
  // One byte more than fits, to see whether the last character is whole.
  if (!con.read_line(line, buffer)) return false;
  field = fit_buffer(line, buffer);
  return true;
}

void prompt(con::Console& con, const char* format, int index) {
  con.print(format, index);
  con.OUT();
}

// False when the input ended before a count was typed.
bool read_count(con::Console& con, int& count) {
  for (;;) {
    con.write("입력 수 : ");
    con.OUT();
    bool got = con.read_number(count);
    if (!got && con.input_ended()) return false;
    con.discard_input();
    if (got) return true;
    con.line("숫자를 입력해 주세요.");
  }
}

// Fills the table until the count is reached, the stop word is typed or
// the input ends; an unfinished entry is dropped.
void read_entries(con::Console& con, std::vector<book_entry>& table, int count) {
  for (int i = 0; i < count; ++i) {
    book_entry entry;
    con.line("\n종료를 원하시면 'end'를 입력해주세요.\n");
    if (enter_name(con, entry.name, i) != 1) return;
    if (!enter_phone(con, entry.phone, i)) return;
    if (!enter_email(con, entry.email, i)) return;
    if (!enter_note(con, entry.note, i)) return;
    table.push_back(std::move(entry));
  }
}

// Shows every entry and appends it to the book, each block whole or not at
// all; 1 when the book could not be written.  After the first failure the
// rest is only shown, so the book never skips an index.
int save(con::Console& con, const std::vector<book_entry>& table) {
  // The book is made even when nothing is appended to it.
  con::Appended result = table.empty() ? con::append_text_block(kBookFile, "")
                                       : con::Appended::kWhole;
  for (std::size_t i = 0; i < table.size(); ++i) {
    int index = static_cast<int>(i);
    con.write(screen_block(table[i], index));
    if (result == con::Appended::kWhole)
      result = con::append_text_block(kBookFile, file_block(table[i], index));
  }
  if (result == con::Appended::kNotOpened) {
    con.line("book.txt 파일을 열 수 없어 저장하지 못했습니다.");
    return 1;
  }
  if (result == con::Appended::kNotWritten) {
    con.line("book.txt 파일에 저장하지 못했습니다.");
    return 1;
  }
  return 0;
}

std::string entry_lines(const book_entry& e, int index) {
  std::string i = std::to_string(index);
  return "name [" + i + "] : " + e.name + "\n" + "phone[" + i + "] : " + e.phone + "\n" +
         "email[" + i + "] : " + e.email + "\n" + "note [" + i + "] : " + e.note + "\n";
}

}  // namespace

bool is_stop_word(std::string_view name) { return name == "end"; }

bool phone_ok(std::string_view phone) { return phone.size() == kPhoneLength; }

bool email_ok(std::string_view email) {
  int marks = 0;
  for (char c : email)
    if (c == '@' || c == '.') ++marks;
  return marks == 2;
}

std::string fit_buffer(std::string_view line, std::size_t buffer) {
  return std::string(line.substr(0, con::enc::whole_prefix(line, buffer - 1)));
}

bool allocate_table(std::vector<book_entry>& table, int count) {
  if (count < 0) return false;
  // Linux may promise more memory than it has; a table larger than the
  // machine's memory is refused before it is asked for.
  unsigned long long bytes = static_cast<unsigned long long>(count) * sizeof(book_entry);
  unsigned long long memory = con::physical_memory();
  if (memory > 0 && bytes > memory) return false;
  try {
    table.reserve(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

std::string screen_block(const book_entry& entry, int index) {
  return "\n---------저장[" + std::to_string(index) + "]----------\n" +
         entry_lines(entry, index);
}

std::string file_block(const book_entry& entry, int index) {
  std::string block = "\n";
  block += entry_lines(entry, index);
  return block;
}

int enter_name(con::Console& con, std::string& name, int index) {
  prompt(con, "이름[%d] : ", index);
  if (!read_field(con, name, kNameBuffer)) return kInputEnded;
  return is_stop_word(name) ? 0 : 1;
}

bool enter_phone(con::Console& con, std::string& phone, int index) {
  for (;;) {
    prompt(con, "번호[%d] : ", index);
    if (!read_field(con, phone, kPhoneBuffer)) return false;
    if (phone_ok(phone)) return true;
    con.line("잘못 입력하셨습니다.");
  }
}

bool enter_email(con::Console& con, std::string& email, int index) {
  for (;;) {
    prompt(con, "메일[%d] : ", index);
    if (!read_field(con, email, kEmailBuffer)) return false;
    if (email_ok(email)) return true;
    con.line("유효하지 않은 이메일 주소입니다.");
  }
}

bool enter_note(con::Console& con, std::string& note, int index) {
  prompt(con, "비고[%d] : ", index);
  return read_field(con, note, kNoteBuffer);
}

int run(con::Console& con) {
  int count = 0;
  if (!read_count(con, count)) return 0;
  std::vector<book_entry> table;
  if (!allocate_table(table, count)) {
    con.line("메모리가 부족합니다!");
    return 1;
  }
  read_entries(con, table, count);
  return save(con, table);
}

}  // namespace addrbook
