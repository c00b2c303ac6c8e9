// CP949 <-> UTF-8 at the console's edge, one character at a time through
// glibc's iconv, so a character split across two chunks waits for its rest.
#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console.h"

namespace con::enc {
namespace {

iconv_t open_or_die(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // Without a converter no text could be shown at all.
    std::abort();
  }
  return cd;
}

// Converts one whole character; false when the target lacks it.
bool convert_one(void* cd, const char* in, std::size_t len, std::string& out) {
  char buf[16];
  char* src = const_cast<char*>(in);
  std::size_t src_left = len;
  char* dst = buf;
  std::size_t dst_left = sizeof buf;
  iconv(static_cast<iconv_t>(cd), nullptr, nullptr, nullptr, nullptr);
  if (iconv(static_cast<iconv_t>(cd), &src, &src_left, &dst, &dst_left) ==
          static_cast<std::size_t>(-1) ||
      src_left != 0) {
    return false;
  }
  out.append(buf, dst - buf);
  return true;
}

bool is_cp949_lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

bool is_cp949_trail(unsigned char c) {
  return (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) ||
         (c >= 0x81 && c <= 0xFE);
}

char32_t decode_utf8(const std::string& s) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (s.size() == 3)
    return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  if (s.size() == 4)
    return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) |
           ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  return s.empty() ? 0 : b(0);
}

// Length of the UTF-8 sequence a lead byte starts, 0 when it starts none.
std::size_t utf8_length(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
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

Cp949ToUtf8::Cp949ToUtf8(bool pad_narrow)
    : cd_(open_or_die("UTF-8", "CP949")), pad_(pad_narrow) {}

Cp949ToUtf8::~Cp949ToUtf8() { iconv_close(static_cast<iconv_t>(cd_)); }

std::string Cp949ToUtf8::feed(std::string_view cp949) {
  std::string in = pending_;
  in.append(cp949);
  pending_.clear();
  std::string out;
  out.reserve(in.size() * 2);
  std::size_t i = 0;
  while (i < in.size()) {
    unsigned char c = in[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    if (!is_cp949_lead(c)) {
      out.push_back('?');
      ++i;
      continue;
    }
    if (i + 1 == in.size()) {
      pending_.assign(1, static_cast<char>(c));
      break;
    }
    unsigned char t = in[i + 1];
    if (!is_cp949_trail(t)) {
      out.push_back('?');
      ++i;  // the second byte stands on its own
      continue;
    }
    std::string ch;
    if (!convert_one(cd_, &in[i], 2, ch)) {
      out.append(pad_ ? "? " : "?");
    } else {
      out += ch;
      if (pad_ && !is_wide(decode_utf8(ch))) out.push_back(' ');
    }
    i += 2;
  }
  return out;
}

std::string Cp949ToUtf8::finish() {
  std::string out = pending_.empty() ? "" : "?";
  pending_.clear();
  return out;
}

Utf8ToCp949::Utf8ToCp949() : cd_(open_or_die("CP949", "UTF-8")) {}

Utf8ToCp949::~Utf8ToCp949() { iconv_close(static_cast<iconv_t>(cd_)); }

std::string Utf8ToCp949::feed(std::string_view utf8) {
  std::string in = pending_;
  in.append(utf8);
  pending_.clear();
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    unsigned char c = in[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    std::size_t len = utf8_length(c);
    if (len == 0) {
      out.push_back('?');
      ++i;
      continue;
    }
    std::size_t have = 1;
    while (have < len && i + have < in.size() &&
           (static_cast<unsigned char>(in[i + have]) & 0xC0) == 0x80) {
      ++have;
    }
    if (have < len) {
      if (i + have == in.size()) {  // the rest comes with the next chunk
        pending_ = in.substr(i);
        break;
      }
      out.push_back('?');  // broken sequence: drop its lead byte only
      ++i;
      continue;
    }
    if (!convert_one(cd_, &in[i], len, out)) out.push_back('?');
    i += len;
  }
  return out;
}

std::string Utf8ToCp949::finish() {
  std::string out = pending_.empty() ? "" : "?";
  pending_.clear();
  return out;
}

std::string to_utf8(std::string_view cp949, bool pad_narrow) {
  Cp949ToUtf8 conv(pad_narrow);
  std::string out = conv.feed(cp949);
  return out + conv.finish();
}

std::string to_cp949(std::string_view utf8) {
  Utf8ToCp949 conv;
  std::string out = conv.feed(utf8);
  return out + conv.finish();
}

bool locale_is_cp949() {
  static const bool cp949 = [] {
    std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "");
    std::string codeset = nl_langinfo(CODESET);
    // Formatting stays in the C locale: only the codeset is wanted here.
    std::setlocale(LC_ALL, saved.c_str());
    std::string norm;
    for (char ch : codeset) {
      if (ch == '-' || ch == '_') continue;
      norm.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    }
    return norm == "CP949" || norm == "UHC" || norm == "EUCKR" ||
           norm == "MSCP949";
  }();
  return cp949;
}

}  // namespace con::enc

namespace con {

std::string to_user_encoding(std::string_view cp949) {
  if (enc::locale_is_cp949()) return std::string(cp949);
  return enc::to_utf8(cp949, false);
}

}  // namespace con
