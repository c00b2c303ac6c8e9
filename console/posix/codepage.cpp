// The system's CP949 conversion on POSIX: glibc's iconv, and the codeset of
// the user's character-type locale.
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "codepage.h"

namespace con::enc {

char32_t system_decode_cp949(unsigned char lead, unsigned char trail) {
  // Only the table builder calls this, once per code and from one thread,
  // so one converter serves every call.
  static iconv_t cd = [] {
    iconv_t opened = iconv_open("UTF-32LE", "CP949");
    // Without a converter no text could be shown at all.  (iconv_t)-1 is
    // how iconv_open tells a failure.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (opened == reinterpret_cast<iconv_t>(-1)) std::abort();
    return opened;
  }();
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  unsigned char out[8];
  char* src = in;
  char* dst = reinterpret_cast<char*>(out);
  std::size_t src_left = sizeof in;
  std::size_t dst_left = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1) ||
      src_left != 0 || sizeof out - dst_left != 4) {
    return 0;
  }
  return static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8 |
         static_cast<char32_t>(out[2]) << 16 | static_cast<char32_t>(out[3]) << 24;
}

bool system_wants_cp949() {
  // Only the character-type category matters, and asking for it alone
  // leaves the process's own locale (and number formatting) untouched.
  locale_t ctype = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (ctype == static_cast<locale_t>(0)) return false;  // unknown locale: C
  std::string norm;
  for (const char* p = nl_langinfo_l(CODESET, ctype); *p != '\0'; ++p) {
    if (*p == '-' || *p == '_') continue;
    norm.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*p))));
  }
  freelocale(ctype);
  return norm == "CP949" || norm == "UHC" || norm == "EUCKR" || norm == "MSCP949";
}

}  // namespace con::enc
