#include "strcompare.h"

#include <cstring>

namespace strcompare {

namespace {

struct Strcompare {
  char str1[MAX] = {};
  char str2[MAX] = {};
  int comp = 0;
};

// Reads one line into buf without its line end.  A line longer than the
// buffer keeps its first bytes (never half a character) and the rest of
// it is dropped, so the next prompt gets the next line.  False when the
// input ended before a line.
bool read_whole_line(con::Console& con, char (&buf)[MAX]) {
  std::memset(buf, 0, MAX);
  if (!con.read_line(buf, MAX)) return false;
  // Search the whole buffer, not just up to the first NUL: a typed NUL
  // byte must not hide the line end.
  if (char* end = static_cast<char*>(std::memchr(buf, '\n', MAX))) {
    *end = '\0';
    return true;
  }
  int c;
  do c = con.get_char();
  while (c != '\n' && c != con::kEof);
  drop_split_character(buf);
  return true;
}

void write_verdict(con::Console& con, const Strcompare& s) {
  if (s.comp > 0)
    con.print("%s가 더 큽니다.\n", s.str1);
  else if (s.comp < 0)
    con.print("%s가 더 큽니다.\n", s.str2);
  else
    con.write("두 문자열이 같습니다.\n");
}

}  // namespace

int my_strcmp(const char* str1, const char* str2) {
  for (; *str1 == *str2; ++str1, ++str2)
    if (*str1 == '\0') return 0;
  return static_cast<signed char>(*str1) - static_cast<signed char>(*str2);
}

void drop_split_character(char* text) {
  std::size_t len = std::strlen(text);
  text[con::enc::whole_prefix(std::string_view(text, len), len)] = '\0';
}

int run(con::Console& con) {
  Strcompare s;
  con.write("첫 번째 비교할 문자열 입력 : ");
  con.OUT();
  // With no line there is nothing to compare: end without a verdict.
  if (!read_whole_line(con, s.str1)) return 0;
  con.write("두 번째 비교할 문자열 입력 : ");
  con.OUT();
  if (!read_whole_line(con, s.str2)) return 0;
  s.comp = my_strcmp(s.str1, s.str2);
  write_verdict(con, s);
  con.platform_pause();
  return 0;
}

}  // namespace strcompare
