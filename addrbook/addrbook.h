// Address book entry: reads a number of entries (name, phone, e-mail,
// note), shows them and appends them to a text file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace addrbook {

// Buffer sizes of the fields; each keeps one byte less of text.
constexpr std::size_t kNameBuffer = 20;
constexpr std::size_t kPhoneBuffer = 20;
constexpr std::size_t kEmailBuffer = 20;
constexpr std::size_t kNoteBuffer = 80;
constexpr std::size_t kPhoneLength = 11;

// enter_name's answer when the input ended before a name was typed.
constexpr int kInputEnded = -1;

struct book_entry {
  std::string name;
  std::string phone;
  std::string email;
  std::string note;
};

// ---- deciding ----------------------------------------------------------
bool is_stop_word(std::string_view name);
bool phone_ok(std::string_view phone);
// The address needs exactly two bytes that are "@" or ".", together.
bool email_ok(std::string_view email);
// The longest start of `line` that fits a buffer of `buffer` bytes (one
// for the terminating zero) without splitting a two-byte character.
std::string fit_buffer(std::string_view line, std::size_t buffer);
// Room for `count` entries, or false when there cannot be (negative, or
// more than the machine holds).
bool allocate_table(std::vector<book_entry>& table, int count);
// The blocks, in CP949: on the screen and in the file.
std::string screen_block(const book_entry& entry, int index);
std::string file_block(const book_entry& entry, int index);

// ---- talking ----------------------------------------------------------
// 0 for the stop word, 1 for a name, kInputEnded.
int enter_name(con::Console& con, std::string& name, int index);
// These three return false when the input ended before the field was done.
bool enter_phone(con::Console& con, std::string& phone, int index);
bool enter_email(con::Console& con, std::string& email, int index);
bool enter_note(con::Console& con, std::string& note, int index);

// The whole run, appending to "book.txt" in the current directory; the
// exit status.
int run(con::Console& con);

}  // namespace addrbook
