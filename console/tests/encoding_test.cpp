// The conversions at the console's edge.  UTF-8 expectations are written as
// bytes, because every literal of this file is compiled to CP949.
#include <gtest/gtest.h>

#include <string>

#include "codepage.h"
#include "console.h"

namespace {

// "한글" in CP949 and in UTF-8.
const std::string kHangulCp949 = "\xC7\xD1\xB1\xDB";
const std::string kHangulUtf8 = "\xED\x95\x9C\xEA\xB8\x80";
// "ω" (U+03C9) and "☆" (U+2606): two bytes in CP949, one column on a
// terminal.
const std::string kOmegaCp949 = "\xA5\xF8";
const std::string kOmegaUtf8 = "\xCF\x89";
const std::string kStarCp949 = "\xA1\xD9";
const std::string kStarUtf8 = "\xE2\x98\x86";

TEST(Encoding, LiteralsAreCp949) {
  EXPECT_EQ(std::string("한글"), kHangulCp949);
  EXPECT_EQ(std::string("ω"), kOmegaCp949);
}

TEST(Encoding, Cp949ToUtf8PadsOnlyNarrowCharacters) {
  EXPECT_EQ(con::enc::to_utf8("a" + kHangulCp949 + "b", true), "a" + kHangulUtf8 + "b");
  EXPECT_EQ(con::enc::to_utf8(kOmegaCp949 + kStarCp949 + ".", true),
            kOmegaUtf8 + " " + kStarUtf8 + " .");
  EXPECT_EQ(con::enc::to_utf8(kOmegaCp949, false), kOmegaUtf8);
  // The ideographic blank is already two columns wide.
  EXPECT_EQ(con::enc::to_utf8("\xA1\xA1", true), "\xE3\x80\x80");
}

TEST(Encoding, Cp949SplitAcrossWritesConvertsOnce) {
  con::enc::Cp949ToUtf8 conv(true);
  std::string out = conv.feed("x\xC7");
  out += conv.feed("\xD1\xB1");
  out += conv.feed("\xDB");
  out += conv.finish();
  EXPECT_EQ(out, "x" + kHangulUtf8);
}

TEST(Encoding, BrokenCp949BecomesQuestionMarks) {
  // A lead byte with no trail, a lone 0x80 and 0xFF, and a dangling lead.
  EXPECT_EQ(con::enc::to_utf8("\xC7"
                              " ",
                              false),
            "? ");
  EXPECT_EQ(con::enc::to_utf8("\x80\xFF", false), "??");
  EXPECT_EQ(con::enc::to_utf8("ok\xC7", false), "ok?");
}

TEST(Encoding, Utf8ToCp949SplitAtEveryByte) {
  std::string text = "a" + kHangulUtf8 + kStarUtf8 + "\n";
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    con::enc::Utf8ToCp949 conv;
    std::string out = conv.feed(text.substr(0, cut));
    out += conv.feed(text.substr(cut));
    out += conv.finish();
    EXPECT_EQ(out, "a" + kHangulCp949 + kStarCp949 + "\n") << "cut at " << cut;
  }
}

TEST(Encoding, UnmappableAndInvalidUtf8BecomeQuestionMarks) {
  // An emoji (not in CP949), a stray continuation byte, a truncated
  // sequence followed by ASCII, an overlong form, and NUL passing through.
  EXPECT_EQ(con::enc::to_cp949("\xF0\x9F\x98\x80!"), "?!");
  EXPECT_EQ(con::enc::to_cp949("\x80x"), "?x");
  EXPECT_EQ(con::enc::to_cp949("\xED\x95y"), "??y");
  EXPECT_EQ(con::enc::to_cp949("\xC0\xAF"), "??");
  EXPECT_EQ(con::enc::to_cp949(std::string("a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(con::enc::to_cp949("\xE2\x98"), "?");  // input ended mid-character
}

TEST(Encoding, EveryHangulSyllableRoundTrips) {
  // All 2350 syllables of the KS X 1001 block and the extended ones.
  std::string all;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x41; trail <= 0xFE; ++trail) {
      bool valid_trail = (trail <= 0x5A) || (trail >= 0x61 && trail <= 0x7A) ||
                         trail >= 0x81;
      if (!valid_trail) continue;
      std::string ch{static_cast<char>(lead), static_cast<char>(trail)};
      std::string utf8 = con::enc::to_utf8(ch, false);
      if (utf8 == "?") continue;  // an unassigned code
      EXPECT_EQ(con::enc::to_cp949(utf8), ch) << std::hex << lead << " " << trail;
      all += ch;
    }
  }
  EXPECT_GT(all.size(), 2 * 17000u);
}

// code point -> UTF-8, written out here so the test does not lean on the
// conversion it checks.
std::string utf8_of(char32_t cp) {
  std::string s;
  if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
  } else {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  s += static_cast<char>(0x80 | (cp & 0x3F));
  return s;
}

TEST(Encoding, TablesAgreeWithTheSystemConverter) {
  // The programs convert with tables of their own; the system's converter
  // (glibc's iconv, Windows' code page 949) must give every code the same
  // character: the 17,048 codes glibc knows, and no others.  Only the rows
  // left to users differ, where Windows has private-use points and glibc
  // none (the tables follow glibc).
  if (con::enc::system_decode_cp949(0xB0, 0xA1) == 0) {
    GTEST_SKIP() << "the system has no CP949 conversion to compare with";
  }
  int characters = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x41; trail <= 0xFE; ++trail) {
      bool valid_trail = (trail <= 0x5A) || (trail >= 0x61 && trail <= 0x7A) ||
                         trail >= 0x81;
      bool user_defined = (lead == 0xC9 || lead == 0xFE) && trail >= 0xA1;
      if (!valid_trail || user_defined) continue;
      std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      char32_t cp = con::enc::system_decode_cp949(static_cast<unsigned char>(lead),
                                                  static_cast<unsigned char>(trail));
      if (cp == 0) {
        EXPECT_EQ(con::enc::to_utf8(code, false), "?")
            << std::hex << lead << " " << trail;
        continue;
      }
      ++characters;
      EXPECT_EQ(con::enc::to_utf8(code, false), utf8_of(cp))
          << std::hex << lead << " " << trail;
      EXPECT_EQ(con::enc::to_cp949(utf8_of(cp)), code)
          << std::hex << lead << " " << trail;
    }
  }
  EXPECT_EQ(characters, 17048);
}

TEST(Encoding, UserDefinedRowsAreNoCharacters) {
  // Rows C9 and FE (trail A1-FE) are left to users; every platform shows
  // them as no character, while the rows around them convert.
  struct Case {
    const char* cp949;
    const char* utf8;
  };
  const Case cases[] = {
      {"\xC9\xA1", "?"},
      {"\xC9\xFE", "?"},
      {"\xFE\xA1", "?"},
      {"\xFE\xFE", "?"},
      {"\xC8\xFE", "\xED\x9E\x9D"},  // the last syllable of KS X 1001
      {"\xCA\xA1", "\xE4\xBC\xBD"},  // the first Hanja
  };
  for (const Case& c : cases) {
    EXPECT_EQ(con::enc::to_utf8(c.cp949, false), c.utf8) << c.cp949;
  }
  // The private-use code points other systems give those rows stay unknown.
  EXPECT_EQ(con::enc::to_cp949("\xEE\x80\x80"), "?");
}

TEST(Encoding, WideRangesCoverHangulAndCjk) {
  EXPECT_TRUE(con::enc::is_wide(0xAC00));
  EXPECT_TRUE(con::enc::is_wide(0x3131));  // compatibility jamo
  EXPECT_TRUE(con::enc::is_wide(0x4E00));
  EXPECT_TRUE(con::enc::is_wide(0xFF3C));  // fullwidth reverse solidus
  EXPECT_FALSE(con::enc::is_wide(0x03C9));
  EXPECT_FALSE(con::enc::is_wide(0x2501));  // box drawing
  EXPECT_FALSE(con::enc::is_wide('a'));
}

}  // namespace
