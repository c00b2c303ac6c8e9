// String comparison drill: reads two lines and names the greater one.
#pragma once

#include <cstddef>

#include "console.h"

namespace strcompare {

// Each line is kept in a buffer of this many bytes, terminator included.
constexpr std::size_t MAX = 100;

// 0 when equal, else the difference of the first differing bytes, each
// taken as a signed 8-bit value (first minus second).
int my_strcmp(const char* str1, const char* str2);

// Shortens text so it does not end in the first byte of a two-byte
// character whose second byte was cut off.
void drop_split_character(char* text);

// The whole drill; returns the exit status.
int run(con::Console& con);

}  // namespace strcompare
