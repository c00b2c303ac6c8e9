// The C library's own CP949 conversion (iconv), which the tests compare the
// programs' CP949 tables with.  The programs never call it, so they neither
// load the system's converters nor need them.
#include <iconv.h>

#include <cstddef>

#include "codepage.h"

namespace con::enc {
namespace {

// iconv takes its input as char** in POSIX and as const char** in NetBSD 9
// and older: the function's own type says which.
template <typename In>
std::size_t call_iconv(std::size_t (*convert)(iconv_t, In, std::size_t*, char**,
                                              std::size_t*),
                       iconv_t cd, char** in, std::size_t* in_left, char** out,
                       std::size_t* out_left) {
  return convert(cd, const_cast<In>(in), in_left, out, out_left);
}

}  // namespace

char32_t system_decode_cp949(unsigned char lead, unsigned char trail) {
  static iconv_t cd = iconv_open("UTF-32LE", "CP949");
  // (iconv_t)-1 is how iconv_open tells a failure: no CP949 here.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  unsigned char out[8];
  char* src = in;
  char* dst = reinterpret_cast<char*>(out);
  std::size_t src_left = sizeof in;
  std::size_t dst_left = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (call_iconv(&iconv, cd, &src, &src_left, &dst, &dst_left) ==
          static_cast<std::size_t>(-1) ||
      src_left != 0 || sizeof out - dst_left != 4) {
    return 0;
  }
  return static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8 |
         static_cast<char32_t>(out[2]) << 16 | static_cast<char32_t>(out[3]) << 24;
}

}  // namespace con::enc
