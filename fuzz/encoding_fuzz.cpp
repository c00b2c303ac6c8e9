// Fuzzes the conversions at the console's edge, fed in arbitrary pieces:
// - any bytes as CP949 give valid UTF-8, the same whatever the pieces;
// - any bytes as UTF-8 give CP949 whose every two-byte character converts
//   back, the same whatever the pieces;
// - valid CP949 text survives the way to UTF-8 and back unchanged, and its
//   padded UTF-8 takes exactly as many terminal columns as it has bytes,
//   so tables and pictures line up.
// glibc's own iconv and wcwidth serve as the independent judges.
#include <fuzzer/FuzzedDataProvider.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "codepage.h"
#include "console.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
  }
}

std::vector<std::string_view> split(std::string_view text,
                                    const std::vector<std::size_t>& pieces) {
  std::vector<std::string_view> out;
  std::size_t k = 0;
  while (!text.empty()) {
    std::size_t n = pieces.empty() ? text.size() : pieces[k++ % pieces.size()];
    n = std::min(n, text.size());
    out.push_back(text.substr(0, n));
    text.remove_prefix(n);
  }
  return out;
}

std::string to_utf8_in_pieces(std::string_view cp949, bool pad,
                              const std::vector<std::size_t>& pieces) {
  con::enc::Cp949ToUtf8 conv(pad);
  std::string out;
  for (std::string_view piece : split(cp949, pieces)) out += conv.feed(piece);
  return out + conv.finish();
}

std::string to_cp949_in_pieces(std::string_view utf8,
                               const std::vector<std::size_t>& pieces) {
  con::enc::Utf8ToCp949 conv;
  std::string out;
  for (std::string_view piece : split(utf8, pieces)) out += conv.feed(piece);
  return out + conv.finish();
}

// Decodes UTF-8 strictly; false on any malformed, overlong or surrogate
// sequence.
bool decode_utf8(std::string_view s, std::vector<char32_t>& cps) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    std::size_t len;
    char32_t cp;
    if (c < 0x80) {
      len = 1, cp = c;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      unsigned char t = s[i + k];
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    cps.push_back(cp);
    i += len;
  }
  return true;
}

// glibc's own opinion of whether a two-byte CP949 character exists.
bool cp949_pair_exists(unsigned char lead, unsigned char trail) {
  return con::enc::system_decode_cp949(lead, trail) != 0;
}

// Printable ASCII and existing two-byte characters, built from the bytes.
std::string valid_cp949(std::string_view raw) {
  std::string text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    unsigned char c = raw[i];
    if (c >= 0x20 && c < 0x7F) {
      text.push_back(static_cast<char>(c));
    } else if (c >= 0x81 && i + 1 < raw.size() &&
               cp949_pair_exists(c, static_cast<unsigned char>(raw[i + 1]))) {
      text.push_back(static_cast<char>(c));
      text.push_back(raw[i + 1]);
      ++i;
    }
  }
  return text;
}

std::size_t count_of(std::string_view s, char c) {
  std::size_t n = 0;
  for (char ch : s) n += ch == c;
  return n;
}

void any_cp949(std::string_view raw, bool pad, const std::vector<std::size_t>& pieces) {
  std::string whole = con::enc::to_utf8(raw, pad);
  check(to_utf8_in_pieces(raw, pad, pieces) == whole,
        "CP949 to UTF-8 depends on where the text is cut");
  std::vector<char32_t> cps;
  check(decode_utf8(whole, cps), "CP949 to UTF-8 produced invalid UTF-8");
}

void any_utf8(std::string_view raw, const std::vector<std::size_t>& pieces) {
  std::string whole = con::enc::to_cp949(raw);
  check(to_cp949_in_pieces(raw, pieces) == whole,
        "UTF-8 to CP949 depends on where the text is cut");
  check(whole.size() <= raw.size(), "UTF-8 to CP949 grew the text");
  // Every character it produced is one CP949 has: back in UTF-8 no new
  // question mark appears.
  check(count_of(con::enc::to_utf8(whole), '?') == count_of(whole, '?'),
        "UTF-8 to CP949 produced a byte sequence that is not CP949");
}

void round_trip(std::string_view raw, const std::vector<std::size_t>& pieces) {
  std::string text = valid_cp949(raw);
  std::string utf8 = to_utf8_in_pieces(text, false, pieces);
  check(utf8 == con::enc::to_utf8(text), "CP949 to UTF-8 depends on the cuts");
  check(to_cp949_in_pieces(utf8, pieces) == text,
        "CP949 text did not survive the way to UTF-8 and back");

  std::string padded = to_utf8_in_pieces(text, true, pieces);
  std::vector<char32_t> cps;
  check(decode_utf8(padded, cps), "padded UTF-8 is invalid");
  std::size_t columns = 0;
  for (char32_t cp : cps) {
    int w = wcwidth(static_cast<wchar_t>(cp));
    columns += w < 0 ? 1 : static_cast<std::size_t>(w);
  }
  if (columns != text.size()) {
    std::fprintf(stderr, "%zu CP949 bytes take %zu columns:", text.size(), columns);
    for (char32_t cp : cps) std::fprintf(stderr, " U+%04X/%d", unsigned(cp), wcwidth(cp));
    std::fprintf(stderr, "\n");
    check(false, "padded text does not take one column per CP949 byte");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // wcwidth judges as a UTF-8 terminal would.
  check(std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr, "no C.UTF-8 locale");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider fdp(data, size);
  int mode = fdp.ConsumeIntegralInRange<int>(0, 2);
  bool pad = fdp.ConsumeBool();
  std::vector<std::size_t> pieces;
  int piece_count = fdp.ConsumeIntegralInRange<int>(0, 8);
  for (int i = 0; i < piece_count; ++i) {
    pieces.push_back(fdp.ConsumeIntegralInRange<std::size_t>(1, 16));
  }
  std::string raw = fdp.ConsumeRemainingBytesAsString();
  if (mode == 0) any_cp949(raw, pad, pieces);
  if (mode == 1) any_utf8(raw, pieces);
  if (mode == 2) round_trip(raw, pieces);
  return 0;
}
