// The member desk: join, list, look up and change members kept in memory.
#pragma once

#include <array>
#include <string>

#include "console.h"

namespace memberdesk {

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
std::string whole_characters(std::string word);
bool matches(const member_record& member, const std::string& key);

// Each dialogue returns false when the input ended, so the program can end.
bool enroll_id(con::Console& console, desk& d);
bool member_list(con::Console& console, desk& d);
bool member_insert(con::Console& console, desk& d);

// The main menu loop; returns the exit status.
int run(con::Console& console);

}  // namespace memberdesk
