// The system's own CP949 conversion on Windows: code page 949 through
// MultiByteToWideChar, and the ANSI code page for the user's encoding.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "codepage.h"

namespace con::enc {

char32_t system_decode_cp949(unsigned char lead, unsigned char trail) {
  const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  wchar_t wide[2];
  int n = MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, bytes, 2, wide, 2);
  // Every code of code page 949 is one character of the basic plane.
  if (n != 1) return 0;
  return static_cast<char32_t>(wide[0]);
}

bool system_wants_cp949() { return GetACP() == 949; }

}  // namespace con::enc
