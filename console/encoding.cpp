// CP949 <-> UTF-8 at the console's edge.
//
// Both directions run on the tables of cp949_table.h, compiled into the
// program: a whole run of text converts in one pass with no call into the
// system per character, and every platform converts alike.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "codepage.h"
#include "console.h"
#include "cp949_table.h"

namespace con::enc {
namespace {

bool is_cp949_lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

bool is_cp949_trail(unsigned char c) {
  return (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) || (c >= 0x81 && c <= 0xFE);
}

// One two-byte code as it goes out: up to three bytes of UTF-8, their
// count, and whether a terminal draws it one column wide.  len 0: no such
// character.
struct Utf8Code {
  char bytes[3];
  unsigned char len : 2;
  unsigned char narrow : 1;
};

Utf8Code encode_utf8(char32_t cp) {
  Utf8Code code{};
  if (cp < 0x80) {
    code.bytes[0] = static_cast<char>(cp);
    code.len = 1;
  } else if (cp < 0x800) {
    code.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
    code.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
    code.len = 2;
  } else {
    code.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
    code.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    code.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
    code.len = 3;
  }
  code.narrow = !is_wide(cp);
  return code;
}

// The code point of the two-byte code lead,trail (trail already checked),
// 0 when CP949 has no character there.
char32_t decode_cp949(unsigned char lead, unsigned char trail) {
  return kCp949ToUnicode[(lead - kCp949FirstLead) * kCp949Trails +
                         (trail - kCp949FirstTrail)];
}

// The two-byte code of a code point, 0 when CP949 lacks the character.
std::uint16_t encode_cp949(char32_t cp) {
  const Cp949Pair* end = kUnicodeToCp949 + kCp949Characters;
  const Cp949Pair* at = std::lower_bound(kUnicodeToCp949, end, cp,
                                         [](const Cp949Pair& p, char32_t c) {
                                           return p.code_point < c;
                                         });
  return at != end && at->code_point == cp ? at->code : 0;
}

// Length of the UTF-8 sequence a lead byte starts, 0 when it starts none.
std::size_t utf8_length(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

// The code point of a whole sequence of len bytes (shape already checked),
// or 0 for an overlong form, a surrogate or a point past U+10FFFF.
char32_t decode_utf8(const unsigned char* s, std::size_t len) {
  char32_t cp;
  if (len == 2) return (s[0] & 0x1F) << 6 | (s[1] & 0x3F);
  if (len == 3) {
    cp = (s[0] & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F);
    return cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) ? 0 : cp;
  }
  cp = (s[0] & 0x07) << 18 | (s[1] & 0x3F) << 12 | (s[2] & 0x3F) << 6 | (s[3] & 0x3F);
  return cp < 0x10000 || cp > 0x10FFFF ? 0 : cp;
}

// Copies the run of ASCII bytes at the start of [p, end) to dst; returns
// how many bytes it copied.
std::size_t copy_ascii(const unsigned char* p, const unsigned char* end, char* dst) {
  const unsigned char* start = p;
  while (p != end && *p < 0x80) ++p;
  std::size_t n = static_cast<std::size_t>(p - start);
  std::memcpy(dst, start, n);
  return n;
}

// CP949 to UTF-8 of a whole run.  A lead byte at the very end is not
// converted: its count goes to *held (0 or 1) for the caller to keep.
std::string cp949_run_to_utf8(std::string_view in, bool pad, std::size_t* held) {
  // Worst case: a two-byte code becomes three bytes and a blank.
  std::string out(in.size() * 2, '\0');
  char* dst = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const unsigned char* end = p + in.size();
  *held = 0;
  while (p != end) {
    std::size_t ascii = copy_ascii(p, end, dst);
    p += ascii;
    dst += ascii;
    if (p == end) break;
    unsigned char c = *p;
    if (!is_cp949_lead(c)) {
      *dst++ = '?';
      ++p;
      continue;
    }
    if (p + 1 == end) {
      *held = 1;
      break;
    }
    if (!is_cp949_trail(p[1])) {
      *dst++ = '?';
      ++p;  // the second byte stands on its own
      continue;
    }
    char32_t cp = decode_cp949(c, p[1]);
    if (cp == 0) {
      *dst++ = '?';
      if (pad) *dst++ = ' ';
    } else {
      Utf8Code code = encode_utf8(cp);
      std::memcpy(dst, code.bytes, 3);
      dst += code.len;
      if (pad && code.narrow) *dst++ = ' ';
    }
    p += 2;
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return out;
}

// UTF-8 to CP949 of a whole run.  A sequence cut off by the end of the run
// is not converted: its length goes to *held for the caller to keep.
std::string utf8_run_to_cp949(std::string_view in, std::size_t* held) {
  std::string out(in.size(), '\0');  // never longer than the UTF-8
  char* dst = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const unsigned char* end = p + in.size();
  *held = 0;
  while (p != end) {
    std::size_t ascii = copy_ascii(p, end, dst);
    p += ascii;
    dst += ascii;
    if (p == end) break;
    std::size_t len = utf8_length(*p);
    if (len == 0) {
      *dst++ = '?';
      ++p;
      continue;
    }
    std::size_t have = 1;
    while (have < len && p + have != end && (p[have] & 0xC0) == 0x80) ++have;
    if (have < len) {
      if (p + have == end) {  // the rest comes with the next chunk
        *held = have;
        break;
      }
      *dst++ = '?';  // broken sequence: drop its lead byte only
      ++p;
      continue;
    }
    char32_t cp = decode_utf8(p, len);
    std::uint16_t code = cp != 0 && cp <= 0xFFFF ? encode_cp949(cp) : 0;
    if (code == 0) {
      *dst++ = '?';
    } else {
      *dst++ = static_cast<char>(code >> 8);
      *dst++ = static_cast<char>(code & 0xFF);
    }
    p += len;
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return out;
}

}  // namespace

std::size_t whole_prefix(std::string_view text, std::size_t max_bytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    std::size_t width = is_cp949_lead(static_cast<unsigned char>(text[end])) ? 2 : 1;
    if (end + width > text.size() || end + width > max_bytes) break;
    end += width;
  }
  return end;
}

bool is_wide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0x303E) ||
         (cp >= 0x3041 && cp <= 0x33FF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
         (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xA960 && cp <= 0xA97F) ||
         (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

Cp949ToUtf8::Cp949ToUtf8(bool pad_narrow) : pad_(pad_narrow) {}

std::string Cp949ToUtf8::feed(std::string_view cp949) {
  // A lead byte kept from the last chunk goes in front of this one; the
  // copy is rare and one character long at most past the chunk.
  std::string joined;
  if (!pending_.empty()) {
    joined = pending_ + std::string(cp949);
    cp949 = joined;
  }
  std::size_t held = 0;
  std::string out = cp949_run_to_utf8(cp949, pad_, &held);
  pending_.assign(cp949.substr(cp949.size() - held));
  return out;
}

std::string Cp949ToUtf8::finish() {
  std::string out = pending_.empty() ? "" : "?";
  pending_.clear();
  return out;
}

std::string Utf8ToCp949::feed(std::string_view utf8) {
  std::string joined;
  if (!pending_.empty()) {
    joined = pending_ + std::string(utf8);
    utf8 = joined;
  }
  std::size_t held = 0;
  std::string out = utf8_run_to_cp949(utf8, &held);
  pending_.assign(utf8.substr(utf8.size() - held));
  return out;
}

std::string Utf8ToCp949::finish() {
  std::string out = pending_.empty() ? "" : "?";
  pending_.clear();
  return out;
}

std::string to_utf8(std::string_view cp949, bool pad_narrow) {
  std::size_t held = 0;
  std::string out = cp949_run_to_utf8(cp949, pad_narrow, &held);
  if (held != 0) out.push_back('?');
  return out;
}

std::string to_cp949(std::string_view utf8) {
  std::size_t held = 0;
  std::string out = utf8_run_to_cp949(utf8, &held);
  if (held != 0) out.push_back('?');
  return out;
}

bool locale_is_cp949() {
  static const bool cp949 = system_wants_cp949();
  return cp949;
}

}  // namespace con::enc

namespace con {

std::string to_user_encoding(std::string_view cp949) {
  if (enc::locale_is_cp949()) return std::string(cp949);
  return enc::to_utf8(cp949, false);
}

}  // namespace con
